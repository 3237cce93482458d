#include "abi/PluginLibrary.h"

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace pmphost {

#if defined(_WIN32)

namespace {
std::string lastSystemError() {
    return "Windows error " + std::to_string(GetLastError());
}
}  // namespace

PluginLibrary::PluginLibrary(const std::string& path, Unloading) {
    handle = reinterpret_cast<void*>(LoadLibraryA(path.c_str()));
    if (handle == nullptr) {
        lastError = "cannot load " + path + ": " + lastSystemError();
    }
}

PluginLibrary::~PluginLibrary() {
    if (handle != nullptr) {
        FreeLibrary(reinterpret_cast<HMODULE>(handle));
    }
}

GetCorvanePMPInterfaceFn PluginLibrary::entryPoint() {
    if (handle == nullptr) {
        return nullptr;
    }
    FARPROC symbol = GetProcAddress(reinterpret_cast<HMODULE>(handle), PMP_ENTRY_POINT_NAME);
    if (symbol == nullptr) {
        lastError = std::string("no ") + PMP_ENTRY_POINT_NAME + " in the library: " + lastSystemError();
        return nullptr;
    }
    return reinterpret_cast<GetCorvanePMPInterfaceFn>(reinterpret_cast<void*>(symbol));
}

#else

PluginLibrary::PluginLibrary(const std::string& path, Unloading unloading) {
    handle =
        dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | (unloading == Unloading::atExit ? RTLD_NODELETE : 0));
    if (handle == nullptr) {
        const char* reason = dlerror();
        lastError = reason != nullptr ? reason : "cannot load " + path;
    }
}

PluginLibrary::~PluginLibrary() {
    if (handle != nullptr) {
        dlclose(handle);
    }
}

GetCorvanePMPInterfaceFn PluginLibrary::entryPoint() {
    if (handle == nullptr) {
        return nullptr;
    }
    dlerror();
    void* symbol = dlsym(handle, PMP_ENTRY_POINT_NAME);
    if (symbol == nullptr) {
        const char* reason = dlerror();
        lastError =
            reason != nullptr ? reason : std::string("no ") + PMP_ENTRY_POINT_NAME + " in the library";
        return nullptr;
    }
    return reinterpret_cast<GetCorvanePMPInterfaceFn>(symbol);
}

#endif

}  // namespace pmphost
