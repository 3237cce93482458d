#pragma once

#include <string>

#include "corvane_pmp.h"

namespace pmphost {

// A plug-in library loaded at run time (dlopen on POSIX, LoadLibrary on Windows), unloaded when
// this object is destroyed. Hosts reach the plug-in only through its entry point.
class PluginLibrary {
  public:
    // Loads the library at path; error() tells why when loaded() is false.
    explicit PluginLibrary(const std::string& path);
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;
    ~PluginLibrary();

    bool loaded() const { return handle != nullptr; }
    const std::string& error() const { return lastError; }

    // The exported GetCorvanePMPInterface, or null (error() then tells why).
    GetCorvanePMPInterfaceFn entryPoint();

  private:
    void* handle = nullptr;
    std::string lastError;
};

}  // namespace pmphost
