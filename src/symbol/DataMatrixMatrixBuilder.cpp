#include "symbol/DataMatrixMatrixBuilder.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <span>
#include <stdexcept>
#include <utility>

#include "core/DataMatrixEncoderException.h"
#include "core/DataMatrixSymbolTable.h"
#include "symbol/PlacementTables.h"

namespace dmx {

namespace {

// The codewords are spread into one byte per bit, 0 or 1, behind a light and a dark byte, so that
// every module is one lookup at its entry's bit index and one store.
constexpr size_t fixedSlots = PlacementEntry::fixedSlots;
static_assert(PlacementEntry(PlacementEntry::fixedLight, 0).bitIndex() == 0);
static_assert(PlacementEntry(PlacementEntry::fixedDark, 0).bitIndex() == 8);

constexpr size_t maxTotalCodewords = static_cast<size_t>(*std::max_element(
    DataMatrixSymbolTable::totalCodewords.begin(), DataMatrixSymbolTable::totalCodewords.end()));

using SpreadByte = std::array<uint8_t, 8>;

// spread[v][k]: bit k of the byte v.
constexpr std::array<SpreadByte, 256> spread = [] {
    std::array<SpreadByte, 256> bits{};
    for (size_t value = 0; value < bits.size(); ++value) {
        for (size_t k = 0; k < 8; ++k) {
            bits[value][k] = static_cast<uint8_t>((value >> k) & 1);
        }
    }
    return bits;
}();

}  // namespace

void DataMatrixMatrixBuilder::build(const ByteVector& codewords, int32_t symbolIndex,
                                    DataMatrixMatrix& matrix) {
    const std::span<const PlacementEntry> table = PlacementTables::tableFor(symbolIndex);
    if (table.empty()) {
        throw DataMatrixEncoderException(DataMatrixEncoderException::MATRIX_NOT_SUPPORTED);
    }
    const auto row = static_cast<size_t>(symbolIndex);
    const auto total = static_cast<size_t>(DataMatrixSymbolTable::totalCodewords[row]);
    // A short sequence would be read past its end.
    if (codewords.size() < total) {
        throw std::length_error("codeword sequence shorter than the symbol");
    }

    std::array<uint8_t, 8 * (fixedSlots + maxTotalCodewords)> bits;
    const auto spreadInto = [&bits](size_t slot, uint8_t value) {
        std::memcpy(bits.data() + 8 * slot, spread[value].data(), 8);
    };
    spreadInto(0, 0x00);
    spreadInto(1, 0xFF);
    for (size_t k = 0; k < total; ++k) {
        spreadInto(fixedSlots + k, codewords[k]);
    }

    auto modules = std::make_unique_for_overwrite<uint8_t[]>(table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        modules[i] = bits[table[i].bitIndex()];
    }

    matrix.modules = std::move(modules);
    matrix.rows = DataMatrixSymbolTable::rows[row];
    matrix.cols = DataMatrixSymbolTable::cols[row];
}

}  // namespace dmx
