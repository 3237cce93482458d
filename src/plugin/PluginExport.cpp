// The plug-in's only exported symbol, and its system entry point on Windows.
#define PMP_BUILDING_PLUGIN
#include "corvane_pmp.h"
#include "plugin/FunctionTable.h"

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
