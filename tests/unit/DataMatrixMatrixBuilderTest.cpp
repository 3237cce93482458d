// Module placement into the matrix: the worked example, the fixed modules, refusals and rebuilding.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/DataMatrixEncoderException.h"
#include "iso16022/DataMatrixSymbolTable.h"
#include "iso16022/PlacementRule.h"
#include "symbol/DataMatrixMatrixBuilder.h"

namespace {

using dmx::ByteVector;
using dmx::DataMatrixEncoderException;
using dmx::DataMatrixMatrix;
using dmx::DataMatrixMatrixBuilder;
using dmx::DataMatrixSymbolTable;
using dmx::PlacementEntry;

size_t totalOf(int32_t index) {
    return static_cast<size_t>(DataMatrixSymbolTable::totalCodewords[static_cast<size_t>(index)]);
}

std::vector<std::string> rowsOf(const DataMatrixMatrix& matrix) {
    std::vector<std::string> rows;
    for (int32_t r = 0; r < matrix.rows; ++r) {
        std::string row;
        for (int32_t c = 0; c < matrix.cols; ++c) {
            row += matrix.modules[static_cast<size_t>(r * matrix.cols + c)] != 0 ? '1' : '0';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(MatrixBuilder, WorkedExampleOfTheSmallestSymbol) {
    DataMatrixMatrix matrix;
    DataMatrixMatrixBuilder().build({142, 164, 186, 114, 25, 5, 88, 102}, 0, matrix);
    ASSERT_EQ(matrix.rows, 10);
    ASSERT_EQ(matrix.cols, 10);
    EXPECT_EQ(rowsOf(matrix), (std::vector<std::string>{
                                  "1010101010", "1100101101", "1100000100", "1100011101", "1100001000",
                                  "1000001111", "1110110000", "1111011001", "1001110100", "1111111111"}));
    for (int32_t i = 0; i < 100; ++i) {
        EXPECT_LE(matrix.modules[static_cast<size_t>(i)], 1) << i;
    }
}

std::vector<PlacementEntry> tableOf(int32_t index) {
    return dmx::PlacementRule::tableFor(DataMatrixSymbolTable::rows[static_cast<size_t>(index)],
                                        DataMatrixSymbolTable::cols[static_cast<size_t>(index)]);
}

// With all codewords 0x00 only the fixed dark modules are dark; with all 0xFF only the fixed light
// ones stay light. With one codeword set, exactly its eight modules join them; with random
// codewords every module shows its codeword's bit.
TEST(MatrixBuilder, EveryModuleShowsItsTableEntry) {
    std::mt19937 random(17);
    for (int32_t index = 0; index < DataMatrixSymbolTable::symbolCount; ++index) {
        const std::vector<PlacementEntry> table = tableOf(index);
        const size_t probe = totalOf(index) / 2;
        ByteVector oneSet(totalOf(index), 0);
        oneSet[probe] = 0xA5;  // bits 7, 5, 2, 0
        struct Case {
            ByteVector codewords;
            bool (*dark)(const PlacementEntry&, size_t);
        };
        const Case cases[] = {
            {ByteVector(totalOf(index), 0x00),
             [](const PlacementEntry& e, size_t) { return e.codeword() == PlacementEntry::fixedDark; }},
            {ByteVector(totalOf(index), 0xFF),
             [](const PlacementEntry& e, size_t) { return e.codeword() != PlacementEntry::fixedLight; }},
            {oneSet,
             [](const PlacementEntry& e, size_t p) {
                 return e.codeword() == PlacementEntry::fixedDark ||
                        (e.codeword() == static_cast<int32_t>(p) && ((0xA5 >> e.bit()) & 1) != 0);
             }},
        };
        for (const Case& c : cases) {
            DataMatrixMatrix matrix;
            DataMatrixMatrixBuilder().build(c.codewords, index, matrix);
            ASSERT_EQ(static_cast<size_t>(matrix.rows * matrix.cols), table.size()) << index;
            for (size_t i = 0; i < table.size(); ++i) {
                ASSERT_EQ(matrix.modules[i], c.dark(table[i], probe) ? 1 : 0) << index << " module " << i;
            }
        }
        ByteVector codewords(totalOf(index));
        for (uint8_t& codeword : codewords) {
            codeword = static_cast<uint8_t>(random());
        }
        DataMatrixMatrix matrix;
        DataMatrixMatrixBuilder().build(codewords, index, matrix);
        for (size_t i = 0; i < table.size(); ++i) {
            const PlacementEntry& e = table[i];
            const bool dark = e.codeword() >= 0
                                  ? ((codewords[static_cast<size_t>(e.codeword())] >> e.bit()) & 1) != 0
                                  : e.codeword() == PlacementEntry::fixedDark;
            ASSERT_EQ(matrix.modules[i], dark ? 1 : 0) << index << " module " << i;
        }
    }
}

TEST(MatrixBuilder, IndexWithoutTableLeavesTheMatrixUntouched) {
    DataMatrixMatrix matrix;
    DataMatrixMatrixBuilder().build({142, 164, 186, 114, 25, 5, 88, 102}, 0, matrix);
    const uint8_t* modules = matrix.modules.get();
    const std::vector<std::string> before = rowsOf(matrix);
    const ByteVector plenty(2178, 0x55);
    for (const int32_t index : {-1, DataMatrixSymbolTable::symbolCount, INT32_MIN, INT32_MAX}) {
        try {
            DataMatrixMatrixBuilder().build(plenty, index, matrix);
            ADD_FAILURE() << index << " accepted";
        } catch (const DataMatrixEncoderException& e) {
            EXPECT_EQ(e.getErrorCode(), DataMatrixEncoderException::MATRIX_NOT_SUPPORTED) << index;
        }
        EXPECT_EQ(matrix.modules.get(), modules) << index;
        EXPECT_EQ(rowsOf(matrix), before) << index;
    }
}

TEST(MatrixBuilder, ShortCodewordSequenceIsRefusedNotOverread) {
    for (const int32_t index : {0, 12, 23, 24, 47}) {
        DataMatrixMatrix matrix;
        const ByteVector shortByOne(totalOf(index) - 1, 0xFF);
        EXPECT_THROW(DataMatrixMatrixBuilder().build(shortByOne, index, matrix), std::length_error) << index;
        EXPECT_EQ(matrix.rows, 0);
        EXPECT_EQ(matrix.modules, nullptr);
    }
    // Codewords beyond the symbol's total are not used.
    DataMatrixMatrix exact;
    DataMatrixMatrix longer;
    DataMatrixMatrixBuilder().build({142, 164, 186, 114, 25, 5, 88, 102}, 0, exact);
    DataMatrixMatrixBuilder().build({142, 164, 186, 114, 25, 5, 88, 102, 0xFF, 0xFF}, 0, longer);
    EXPECT_EQ(rowsOf(longer), rowsOf(exact));
}

TEST(MatrixBuilder, RebuildingReplacesTheWholeMatrix) {
    const ByteVector largest(totalOf(23), 0xFF);
    const ByteVector smallest = {142, 164, 186, 114, 25, 5, 88, 102};
    DataMatrixMatrix fresh;
    DataMatrixMatrixBuilder().build(smallest, 0, fresh);

    DataMatrixMatrix reused;
    DataMatrixMatrixBuilder builder;
    builder.build(largest, 23, reused);
    EXPECT_EQ(reused.rows, 144);
    builder.build(smallest, 0, reused);
    EXPECT_EQ(reused.rows, 10);
    EXPECT_EQ(reused.cols, 10);
    EXPECT_EQ(rowsOf(reused), rowsOf(fresh));
    builder.build(largest, 23, reused);
    EXPECT_EQ(reused.cols, 144);
    // A rectangle after a square: both dimensions follow the new symbol.
    builder.build(largest, 47, reused);
    EXPECT_EQ(reused.rows, 26);
    EXPECT_EQ(reused.cols, 64);
    builder.build(smallest, 0, reused);
    EXPECT_EQ(rowsOf(reused), rowsOf(fresh));
}

}  // namespace
