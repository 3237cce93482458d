#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace pmphost {

// Which plug-in library to load: the --plugin path; else the PMPHOST_PLUGIN environment variable;
// else the plug-in beside the program (same folder, the installed library folder, or the build
// tree). Throws PluginLoadError when no candidate exists.
std::filesystem::path locatePlugin(const std::optional<std::string>& pluginOption);

}  // namespace pmphost
