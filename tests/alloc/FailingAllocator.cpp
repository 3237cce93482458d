#include "FailingAllocator.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>

#include "ReplacedGlobalAllocator.h"

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstring>
#elif DMX_SWEEP_C_ALLOCATOR
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void __libc_free(void* pointer);
}
#endif

namespace dmxtest {

const char* const allocationFunctionNames[allocationFunctionCount] = {"malloc", "calloc", "realloc",
                                                                      "operator new"};

namespace {

struct AllocatorState {
    AllocationFigures figures;
    static constexpr size_t slots = size_t{1} << 16;
    void* tracked[slots] = {};
};

AllocatorState state;

// Whether the allocation about to be made fails; counts it when armed.
bool failsNow(AllocationFunction function) {
    if (!state.figures.armed) {
        return false;
    }
    ++state.figures.count;
    ++state.figures.byFunction[function];
    const bool fails = state.figures.failAt != 0 &&
                       (state.figures.failing == Failing::one ? state.figures.count == state.figures.failAt
                                                              : state.figures.count >= state.figures.failAt);
    state.figures.injected += fails ? 1 : 0;
    return fails;
}

size_t slotOf(const void* pointer) {
    return (reinterpret_cast<uintptr_t>(pointer) >> 4) & (AllocatorState::slots - 1);
}

void track(void* pointer) {
    if (pointer == nullptr || !state.figures.armed) {
        return;
    }
    for (size_t slot = slotOf(pointer);; slot = (slot + 1) & (AllocatorState::slots - 1)) {
        if (state.tracked[slot] == nullptr) {
            state.tracked[slot] = pointer;
            ++state.figures.live;
            return;
        }
    }
}

// Linear probing with deletion by backward shift, so that lookups never stop at a hole. False
// when the block was not tracked (allocated while not armed).
bool untrack(void* pointer) {
    if (pointer == nullptr) {
        return false;
    }
    size_t slot = slotOf(pointer);
    while (state.tracked[slot] != pointer) {
        if (state.tracked[slot] == nullptr) {
            return false;
        }
        slot = (slot + 1) & (AllocatorState::slots - 1);
    }
    --state.figures.live;
    state.tracked[slot] = nullptr;
    for (size_t next = (slot + 1) & (AllocatorState::slots - 1); state.tracked[next] != nullptr;
         next = (next + 1) & (AllocatorState::slots - 1)) {
        void* moved = state.tracked[next];
        const size_t home = slotOf(moved);
        const bool stays = slot <= next ? (slot < home && home <= next) : (slot < home || home <= next);
        if (!stays) {
            state.tracked[slot] = moved;
            state.tracked[next] = nullptr;
            slot = next;
        }
    }
    return true;
}

// The system's allocator underneath.
#if DMX_SWEEP_C_ALLOCATOR && !defined(_WIN32)
void* systemMalloc(size_t size) {
    return __libc_malloc(size);
}
void* systemCalloc(size_t count, size_t size) {
    return __libc_calloc(count, size);
}
void* systemRealloc(void* pointer, size_t size) {
    return __libc_realloc(pointer, size);
}
void systemFree(void* pointer) {
    __libc_free(pointer);
}
#else
void* systemMalloc(size_t size) {
    return std::malloc(size);
}
void systemFree(void* pointer) {
    std::free(pointer);
}
#if defined(_WIN32)
void* systemCalloc(size_t count, size_t size) {
    return std::calloc(count, size);
}
void* systemRealloc(void* pointer, size_t size) {
    return std::realloc(pointer, size);
}
#endif
#endif

// The C library's functions, as the plug-in calls them (not in the sanitizer builds on Linux).
#if defined(_WIN32) || DMX_SWEEP_C_ALLOCATOR

void* countedMalloc(size_t size) {
    if (failsNow(cMalloc)) {
        errno = ENOMEM;
        return nullptr;
    }
    void* pointer = systemMalloc(size);
    track(pointer);
    return pointer;
}

void* countedCalloc(size_t count, size_t size) {
    if (failsNow(cCalloc)) {
        errno = ENOMEM;
        return nullptr;
    }
    void* pointer = systemCalloc(count, size);
    track(pointer);
    return pointer;
}

// A failed realloc leaves the block as it was; realloc to size 0 frees it.
void* countedRealloc(void* pointer, size_t size) {
    if (pointer != nullptr && size == 0) {
        untrack(pointer);
        return systemRealloc(pointer, 0);
    }
    if (failsNow(cRealloc)) {
        errno = ENOMEM;
        return nullptr;
    }
    // A block allocated while not armed stays untracked when it moves. The block's address is
    // kept as a number, since the block may be gone once realloc returns.
    const bool tracked = pointer == nullptr || untrack(pointer);
    const uintptr_t old = reinterpret_cast<uintptr_t>(pointer);
    void* moved = systemRealloc(pointer, size);
    if (tracked) {
        track(moved != nullptr ? moved : reinterpret_cast<void*>(old));
    }
    return moved;
}

void countedFree(void* pointer) {
    untrack(pointer);
    systemFree(pointer);
}
#endif

}  // namespace

AllocationFigures& allocationFigures() {
    return state.figures;
}

void resetAllocationFigures() {
    state = AllocatorState{};
}

#if defined(_WIN32)
// Points the DLL's import slots of the C library's allocation functions at the counted ones.
void failPluginAllocations(void* pluginModule) {
    struct Replacement {
        const char* name;
        void* function;
    };
    const Replacement replacements[] = {
        {"malloc", reinterpret_cast<void*>(&countedMalloc)},
        {"calloc", reinterpret_cast<void*>(&countedCalloc)},
        {"realloc", reinterpret_cast<void*>(&countedRealloc)},
        {"free", reinterpret_cast<void*>(&countedFree)},
    };
    auto* base = static_cast<unsigned char*>(pluginModule);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* library = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         library->Name != 0; ++library) {
        const auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + library->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + library->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) {
                continue;
            }
            const auto* byName =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            for (const Replacement& replacement : replacements) {
                if (std::strcmp(reinterpret_cast<const char*>(byName->Name), replacement.name) == 0) {
                    DWORD protection = 0;
                    VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE,
                                   &protection);
                    slots->u1.Function = reinterpret_cast<ULONG_PTR>(replacement.function);
                    VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, protection, &protection);
                }
            }
        }
    }
}
#else
void failPluginAllocations(void*) {}
#endif

}  // namespace dmxtest

void* replacedAllocate(size_t size) {
    using namespace dmxtest;
    if (failsNow(cppNew)) {
        return nullptr;
    }
    void* pointer = systemMalloc(size == 0 ? 1 : size);
    track(pointer);
    return pointer;
}

void replacedRelease(void* pointer) {
    dmxtest::untrack(pointer);
    dmxtest::systemFree(pointer);
}

#if DMX_SWEEP_C_ALLOCATOR && !defined(_WIN32)
extern "C" void* malloc(size_t size) noexcept {
    return dmxtest::countedMalloc(size);
}

extern "C" void* calloc(size_t count, size_t size) noexcept {
    return dmxtest::countedCalloc(count, size);
}

extern "C" void* realloc(void* pointer, size_t size) noexcept {
    return dmxtest::countedRealloc(pointer, size);
}

extern "C" void free(void* pointer) noexcept {
    dmxtest::countedFree(pointer);
}
#endif
