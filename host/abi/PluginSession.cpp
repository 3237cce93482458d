#include "abi/PluginSession.h"

#include <cstdio>

#include "abi/ResultText.h"
#include "base/HostError.h"

namespace pmphost {

// Each pmphost command makes one session and ends with it: the plug-in is left to the process's exit.
PluginSession::PluginSession(const FilePath& path)
    : library(path.string(), PluginLibrary::Unloading::atExit) {
    if (!library.loaded()) {
        throw PluginLoadError("cannot load the plug-in " + path.string() + ": " + library.error());
    }
    GetCorvanePMPInterfaceFn entry = library.entryPoint();
    if (entry == nullptr) {
        throw PluginLoadError(path.string() + " is not a Data Matrix plug-in: " + library.error());
    }
    interface = pmp::Interface::fromEntryPoint(entry);
    if (!interface) {
        char version[16];
        std::snprintf(version, sizeof version, "0x%X", static_cast<unsigned>(PMP_INTERFACE_VERSION));
        throw PluginLoadError("the plug-in " + path.string() + " does not support interface version " +
                              version);
    }
    theWorld.emplace(*interface);
    if (theWorld->result() != PMP_OK) {
        const int32_t result = theWorld->result();
        theWorld.reset();
        throw PluginLoadError("the plug-in could not start: " + describeResult(result));
    }
}

}  // namespace pmphost
