/* The C header compiled as C99 in a project whose C++ code gets C++17 from the same target. */
#include "corvane_pmp.h"

const char* headerVersionSeenFromC(void);

const char* headerVersionSeenFromC(void) {
    return PMP_PLUGIN_VERSION_STRING;
}
