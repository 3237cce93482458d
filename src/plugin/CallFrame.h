#pragma once

#include <cstddef>

namespace dmx {

// What one call into the plug-in keeps for the C++ runtime on the calling thread, in the call's own
// stack frame: the runtime's per-thread exception state, and storage for the exceptions thrown
// while the call runs. The runtime linked into the plug-in (plugin/ExceptionRuntime.cpp) finds it
// through a per-thread pointer that no thread's first use allocates (plugin/CallFrame.cpp), in
// place of the runtime's thread-local storage, which the system allocates then and, when that
// allocation fails, ends the process for.
// Every table function that may throw runs inside one; no exception outlives the call that threw it.
class CallFrame {
  public:
    CallFrame() noexcept;
    ~CallFrame();
    CallFrame(const CallFrame&) = delete;
    CallFrame& operator=(const CallFrame&) = delete;

    // False when the thread could not be given the frame (the first store to a thread key failed
    // for want of memory; never with glibc): the call must then return its failure code without
    // running anything that throws.
    bool entered() const noexcept { return isEntered; }

    // The frame of the innermost call running on this thread; null outside the plug-in's calls.
    static CallFrame* current() noexcept;

    // Zero-initialised, pointer-aligned storage for the runtime's per-thread exception state.
    void* exceptionState() noexcept { return state; }
    static constexpr size_t exceptionStateBytes = 4 * sizeof(void*);

    // bytes of storage for an exception, suitably aligned; null when none is free or large enough.
    void* takeSlot(size_t bytes) noexcept;
    // Releases storage takeSlot gave; false when pointer is not this frame's.
    bool releaseSlot(void* pointer) noexcept;

  private:
    // Two, since a handler may throw while the exception it caught is still alive; the
    // plug-in's exceptions take a few dozen bytes besides the runtime's header.
    static constexpr size_t slotCount = 2;
    static constexpr size_t slotBytes = 512;
    struct alignas(__BIGGEST_ALIGNMENT__) Slot {
        unsigned char bytes[slotBytes];
    };

    CallFrame* outer;
    bool isEntered = false;
    bool slotTaken[slotCount] = {};
    alignas(void*) unsigned char state[exceptionStateBytes] = {};
    Slot slots[slotCount];
};

}  // namespace dmx
