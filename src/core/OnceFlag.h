#pragma once

#include <atomic>
#include <mutex>

namespace dmx {

// Runs a fill exactly once per process, even when the first callers race. A fill that throws
// leaves the flag unset, so the next caller tries again. (std::call_once is not used: its retry
// after an exception is unreliable on some toolchains.)
class OnceFlag {
  public:
    template <typename Fill>
    void callOnce(Fill&& fill) {
        if (done.load(std::memory_order_acquire)) {
            return;
        }
        const std::lock_guard<std::mutex> lock(mutex);
        if (!done.load(std::memory_order_relaxed)) {
            fill();
            done.store(true, std::memory_order_release);
        }
    }

  private:
    std::atomic<bool> done{false};
    std::mutex mutex;
};

}  // namespace dmx
