#pragma once

// The allocator the allocation sweep fails: it counts the allocations made while armed (inside a
// plug-in call), fails the chosen ones and tracks the blocks they return until they are released.
// Linux: this executable's operator new and delete, which a plug-in linked against the shared C++
// runtime binds to, and (outside the sanitizer builds, whose runtime owns them) malloc, calloc,
// realloc and free, replaced for the whole process: the plug-in with the C++ runtime linked in
// allocates through them, and so do the system's loader and C library on its behalf (thread-local
// storage, thread keys). Windows: the C library's allocation functions as the plug-in DLL imports
// them, its operator new included, since the runtime inside it calls malloc.
#include <cstdint>

namespace dmxtest {

enum AllocationFunction { cMalloc, cCalloc, cRealloc, cppNew, allocationFunctionCount };
extern const char* const allocationFunctionNames[allocationFunctionCount];

enum class Failing { one, fromThereOn };

struct AllocationFigures {
    bool armed = false;
    uint64_t count = 0;   // armed allocations attempted
    uint64_t failAt = 0;  // 1-based; 0 never fails
    Failing failing = Failing::one;
    uint64_t injected = 0;  // allocations failed so far
    uint64_t byFunction[allocationFunctionCount] = {};
    int64_t live = 0;  // armed allocations not yet released
};

// The one allocator of the process; reset() forgets its figures and every tracked block.
AllocationFigures& allocationFigures();
void resetAllocationFigures();

// Windows: routes the loaded plug-in DLL's imported allocation functions through the allocator.
// Linux: nothing to do, the executable's replacements are bound already.
void failPluginAllocations(void* pluginModule);

}  // namespace dmxtest
