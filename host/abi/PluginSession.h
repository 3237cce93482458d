#pragma once

#include <optional>

#include "abi/PluginLibrary.h"
#include "corvane_pmp.hpp"
#include "system/FilePath.h"

namespace pmphost {

// A loaded plug-in from its entry point to its world, in the calling order a host must follow:
// load the library, get the function table, create the world. Encoders are made from plugin() while
// the session lives; the world is destroyed, then the library closed, when it ends (its memory and
// static objects go with the process).
class PluginSession {
  public:
    // Throws PluginLoadError saying which step failed.
    explicit PluginSession(const FilePath& path);
    PluginSession(const PluginSession&) = delete;
    PluginSession& operator=(const PluginSession&) = delete;

    const pmp::Interface& plugin() const { return *interface; }
    const pmp::World& world() const { return *theWorld; }

  private:
    PluginLibrary library;
    std::optional<pmp::Interface> interface;
    std::optional<pmp::World> theWorld;
};

}  // namespace pmphost
