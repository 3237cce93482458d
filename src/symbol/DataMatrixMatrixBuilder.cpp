#include "symbol/DataMatrixMatrixBuilder.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <stdexcept>
#include <utility>

#include "plugin/DataMatrixEncoderException.h"
#include "symbol/DataMatrixSymbolTable.h"
#include "symbol/PlacementTables.h"

namespace dmx {

namespace {

// A fixed module reads its value from a constant byte in front of the codewords: light from 0x00,
// dark from 0xFF. Every module is then one lookup, one shift and one store.
constexpr size_t fixedSlots = PlacementEntry::fixedSlots;
static_assert(PlacementEntry(PlacementEntry::fixedLight, 0).slot() == 0);
static_assert(PlacementEntry(PlacementEntry::fixedDark, 0).slot() == 1);

constexpr size_t maxTotalCodewords = static_cast<size_t>(*std::max_element(
    DataMatrixSymbolTable::totalCodewords.begin(), DataMatrixSymbolTable::totalCodewords.end()));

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

    std::array<uint8_t, fixedSlots + maxTotalCodewords> values;
    values[0] = 0x00;
    values[1] = 0xFF;
    std::copy_n(codewords.begin(), total, values.begin() + fixedSlots);

    auto modules = std::make_unique_for_overwrite<uint8_t[]>(table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        const PlacementEntry entry = table[i];
        modules[i] = static_cast<uint8_t>((values[entry.slot()] >> entry.bit()) & 1);
    }

    matrix.modules = std::move(modules);
    matrix.rows = DataMatrixSymbolTable::rows[row];
    matrix.cols = DataMatrixSymbolTable::cols[row];
}

}  // namespace dmx
