/*
 * Picks the plug-in path from the first source that gives one: the option, then the environment,
 * then a search relative to the program's folder.
 */
#include "PluginLocator.h"

#include <cstdlib>
#include <system_error>
#include <vector>

#include "HostError.h"
#include "Platform.h"

namespace pmphost {

std::filesystem::path locatePlugin(const std::optional<std::string>& pluginOption) {
    // An explicit path is returned unchecked, so a wrong one surfaces when it is loaded, not as a
    // silent fallback to another plug-in.
    if (pluginOption) {
        return *pluginOption;
    }
    const char* fromEnvironment = std::getenv("PMPHOST_PLUGIN");
    // A variable set to nothing counts as unset.
    if (fromEnvironment != nullptr && *fromEnvironment != '\0') {
        return fromEnvironment;
    }
    // Where the build and the install put the plug-in, relative to this program.
    std::vector<std::filesystem::path> candidates;
    if (const auto folder = platform::executableDirectory()) {
        for (const char* relative : {".", PMPHOST_PLUGIN_INSTALL_DIR, PMPHOST_PLUGIN_BUILD_DIR}) {
            candidates.push_back((*folder / relative / PMPHOST_PLUGIN_FILE_NAME).lexically_normal());
        }
    }
    std::string tried;
    for (const std::filesystem::path& candidate : candidates) {
        std::error_code error;
        // With the error code overload, an unreadable or missing candidate is just false and the
        // search goes on.
        if (std::filesystem::is_regular_file(candidate, error)) {
            return candidate;
        }
        tried += "\n  " + candidate.string();
    }
    // The list is empty when the program's folder is unknown, and the message then leaves it out.
    throw PluginLoadError("no plug-in found: give --plugin PATH or set PMPHOST_PLUGIN" +
                          (tried.empty() ? std::string() : "; looked for" + tried));
}

}  // namespace pmphost
