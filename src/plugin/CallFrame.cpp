#include "plugin/CallFrame.h"

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <pthread.h>
#endif

namespace dmx {
namespace {

#if defined(__GLIBC__)
// glibc: the pointer is a thread-local variable of the initial-exec model. The loader places it in
// the static thread-local block that every thread is created with (glibc keeps at least 1 152
// bytes of it for libraries loaded at run time; this takes 8) and sets it to null in the threads
// that exist when the plug-in is loaded, so no thread's first use allocates anything, a call is
// always entered, and each access is one load or store. Were that room used up by other libraries,
// loading the plug-in would fail, not a call. (A thread key costs a library call a read and two a
// store; the default model of a library allocates at a thread's first use and aborts when that
// fails.)
class ThreadKey {
  public:
    void* get() const noexcept { return innermost; }
    bool set(void* value) const noexcept {
        innermost = value;
        return true;
    }

  private:
    [[gnu::tls_model("initial-exec")]] static constinit thread_local void* innermost;
};

[[gnu::tls_model("initial-exec")]] constinit thread_local void* ThreadKey::innermost = nullptr;
#else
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
#endif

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
