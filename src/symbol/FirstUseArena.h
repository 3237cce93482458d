#pragma once

#include <array>
#include <atomic>
#include <cassert>
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>

namespace dmx {

// Every table of a first-use arena starts at a multiple of this.
constexpr size_t firstUseAlignment = 16;

// The bytes a request of that many takes in a first-use arena, for callers that sum up the
// capacity they need.
constexpr size_t firstUseRounded(size_t bytes) {
    return (bytes + firstUseAlignment - 1) / firstUseAlignment * firstUseAlignment;
}

// Static storage of a fixed capacity for tables built at their first use, handed out in the order
// they are first needed: the tables a process uses first then lie together in few pages, and each
// fresh page of zero-initialised storage costs a page fault. Safe to use from fills that run at the
// same time.
template <size_t Capacity>
class FirstUseArena {
  public:
    // count default-initialised objects of type T (trivial ones: not written yet), for the caller
    // to write before it reads them. The capacity covers each table once: the fills that take from
    // it allocate nothing and throw nothing, so their once-flags never run one twice.
    template <typename T>
    T* take(size_t count) {
        static_assert(alignof(T) <= firstUseAlignment && std::is_trivially_destructible_v<T>);
        const size_t at = used.fetch_add(firstUseRounded(count * sizeof(T)), std::memory_order_relaxed);
        assert(at + count * sizeof(T) <= Capacity);
        T* first = static_cast<T*>(static_cast<void*>(storage.data() + at));
        std::uninitialized_default_construct_n(first, count);
        return std::launder(first);
    }

  private:
    std::atomic<size_t> used{0};
    // Deliberately without an initialiser: static storage is zero already, and one would make the
    // holder's dynamic initialisation clear every page of it when the library is loaded.
    alignas(firstUseAlignment) std::array<std::byte, Capacity> storage;
};

}  // namespace dmx
