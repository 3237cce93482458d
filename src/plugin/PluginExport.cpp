// The plug-in's only exported symbol, and its system entry point on Windows.
#define PMP_BUILDING_PLUGIN
#include "corvane_pmp.h"
#include "plugin/FunctionTable.h"

#include <cstdlib>
#include <exception>

#if defined(DMX_CXX_RUNTIME_LINKED_IN)
// The C++ runtime linked into the plug-in allocates its emergency buffer for exceptions when the
// plug-in is loaded and, being a private copy, would never free it: a host that unloads and loads
// the plug-in again would lose the buffer (about 70 KB) each time. __freeres releases it.
namespace __gnu_cxx {
void __freeres();
}

// The runtime's default terminate handler prints the type of the exception in flight, demangled,
// and so brings the runtime's whole demangler into the plug-in (about 57 KB stripped). Defining the
// handler here keeps the runtime's own out of the link. No exception leaves a function of the
// table, so terminate is only ever reached on a broken invariant, and a plug-in has no business
// writing to the host's standard error: it aborts, as the default handler does after printing.
namespace __gnu_cxx {
void __verbose_terminate_handler() {
    std::abort();
}
}  // namespace __gnu_cxx
#endif

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) {
        DisableThreadLibraryCalls(instance);
    }
#if defined(DMX_CXX_RUNTIME_LINKED_IN)
    // reserved is null when the host unloads the plug-in, not when the process ends.
    if (reason == DLL_PROCESS_DETACH && reserved == nullptr) {
        __gnu_cxx::__freeres();
    }
#endif
    return TRUE;
}
#elif defined(DMX_CXX_RUNTIME_LINKED_IN)
__attribute__((destructor)) static void releaseRuntimeBuffers() {
    __gnu_cxx::__freeres();
}
#endif

extern "C" PMP_EXPORT bool PMP_CALL GetCorvanePMPInterface(int32_t version, void*, PMPFunctionTable* table) {
    if (version != PMP_INTERFACE_VERSION || table == nullptr) {
        return false;
    }
    dmx::fillFunctionTable(*table);
    return true;
}
