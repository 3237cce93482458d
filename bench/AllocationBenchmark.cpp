// Heap allocations of one whole encode through the function table, per message class: this
// executable replaces the global operator new and counts every allocation made while an encode
// runs. The figure is the counter "allocations" (per encode); the time is that of the encode with
// the counting allocator.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "MessageClasses.h"
#include "TableEncoder.h"

namespace {

std::atomic<uint64_t> allocationCount{0};

void* countedAllocation(size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

void* operator new(size_t size) {
    void* pointer = countedAllocation(size);
    if (pointer == nullptr) {
        throw std::bad_alloc();
    }
    return pointer;
}
void* operator new[](size_t size) {
    return operator new(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return countedAllocation(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    return countedAllocation(size);
}
void operator delete(void* pointer) noexcept {
    std::free(pointer);
}
void operator delete[](void* pointer) noexcept {
    std::free(pointer);
}
void operator delete(void* pointer, size_t) noexcept {
    std::free(pointer);
}
void operator delete[](void* pointer, size_t) noexcept {
    std::free(pointer);
}
void operator delete(void* pointer, const std::nothrow_t&) noexcept {
    std::free(pointer);
}
void operator delete[](void* pointer, const std::nothrow_t&) noexcept {
    std::free(pointer);
}

namespace dmxbench {
namespace {

void countAllocations(benchmark::State& state, bool gs1Mode, const std::vector<uint8_t>& message) {
    TableEncoder encoder(gs1Mode);
    encoder.encodeAndFree(message);  // the one-time fills of the first encode are not counted
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = allocationCount.load(std::memory_order_relaxed);
        benchmark::DoNotOptimize(encoder.encodeAndFree(message));
        allocations += allocationCount.load(std::memory_order_relaxed) - before;
    }
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void registerAll() {
    for (const MessageClassInfo& info : messageClasses) {
        const std::string name = std::string("Allocations/") + info.letter + "_" + std::string(info.name);
        benchmark::RegisterBenchmark(name.c_str(), [info](benchmark::State& state) {
            countAllocations(state, false, makeMessage(info.id, info.standardLength));
        });
    }
    benchmark::RegisterBenchmark("Allocations/b_gs1mode", [](benchmark::State& state) {
        countAllocations(state, true, gs1ElementString());
    });
}

const int registered = (registerAll(), 0);

}  // namespace
}  // namespace dmxbench
