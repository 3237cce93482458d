// Each stage of the pipeline alone, and rendering beside a plain allocate-and-fill baseline.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "MessageClasses.h"
#include "compaction/DataMatrixAsciiCompactor.h"
#include "compaction/DataMatrixByteCompactor.h"
#include "compaction/DataMatrixC40Compactor.h"
#include "compaction/DataMatrixCompactorManager.h"
#include "compaction/DataMatrixTextCompactor.h"
#include "compaction/DataMatrixX12Compactor.h"
#include "compaction/SchemeEncoder.h"
#include "iso16022/DataMatrixSymbolTable.h"
#include "symbol/DataMatrixImageBuilder.h"
#include "symbol/DataMatrixMatrixBuilder.h"
#include "symbol/DataMatrixReedSolomon.h"

namespace dmxbench {
namespace {

using dmx::ByteVector;
using dmx::DataMatrixSymbolTable;

size_t column(const DataMatrixSymbolTable::Column& values, int64_t symbolIndex) {
    return static_cast<size_t>(values[static_cast<size_t>(symbolIndex)]);
}

// Seeded codewords for the symbol: its data codewords, or all of them.
ByteVector codewordsOf(int64_t symbolIndex, bool withErrorCorrection) {
    const size_t count = column(
        withErrorCorrection ? DataMatrixSymbolTable::totalCodewords : DataMatrixSymbolTable::dataCodewords,
        symbolIndex);
    return makeMessage(MessageClass::Binary, count);
}

// "rows x cols" of the symbol.
std::string sizeLabel(int64_t symbolIndex) {
    const auto row = static_cast<size_t>(symbolIndex);
    return std::to_string(DataMatrixSymbolTable::rows[row]) + "x" +
           std::to_string(DataMatrixSymbolTable::cols[row]);
}

// Every square, and one ISO rectangle (16 x 48) and one DMRE size (26 x 64), the largest of each.
std::vector<int64_t> measuredSymbols() {
    std::vector<int64_t> indices;
    for (int64_t index = 0; index <= DataMatrixSymbolTable::largestSquare; ++index) {
        indices.push_back(index);
    }
    indices.push_back(DataMatrixSymbolTable::firstDmre - 1);
    indices.push_back(DataMatrixSymbolTable::symbolCount - 1);
    return indices;
}

void buildMatrix(int64_t symbolIndex, dmx::DataMatrixMatrix& matrix) {
    dmx::DataMatrixMatrixBuilder().build(codewordsOf(symbolIndex, true), static_cast<int32_t>(symbolIndex),
                                         matrix);
}

template <typename Compactor>
void compactLoop(benchmark::State& state, const ByteVector& message) {
    for (auto _ : state) {
        Compactor compactor;
        compactor.compact(message);
        benchmark::DoNotOptimize(compactor.isSuccessful());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(message.size()));
}

template <typename Compactor>
void registerCompactor(const std::string& compactorName) {
    for (const MessageClassInfo& info : messageClasses) {
        const std::string name =
            "Compact/" + compactorName + "/" + info.letter + "_" + std::string(info.name);
        benchmark::RegisterBenchmark(name.c_str(), [info](benchmark::State& state) {
            compactLoop<Compactor>(state, makeMessage(info.id, info.standardLength));
        });
    }
}

// The automatic choice, or GS1 mode, into one codeword buffer reserved for the largest symbol,
// as the driver hands it over.
void compactAuto(benchmark::State& state, const ByteVector& message, bool gs1Mode) {
    ByteVector codewords;
    codewords.reserve(column(DataMatrixSymbolTable::totalCodewords, DataMatrixSymbolTable::largestSquare));
    for (auto _ : state) {
        int32_t symbolIndex = -1;
        try {
            dmx::DataMatrixCompactorManager manager;
            if (gs1Mode) {
                manager.compactGs1(message, codewords, symbolIndex);
            } else {
                manager.compactAuto(message, codewords, symbolIndex);
            }
        } catch (...) {
            // Too long for every encodation: the refusal is what is measured.
        }
        benchmark::DoNotOptimize(symbolIndex);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(message.size()));
}

// The shortest codeword sequence over all six schemes, measured beside the automatic choice.
void compactMinimal(benchmark::State& state, const ByteVector& message) {
    for (auto _ : state) {
        ByteVector codewords;
        int32_t symbolIndex = -1;
        try {
            dmx::encodeInScheme(dmx::Encodation::Minimal, {message, false, {}, {}}, codewords, symbolIndex);
        } catch (...) {
            // Too long for every symbol: the refusal is what is measured.
        }
        benchmark::DoNotOptimize(symbolIndex);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(message.size()));
}

// The error correction of one symbol, as the driver runs it.
void reedSolomon(benchmark::State& state) {
    const ByteVector data = codewordsOf(state.range(0), false);
    ByteVector codewords;
    codewords.reserve(column(DataMatrixSymbolTable::totalCodewords, state.range(0)));
    for (auto _ : state) {
        codewords.assign(data.begin(), data.end());
        dmx::DataMatrixReedSolomon::addErrorCorrection(codewords, static_cast<int32_t>(state.range(0)));
        benchmark::DoNotOptimize(codewords.data());
    }
    state.SetLabel(sizeLabel(state.range(0)));
}

void placement(benchmark::State& state) {
    const ByteVector codewords = codewordsOf(state.range(0), true);
    for (auto _ : state) {
        dmx::DataMatrixMatrix matrix;
        dmx::DataMatrixMatrixBuilder().build(codewords, static_cast<int32_t>(state.range(0)), matrix);
        benchmark::DoNotOptimize(matrix.modules.get());
    }
    state.SetLabel(sizeLabel(state.range(0)));
}

void setImageCounters(benchmark::State& state, int64_t width, int64_t height) {
    const int64_t bytes = (width + 7) / 8 * height;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
    if (width == height) {
        state.counters["side"] = static_cast<double>(width);
    } else {
        state.counters["width"] = static_cast<double>(width);
        state.counters["height"] = static_cast<double>(height);
    }
}

// Symbol index, module size and image side (0: the default size); the image is freed in the loop.
void render(benchmark::State& state) {
    dmx::DataMatrixMatrix matrix;
    buildMatrix(state.range(0), matrix);
    const auto moduleSize = static_cast<int32_t>(state.range(1));
    const auto side = static_cast<int32_t>(state.range(2));
    for (auto _ : state) {
        const dmx::PmpImage image = dmx::DataMatrixImageBuilder::build(matrix, side, side, moduleSize);
        benchmark::DoNotOptimize(image.pixels.get());
    }
    setImageCounters(state, side > 0 ? side : (matrix.cols + 2) * moduleSize,
                     side > 0 ? side : (matrix.rows + 2) * moduleSize);
}

// The bandwidth rendering is measured against: allocate an image buffer, fill it, free it.
void memsetBaseline(benchmark::State& state) {
    const int64_t side = state.range(0);
    const auto bytes = static_cast<size_t>((side + 7) / 8 * side);
    for (auto _ : state) {
        const std::unique_ptr<uint8_t[]> buffer(new uint8_t[bytes]);
        std::memset(buffer.get(), 0xFF, bytes);
        benchmark::DoNotOptimize(buffer.get());
        benchmark::ClobberMemory();
    }
    setImageCounters(state, side, side);
}

void registerAll() {
    registerCompactor<dmx::DataMatrixAsciiCompactor>("ascii");
    registerCompactor<dmx::DataMatrixByteCompactor>("base256");
    registerCompactor<dmx::DataMatrixC40Compactor>("c40");
    registerCompactor<dmx::DataMatrixTextCompactor>("text");
    registerCompactor<dmx::DataMatrixX12Compactor>("x12");
    for (const MessageClassInfo& info : messageClasses) {
        const std::string name = std::string("CompactAuto/") + info.letter + "_" + std::string(info.name);
        benchmark::RegisterBenchmark(name.c_str(), [info](benchmark::State& state) {
            compactAuto(state, makeMessage(info.id, info.standardLength), false);
        });
        const std::string minimal =
            std::string("CompactMinimal/") + info.letter + "_" + std::string(info.name);
        benchmark::RegisterBenchmark(minimal.c_str(), [info](benchmark::State& state) {
            compactMinimal(state, makeMessage(info.id, info.standardLength));
        });
    }
    // Class b as a GS1 element string, as the callgrind driver's class g.
    benchmark::RegisterBenchmark("CompactGs1/g_gs1mode", [](benchmark::State& state) {
        compactAuto(state, gs1ElementString(), true);
    });
    auto* reedSolomonStage = benchmark::RegisterBenchmark("ReedSolomon", reedSolomon);
    auto* placementStage = benchmark::RegisterBenchmark("Placement", placement);
    // At the measured module size of 4 pixels, default image size.
    auto* symbols = benchmark::RegisterBenchmark("Render/symbol", render);
    for (const int64_t index : measuredSymbols()) {
        reedSolomonStage->Arg(index);
        placementStage->Arg(index);
        symbols->Args({index, 4, 0});
    }
    // The 144 x 144 symbol into an 8000 x 8000 image at module sizes 1 to 40, and the side series
    // at the module size that fills most of the image.
    auto* large = benchmark::RegisterBenchmark("Render/large144", render);
    for (const int64_t moduleSize : {1, 2, 4, 8, 16, 24, 32, 40}) {
        large->Args({DataMatrixSymbolTable::largestSquare, moduleSize, 8000});
    }
    auto* sides = benchmark::RegisterBenchmark("Render/side144", render);
    auto* baseline = benchmark::RegisterBenchmark("MemsetBaseline", memsetBaseline);
    for (const int64_t side : {250, 500, 1000, 2000, 4000, 6000, 8000}) {
        sides->Args({DataMatrixSymbolTable::largestSquare, side / 150 > 0 ? side / 150 : 1, side});
        baseline->Arg(side);
    }
}

const int registered = (registerAll(), 0);

}  // namespace
}  // namespace dmxbench
