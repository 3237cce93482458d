// Heap allocations of one whole encode through the function table, per message class: this
// executable replaces the global operator new and counts every allocation made while an encode
// runs. The figure is the counter "allocations" (per encode); the time is that of the encode with
// the counting allocator.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

#include "MessageClasses.h"
#include "ReplacedGlobalAllocator.h"
#include "TableEncoder.h"

namespace {

std::atomic<uint64_t> allocationCount{0};

}  // namespace

void* replacedAllocate(size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}

void replacedRelease(void* pointer) {
    std::free(pointer);
}

namespace dmxbench {
namespace {

void countAllocations(benchmark::State& state, bool gs1Mode, const std::vector<uint8_t>& message,
                      const std::vector<TableEncoder::Option>& options = {}) {
    TableEncoder encoder(gs1Mode, options);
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
        // The codeword buffer is sized from the message's length: lengths 1 to 1500 (the longest
        // that every class fits in the largest symbol).
        const std::string series =
            std::string("AllocationsLength/") + info.letter + "_" + std::string(info.name);
        benchmark::RegisterBenchmark(
            series.c_str(),
            [info](benchmark::State& state) {
                countAllocations(state, false, makeMessage(info.id, static_cast<size_t>(state.range(0))));
            })
            ->Arg(1)
            ->Arg(10)
            ->Arg(30)
            ->Arg(100)
            ->Arg(300)
            ->Arg(600)
            ->Arg(1000)
            ->Arg(1500);
    }
    benchmark::RegisterBenchmark("Allocations/b_gs1mode", [](benchmark::State& state) {
        countAllocations(state, true, gs1ElementString());
    });
    // The minimal encodation of each class, which must stay within a few allocations too.
    const std::vector<TableEncoder::Option> minimal = {{"encodation", "minimal"}};
    for (const MessageClassInfo& info : messageClasses) {
        const std::string name =
            std::string("Allocations/minimal/") + info.letter + "_" + std::string(info.name);
        benchmark::RegisterBenchmark(name.c_str(), [info, minimal](benchmark::State& state) {
            countAllocations(state, false, makeMessage(info.id, info.standardLength), minimal);
        });
    }
    benchmark::RegisterBenchmark("Allocations/minimal/b_gs1mode", [minimal](benchmark::State& state) {
        countAllocations(state, true, gs1ElementString(), minimal);
    });
}

const int registered = (registerAll(), 0);

}  // namespace
}  // namespace dmxbench
