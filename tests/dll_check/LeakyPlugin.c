/* A plug-in DLL built the wrong way: it exports a second name and imports a non-system DLL. The
 * plug-in DLL check must reject it for both reasons. */
#define PMP_BUILDING_PLUGIN
#include "corvane_pmp.h"

__declspec(dllimport) int dmxForeignHelper(void);
__declspec(dllexport) int32_t PMPGetStatus(void);

int32_t PMPGetStatus(void) {
    return dmxForeignHelper();
}

bool PMP_CALL GetCorvanePMPInterface(int32_t version, void* reserved, PMPFunctionTable* table) {
    (void)reserved;
    (void)table;
    return version == PMP_INTERFACE_VERSION;
}
