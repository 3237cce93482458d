#pragma once

#include <string>

#include "corvane_pmp.h"

namespace pmphost {

// A plug-in library loaded at run time (dlopen on POSIX, LoadLibrary on Windows), closed when this
// object is destroyed. Hosts reach the plug-in only through its entry point.
class PluginLibrary {
  public:
    // What closing does on POSIX: unload the library at once, or leave it mapped until the process
    // exits, which destroys its static objects then (a program about to end spares itself the
    // unmapping). Windows always unloads at once.
    enum class Unloading { whenClosed, atExit };

    // Loads the library at path; error() tells why when loaded() is false.
    explicit PluginLibrary(const std::string& path, Unloading unloading = Unloading::whenClosed);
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
