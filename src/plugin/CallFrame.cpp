#include "plugin/CallFrame.h"

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <pthread.h>
#endif

namespace dmx {
namespace {

// The system's per-thread pointer slot that leads to a thread's innermost frame. Created when the
// plug-in is loaded and deleted when it is unloaded; until then (and if creating it failed) it
// reads as unset, since static storage starts zeroed, and no call is entered.
class ThreadKey {
  public:
#if defined(_WIN32)
    ThreadKey() noexcept : index(TlsAlloc()), created(index != TLS_OUT_OF_INDEXES) {}
    ~ThreadKey() {
        if (created) {
            created = false;
            TlsFree(index);
        }
    }
    // Both keep the thread's last error, which belongs to the host.
    void* get() const noexcept {
        const DWORD lastError = GetLastError();
        void* value = created ? TlsGetValue(index) : nullptr;
        SetLastError(lastError);
        return value;
    }
    // Fails only on a thread's first store to a key beyond the ones kept with the thread, which
    // takes memory.
    bool set(void* value) const noexcept {
        const DWORD lastError = GetLastError();
        const bool stored = created && TlsSetValue(index, value) != 0;
        SetLastError(lastError);
        return stored;
    }

  private:
    DWORD index;
#else
    ThreadKey() noexcept : created(pthread_key_create(&key, nullptr) == 0) {}
    ~ThreadKey() {
        if (created) {
            created = false;
            pthread_key_delete(key);
        }
    }
    void* get() const noexcept {
        return created ? pthread_getspecific(key) : nullptr;
    }
    // Fails only on a thread's first store to a key beyond the ones kept with the thread, which
    // takes memory.
    bool set(void* value) const noexcept {
        return created && pthread_setspecific(key, value) == 0;
    }

  private:
    pthread_key_t key{};
#endif
    bool created;
};

ThreadKey threadKey;

}  // namespace

CallFrame::CallFrame() noexcept : outer(current()) {
    isEntered = threadKey.set(this);
}

// Restoring the outer frame cannot fail: the thread's slot for the key exists by now.
CallFrame::~CallFrame() {
    if (isEntered) {
        threadKey.set(outer);
    }
}

CallFrame* CallFrame::current() noexcept {
    return static_cast<CallFrame*>(threadKey.get());
}

void* CallFrame::takeSlot(size_t bytes) noexcept {
    if (bytes > slotBytes) {
        return nullptr;
    }
    for (size_t i = 0; i < slotCount; ++i) {
        if (!slotTaken[i]) {
            slotTaken[i] = true;
            return slots[i].bytes;
        }
    }
    return nullptr;
}

bool CallFrame::releaseSlot(void* pointer) noexcept {
    for (size_t i = 0; i < slotCount; ++i) {
        if (pointer == slots[i].bytes) {
            slotTaken[i] = false;
            return true;
        }
    }
    return false;
}

}  // namespace dmx
