// The C++ runtime's per-thread exception state and its storage of thrown exceptions, defined here
// in place of the runtime's own, for the plug-in that has the runtime linked in. The runtime keeps
// that state in thread-local storage, which the system allocates on a thread's first exception and,
// when the allocation fails, ends the process for ("cannot allocate memory for thread-local data";
// the Windows builds' emulated thread-local storage aborts alike); and it takes a buffer for
// exceptions from the heap when it is loaded, and terminates once that is gone too. Here both live
// in the frame of the running call (plugin/CallFrame.h): the plug-in has no thread-local storage
// that a thread's first use allocates, and an exception thrown while the heap is exhausted is
// stored in its call's frame.
// The runtime's own definitions must then stay out of the link: one of them drawn in by another
// part of the runtime ends the link with a duplicate definition.
#include <cxxabi.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <typeinfo>

#include "plugin/CallFrame.h"

namespace {

// The state for code that runs outside the plug-in's calls: the initialisers and finalisers run
// when the system loads and unloads the library, one thread at a time.
alignas(void*) unsigned char stateOutsideCalls[dmx::CallFrame::exceptionStateBytes];

void* threadState() noexcept {
    dmx::CallFrame* frame = dmx::CallFrame::current();
    return frame != nullptr ? frame->exceptionState() : stateOutsideCalls;
}

// The size of the header the runtime keeps in front of each thrown object, as the runtime's own
// initialisation of a header places it: no copy of the runtime's private layout.
size_t exceptionHeaderSize() noexcept {
    alignas(__BIGGEST_ALIGNMENT__) unsigned char probe[1024];
    unsigned char* object = probe + sizeof probe / 2;
    const void* header =
        __cxxabiv1::__cxa_init_primary_exception(object, const_cast<std::type_info*>(&typeid(int)), nullptr);
    return static_cast<size_t>(object - static_cast<const unsigned char*>(header));
}

}  // namespace

namespace __cxxabiv1 {
extern "C" {

__cxa_eh_globals* __cxa_get_globals() noexcept {
    return static_cast<__cxa_eh_globals*>(threadState());
}

__cxa_eh_globals* __cxa_get_globals_fast() noexcept {
    return static_cast<__cxa_eh_globals*>(threadState());
}

// The frame's storage first, so that a refusal thrown and caught inside a call takes nothing from
// the heap; the heap for an exception beyond the frame's.
void* __cxa_allocate_exception(size_t thrownSize) noexcept {
    const size_t headerSize = exceptionHeaderSize();
    dmx::CallFrame* frame = dmx::CallFrame::current();
    void* storage = frame != nullptr ? frame->takeSlot(headerSize + thrownSize) : nullptr;
    if (storage == nullptr) {
        storage = std::malloc(headerSize + thrownSize);
    }
    if (storage == nullptr) {
        // As the runtime's own does; out of reach, since a call holds no more exceptions at once
        // than its frame stores.
        std::terminate();
    }
    std::memset(storage, 0, headerSize);
    return static_cast<unsigned char*>(storage) + headerSize;
}

void __cxa_free_exception(void* object) noexcept {
    void* storage = static_cast<unsigned char*>(object) - exceptionHeaderSize();
    dmx::CallFrame* frame = dmx::CallFrame::current();
    if (frame == nullptr || !frame->releaseSlot(storage)) {
        std::free(storage);
    }
}

}  // extern "C"
}  // namespace __cxxabiv1
