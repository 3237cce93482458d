#pragma once

// Replaces the global operator new and delete of the executable that includes this header (in
// exactly one of its files) with calls of two functions that file defines:
//   void* replacedAllocate(size_t size);   // nullptr when the allocation fails
//   void replacedRelease(void* pointer);   // pointer is never null
// A plug-in loaded by the executable allocates through them too when the executable exports them.
#include <cstddef>
#include <new>

void* replacedAllocate(size_t size);
void replacedRelease(void* pointer);

void* operator new(size_t size) {
    void* pointer = replacedAllocate(size);
    if (pointer == nullptr) {
        throw std::bad_alloc();
    }
    return pointer;
}
void* operator new[](size_t size) {
    return operator new(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return replacedAllocate(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    return replacedAllocate(size);
}
void operator delete(void* pointer) noexcept {
    if (pointer != nullptr) {
        replacedRelease(pointer);
    }
}
void operator delete[](void* pointer) noexcept {
    operator delete(pointer);
}
void operator delete(void* pointer, size_t) noexcept {
    operator delete(pointer);
}
void operator delete[](void* pointer, size_t) noexcept {
    operator delete(pointer);
}
void operator delete(void* pointer, const std::nothrow_t&) noexcept {
    operator delete(pointer);
}
void operator delete[](void* pointer, const std::nothrow_t&) noexcept {
    operator delete(pointer);
}
