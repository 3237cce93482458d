#include "symbol/DataMatrixMatrixBuilder.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <utility>

#include "core/DataMatrixEncoderException.h"
#include "iso16022/DataMatrixSymbolTable.h"
#include "symbol/PlacementTables.h"

namespace dmx {

namespace {

using ModuleBits = std::array<uint8_t, 8>;
// The three rows of the regular shape, each padded to four modules (the padding is written ahead
// into a module that is written later), and to 16 bytes.
using RegularRows = std::array<uint8_t, 16>;

// A codeword's module values, 0 or 1: bitsOf[v][k] is bit 7 - k of v.
constexpr std::array<ModuleBits, 256> bitsOf = [] {
    std::array<ModuleBits, 256> all{};
    for (size_t value = 0; value < all.size(); ++value) {
        for (size_t k = 0; k < 8; ++k) {
            all[value][k] = static_cast<uint8_t>((value >> (7 - k)) & 1);
        }
    }
    return all;
}();

// Bits 7 and 6; 5 to 3; 2 to 0.
constexpr std::array<RegularRows, 256> regularRowsOf = [] {
    constexpr std::array<size_t, 8> place = {0, 1, 4, 5, 6, 8, 9, 10};
    std::array<RegularRows, 256> all{};
    for (size_t value = 0; value < all.size(); ++value) {
        for (size_t k = 0; k < 8; ++k) {
            all[value][place[k]] = bitsOf[value][k];
        }
    }
    return all;
}();

void writeRegular(uint8_t* topLeft, size_t cols, const RegularRows& rows) {
    std::memcpy(topLeft, rows.data(), 4);
    std::memcpy(topLeft + cols, rows.data() + 4, 4);
    std::memcpy(topLeft + 2 * cols, rows.data() + 8, 4);
}

void writeIrregular(uint8_t* modules, const SymbolPlacement::Codeword& codeword, const ModuleBits& bits) {
    for (size_t k = 0; k < bits.size(); ++k) {
        modules[codeword.modules[k]] = bits[k];
    }
}

template <size_t Length>
void copyFixed(uint8_t* modules, const uint8_t* fixedModules, std::span<const uint16_t> pieces) {
    for (const uint16_t at : pieces) {
        std::memcpy(modules + at, fixedModules + at, Length);
    }
}

}  // namespace

void DataMatrixMatrixBuilder::build(const ByteVector& codewords, int32_t symbolIndex,
                                    DataMatrixMatrix& matrix) {
    if (symbolIndex < 0 || symbolIndex >= DataMatrixSymbolTable::symbolCount) {
        throw DataMatrixEncoderException(DataMatrixEncoderException::MATRIX_NOT_SUPPORTED);
    }
    const auto row = static_cast<size_t>(symbolIndex);
    // A short sequence would be read past its end.
    if (codewords.size() < static_cast<size_t>(DataMatrixSymbolTable::totalCodewords[row])) {
        throw std::length_error("codeword sequence shorter than the symbol");
    }

    const SymbolPlacement& placement = PlacementTables::placementOf(symbolIndex);
    const auto cols = static_cast<size_t>(DataMatrixSymbolTable::cols[row]);
    auto modules = std::make_unique_for_overwrite<uint8_t[]>(placement.fixedModules.size());
    // In this order, which the regular codewords' writes ahead rely on.
    for (const SymbolPlacement::Codeword& codeword : placement.regular) {
        writeRegular(modules.get() + codeword.modules[0], cols, regularRowsOf[codewords[codeword.index]]);
    }
    for (const SymbolPlacement::Codeword& codeword : placement.irregular) {
        writeIrregular(modules.get(), codeword, bitsOf[codewords[codeword.index]]);
    }
    copyFixed<8>(modules.get(), placement.fixedModules.data(), placement.fixedEights);
    copyFixed<2>(modules.get(), placement.fixedModules.data(), placement.fixedPairs);

    matrix.modules = std::move(modules);
    matrix.rows = DataMatrixSymbolTable::rows[row];
    matrix.cols = DataMatrixSymbolTable::cols[row];
}

}  // namespace dmx
