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

// A fixed module reads its value from a constant codeword in front of the real ones: light
// (-2) from 0x00, dark (-1) from 0xFF. Every module is then one lookup, one shift and one store.
constexpr size_t fixedSlots = 2;
static_assert(PlacementEntry::fixedLight + static_cast<int>(fixedSlots) == 0);
static_assert(PlacementEntry::fixedDark + static_cast<int>(fixedSlots) == 1);

constexpr size_t maxTotalCodewords = static_cast<size_t>(
    *std::max_element(DataMatrixSymbolTable::totalCodewords.begin(),
                      DataMatrixSymbolTable::totalCodewords.begin() + DataMatrixSymbolTable::squareCount));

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
    // Indexed by the entry's codeword as it stands, the fixed ones reaching the slots before it.
    const uint8_t* const byCodeword = values.data() + fixedSlots;
    for (size_t i = 0; i < table.size(); ++i) {
        const PlacementEntry entry = table[i];
        modules[i] = static_cast<uint8_t>((byCodeword[entry.codeword] >> entry.bit) & 1);
    }

    matrix.modules = std::move(modules);
    matrix.rows = DataMatrixSymbolTable::rows[row];
    matrix.cols = DataMatrixSymbolTable::cols[row];
}

}  // namespace dmx
