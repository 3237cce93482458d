#pragma once

#include <optional>
#include <string>

#include "system/FilePath.h"

namespace pmphost {

// Which plug-in library to load: the --plugin path; else the PMPHOST_PLUGIN environment variable
// (both paths, made absolute: never a name for the system library search; an empty variable counts
// as unset, an empty --plugin is a UsageError);
// else the plug-in beside the program (same folder, the plug-in's installed folder, or the build
// tree). Throws PluginLoadError when no candidate exists.
FilePath locatePlugin(const std::optional<std::string>& pluginOption);

}  // namespace pmphost
