// The whole encode through the function table: PMPEncode and PMPFreeResult.
#include <benchmark/benchmark.h>

#include <string>

#include "MessageClasses.h"
#include "TableEncoder.h"

namespace dmxbench {
namespace {

// One encoder serves the whole loop, so creating the world and the object stays outside the
// timing. A refused message does not stop the run: the loop times the refusal and the label shows
// its result code.
void encodeLoop(benchmark::State& state, bool gs1Mode, const std::vector<uint8_t>& message,
                const std::vector<TableEncoder::Option>& options = {}) {
    TableEncoder encoder(gs1Mode, options);
    // This untimed encode keeps the one-time work of the first encode out of the loop and supplies
    // the status for the label.
    const int32_t status = encoder.encodeAndFree(message);
    for (auto _ : state) {
        benchmark::DoNotOptimize(encoder.encodeAndFree(message));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(message.size()));
    state.SetLabel(status == PMP_OK ? "ok" : "result " + std::to_string(status));
}

// The symbol options measured beside today's choice: the whole encode with each.
struct OptionSet {
    std::string_view label;
    std::vector<TableEncoder::Option> options;
};

// The function-local static is built on the first call, so it is ready when registration asks for
// it during static initialisation, and it stays in place afterwards for the benchmarks that hold
// references into it.
const std::vector<OptionSet>& optionSets() {
    static const std::vector<OptionSet> sets = {
        {"minimal", {{"encodation", "minimal"}}},
        {"rectangle", {{"symbolShape", "rectangle"}}},
        {"dmre", {{"symbolShape", "dmre"}}},
        {"dmre_minimal", {{"symbolShape", "dmre"}, {"encodation", "minimal"}}},
    };
    return sets;
}

void registerAll() {
    for (const MessageClassInfo& info : messageClasses) {
        // Past a rectangle's or a DMRE size's capacity the refusal is what is timed (label).
        for (const OptionSet& set : optionSets()) {
            const std::string name = std::string("EncodeOption/") + std::string(set.label) + "/" +
                                     info.letter + "_" + std::string(info.name);
            // info is copied, while set stays a reference into the static table. The message is
            // made when the benchmark runs, ahead of its timed loop, not at registration.
            benchmark::RegisterBenchmark(name.c_str(), [info, &set](benchmark::State& state) {
                encodeLoop(state, false, makeMessage(info.id, info.standardLength), set.options);
            });
        }
        const std::string name = std::string("Encode/") + info.letter + "_" + std::string(info.name);
        benchmark::RegisterBenchmark(name.c_str(), [info](benchmark::State& state) {
            encodeLoop(state, false, makeMessage(info.id, info.standardLength));
        });
        // Length 1 to 3000; lengths past the largest symbol's capacity measure the refusal.
        const std::string series = std::string("EncodeLength/") + info.letter + "_" + std::string(info.name);
        benchmark::RegisterBenchmark(
            series.c_str(),
            [info](benchmark::State& state) {
                encodeLoop(state, false, makeMessage(info.id, static_cast<size_t>(state.range(0))));
            })
            ->Arg(1)
            ->Arg(10)
            ->Arg(30)
            ->Arg(100)
            ->Arg(300)
            ->Arg(600)
            ->Arg(1000)
            ->Arg(1500)
            ->Arg(2000)
            ->Arg(3000);
    }
    benchmark::RegisterBenchmark(
        "Encode/b_gs1mode", [](benchmark::State& state) { encodeLoop(state, true, gs1ElementString()); });
    benchmark::RegisterBenchmark("EncodeOption/minimal/b_gs1mode", [](benchmark::State& state) {
        // Index 0 has to stay the minimal set, since this benchmark's name is written out by hand.
        encodeLoop(state, true, gs1ElementString(), optionSets()[0].options);
    });
}

// Initialising this constant registers the benchmarks as a side effect; the comma operator
// supplies the 0, as registerAll returns nothing.
const int registered = (registerAll(), 0);

}  // namespace
}  // namespace dmxbench
