#include "abi/PluginLocator.h"

#include <cstdlib>
#include <system_error>

#include "base/HostError.h"
#include "system/Platform.h"

namespace pmphost {
namespace {

// A bare name would send dlopen / LoadLibrary through the system's library search; an absolute
// path loads exactly the file named, a relative one from the current folder.
FilePath asGivenPath(const std::string& path) {
    std::error_code error;
    FilePath absolute = platform::absolutePath(path, error);
    if (error) {
        throw PluginLoadError("cannot load the plug-in " + path + ": " + error.message());
    }
    return absolute;
}

}  // namespace

FilePath locatePlugin(const std::optional<std::string>& pluginOption) {
    if (pluginOption) {
        if (pluginOption->empty()) {
            throw UsageError("--plugin needs a path to the plug-in library");
        }
        return asGivenPath(*pluginOption);
    }
    const char* fromEnvironment = std::getenv("PMPHOST_PLUGIN");
    if (fromEnvironment != nullptr && *fromEnvironment != '\0') {
        return asGivenPath(fromEnvironment);
    }
    // Where the build and the install put the plug-in, relative to this program; each place is made
    // only when the ones before it hold no plug-in.
    std::string tried;
    if (const auto folder = platform::executableDirectory()) {
        for (const char* relative : {".", PMPHOST_PLUGIN_INSTALL_DIR, PMPHOST_PLUGIN_BUILD_DIR}) {
            FilePath candidate = (*folder / relative / PMPHOST_PLUGIN_FILE_NAME).lexically_normal();
            if (platform::fileKind(candidate) == platform::FileKind::regular) {
                return candidate;
            }
            tried += (tried.empty() ? "" : ", ") + candidate.string();
        }
    }
    throw PluginLoadError("no plug-in found: give --plugin PATH or set PMPHOST_PLUGIN" +
                          (tried.empty() ? std::string() : "; looked for " + tried));
}

}  // namespace pmphost
