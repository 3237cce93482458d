/* Compiled as C99: the public header must stand on its own in a C host. */
#include "corvane_pmp.h"

int pmp_header_check_c(void);

int pmp_header_check_c(void) {
    PMPFunctionTable table;
    GenParamRecord record;
    record.kind = PMP_KIND_DOUBLE;
    record.value.doubleValue = 300.0;
    table.PMPGetStatus = 0;
    return (int)sizeof table + (int)record.kind;
}
