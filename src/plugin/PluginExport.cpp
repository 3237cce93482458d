// The plug-in's only exported symbol, and its system entry point on Windows.
#define PMP_BUILDING_PLUGIN
#include "corvane_pmp.h"
#include "plugin/FunctionTable.h"

#include <cstdlib>
#include <exception>

#if defined(DMX_CXX_RUNTIME_LINKED_IN)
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

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}
#endif

extern "C" PMP_EXPORT bool PMP_CALL GetCorvanePMPInterface(int32_t version, void*, PMPFunctionTable* table) {
    if (version != PMP_INTERFACE_VERSION || table == nullptr) {
        return false;
    }
    dmx::fillFunctionTable(*table);
    return true;
}
