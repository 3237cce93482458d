#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>

namespace dmx {

// Static storage of a fixed capacity for tables built at their first use, handed out in the order
// they are first needed: the tables a process uses first then lie together in few pages, and each
// fresh page of zero-initialised storage costs a page fault. Safe to use from fills that run at the
// same time.
template <size_t Capacity>
class FirstUseArena {
  public:
    static constexpr size_t alignment = 16;

    // The bytes a request of that many takes, for callers that sum up their capacity.
    static constexpr size_t rounded(size_t bytes) { return (bytes + alignment - 1) / alignment * alignment; }

    // count default-initialised objects of type T (trivial ones: not written yet), for the caller
    // to write before it reads them; its capacity covers every request.
    template <typename T>
    T* take(size_t count) {
        static_assert(alignof(T) <= alignment && std::is_trivially_destructible_v<T>);
        const size_t at = used.fetch_add(rounded(count * sizeof(T)), std::memory_order_relaxed);
        T* first = static_cast<T*>(static_cast<void*>(storage.data() + at));
        std::uninitialized_default_construct_n(first, count);
        return std::launder(first);
    }

  private:
    std::atomic<size_t> used{0};
    alignas(alignment) std::array<std::byte, Capacity> storage;
};

}  // namespace dmx
