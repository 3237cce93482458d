// Reed-Solomon error correction over GF(256): field arithmetic, generator polynomials, and the
// interleaved error-correction codewords of every symbol size, checked against the defining
// property of the code (every block, data then error correction, vanishes at a^1 .. a^n) and
// against a plain long division.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include "core/DataMatrixEncoderException.h"
#include "iso16022/DataMatrixSymbolTable.h"
#include "symbol/DataMatrixGaloisField.h"
#include "symbol/DataMatrixGeneratorPolynomials.h"
#include "symbol/DataMatrixReedSolomon.h"

namespace {

using dmx::ByteVector;
using dmx::DataMatrixEncoderException;
using dmx::DataMatrixGaloisField;
using dmx::DataMatrixGeneratorPolynomials;
using dmx::DataMatrixReedSolomon;
using dmx::DataMatrixSymbolTable;

// Shift-and-add multiplication modulo x^8 + x^5 + x^3 + x^2 + 1, independent of any table.
uint32_t referenceMultiply(uint32_t a, uint32_t b) {
    uint32_t product = 0;
    while (b != 0) {
        if ((b & 1) != 0) {
            product ^= a;
        }
        b >>= 1;
        a <<= 1;
        if ((a & 0x100) != 0) {
            a ^= 301;
        }
    }
    return product;
}

uint32_t alphaPower(int32_t exponent) {
    uint32_t value = 1;
    for (int32_t i = 0; i < exponent; ++i) {
        value = referenceMultiply(value, 2);
    }
    return value;
}

// Value at x of the polynomial whose coefficients run from the highest power down.
uint32_t evaluate(const std::vector<uint32_t>& coefficients, uint32_t x) {
    uint32_t value = 0;
    for (const uint32_t c : coefficients) {
        value = referenceMultiply(value, x) ^ c;
    }
    return value;
}

size_t column(const DataMatrixSymbolTable::Column& values, int32_t index) {
    return static_cast<size_t>(values[static_cast<size_t>(index)]);
}

// Block b of a complete stream as ISO/IEC 16022 interleaves it: data codewords at b, b + B, ...
// below the data capacity, then its error-correction codewords at D + b, D + b + B, ...
std::vector<uint32_t> blockOf(const ByteVector& stream, int32_t index, size_t block) {
    const size_t data = column(DataMatrixSymbolTable::dataCodewords, index);
    const size_t blocks = column(DataMatrixSymbolTable::blocks, index);
    std::vector<uint32_t> codewords;
    for (size_t i = block; i < data; i += blocks) {
        codewords.push_back(stream[i]);
    }
    for (size_t i = data + block; i < stream.size(); i += blocks) {
        codewords.push_back(stream[i]);
    }
    return codewords;
}

ByteVector randomData(int32_t index, uint32_t seed) {
    std::mt19937 random(seed);
    ByteVector data(column(DataMatrixSymbolTable::dataCodewords, index));
    for (uint8_t& codeword : data) {
        codeword = static_cast<uint8_t>(random());
    }
    return data;
}

// The generator polynomial of that degree, nullptr when there is none.
const DataMatrixGeneratorPolynomials::Polynomial* generatorOf(int32_t degree) {
    const int32_t position = DataMatrixGeneratorPolynomials::positionOf(degree);
    return position < 0 ? nullptr : &DataMatrixGeneratorPolynomials::at(static_cast<size_t>(position));
}

std::span<const uint8_t> coefficientsOf(const DataMatrixGeneratorPolynomials::Polynomial& polynomial) {
    return {polynomial.coefficients.data(), static_cast<size_t>(polynomial.degree)};
}

// The remainder of data(x) x^n divided by the generator, highest coefficient first, by schoolbook
// long division.
std::vector<uint32_t> remainderOf(const std::vector<uint32_t>& data, int32_t degree) {
    const auto* generator = generatorOf(degree);
    const auto coefficients = coefficientsOf(*generator);
    std::vector<uint32_t> dividend = data;
    dividend.resize(data.size() + static_cast<size_t>(degree), 0);
    for (size_t i = 0; i < data.size(); ++i) {
        const uint32_t factor = dividend[i];
        for (size_t k = 0; k < coefficients.size(); ++k) {
            dividend[i + 1 + k] ^= referenceMultiply(factor, coefficients[k]);
        }
    }
    return {dividend.end() - degree, dividend.end()};
}

ByteVector withErrorCorrection(ByteVector codewords, int32_t index) {
    DataMatrixReedSolomon().addErrorCorrection(codewords, index);
    return codewords;
}

// The field the generator polynomials are derived from.
TEST(ReedSolomonField, MultiplyMatchesShiftAndAddForEveryPair) {
    constexpr DataMatrixGaloisField field;
    static_assert(field.multiply(2, 128) == 45);  // x^8 reduced by 301
    for (uint32_t a = 0; a < 256; ++a) {
        EXPECT_EQ(field.multiply(a, 0), 0u);
        EXPECT_EQ(field.multiply(0, a), 0u);
        EXPECT_EQ(field.multiply(1, a), a);
        for (uint32_t b = 0; b < 256; ++b) {
            ASSERT_EQ(field.multiply(a, b), referenceMultiply(a, b)) << a << " * " << b;
        }
    }
}

TEST(ReedSolomonGenerators, AreTheProductsOfTheirRootFactors) {
    const DataMatrixGeneratorPolynomials::Polynomial* five = generatorOf(5);
    ASSERT_NE(five, nullptr);
    const auto fiveCoefficients = coefficientsOf(*five);
    EXPECT_EQ(std::vector<uint8_t>(fiveCoefficients.begin(), fiveCoefficients.end()),
              (std::vector<uint8_t>{62, 111, 15, 48, 228}));

    for (const int32_t degree : DataMatrixGeneratorPolynomials::degrees) {
        const auto* polynomial = generatorOf(degree);
        ASSERT_NE(polynomial, nullptr) << degree;
        ASSERT_EQ(polynomial->degree, degree);
        const auto stored = coefficientsOf(*polynomial);
        std::vector<uint32_t> monic = {1};
        monic.insert(monic.end(), stored.begin(), stored.end());
        // A monic polynomial of degree n with the n distinct roots a^1 .. a^n is their product.
        for (int32_t i = 1; i <= degree; ++i) {
            EXPECT_EQ(evaluate(monic, alphaPower(i)), 0u) << "degree " << degree << " root a^" << i;
        }
    }
    for (const int32_t degree : {-1, 0, 4, 6, 13, 67, 69}) {
        EXPECT_EQ(generatorOf(degree), nullptr) << degree;
    }
    // Every block size of the symbol table has its polynomial.
    for (int32_t index = 0; index < DataMatrixSymbolTable::symbolCount; ++index) {
        EXPECT_NE(generatorOf(DataMatrixSymbolTable::ecPerBlock[static_cast<size_t>(index)]), nullptr)
            << index;
    }
}

TEST(ReedSolomon, WorkedExampleOfTheSmallestSymbol) {
    EXPECT_EQ(withErrorCorrection({142, 164, 186}, 0), (ByteVector{142, 164, 186, 114, 25, 5, 88, 102}));
}

TEST(ReedSolomon, EveryBlockOfEverySymbolIsACodewordOfItsGenerator) {
    // Rectangles included: error correction accepts every row of the table.
    for (int32_t index = 0; index < DataMatrixSymbolTable::symbolCount; ++index) {
        const ByteVector data = randomData(index, static_cast<uint32_t>(index) + 1);
        const ByteVector stream = withErrorCorrection(data, index);
        ASSERT_EQ(stream.size(), column(DataMatrixSymbolTable::totalCodewords, index)) << index;
        EXPECT_TRUE(std::equal(data.begin(), data.end(), stream.begin())) << index;

        const size_t blocks = column(DataMatrixSymbolTable::blocks, index);
        const auto degree = DataMatrixSymbolTable::ecPerBlock[static_cast<size_t>(index)];
        for (size_t block = 0; block < blocks; ++block) {
            const std::vector<uint32_t> codeword = blockOf(stream, index, block);
            for (int32_t i = 1; i <= degree; ++i) {
                ASSERT_EQ(evaluate(codeword, alphaPower(i)), 0u)
                    << "index " << index << " block " << block << " root a^" << i;
            }
            const auto dataEnd = codeword.end() - degree;
            EXPECT_EQ(std::vector<uint32_t>(dataEnd, codeword.end()),
                      remainderOf(std::vector<uint32_t>(codeword.begin(), dataEnd), degree))
                << "index " << index << " block " << block;
        }
    }
}

TEST(ReedSolomon, AllZeroDataGivesAllZeroErrorCorrection) {
    for (int32_t index = 0; index < DataMatrixSymbolTable::symbolCount; ++index) {
        const ByteVector zeros(column(DataMatrixSymbolTable::dataCodewords, index), 0);
        EXPECT_EQ(withErrorCorrection(zeros, index),
                  ByteVector(column(DataMatrixSymbolTable::totalCodewords, index), 0))
            << index;
    }
}

// A change of one data codeword changes only error-correction codewords of that codeword's block.
TEST(ReedSolomon, InterleavingPutsEachCodewordInBlockPositionModuloBlocks) {
    struct Case {
        int32_t index;
        size_t dataPosition;
        size_t block;
    };
    const Case cases[] = {
        {14, 0, 0},    {14, 1, 1},    {14, 202, 0},  {14, 203, 1},  // 52 x 52: even and odd positions
        {23, 1549, 9}, {23, 1550, 0}, {23, 1557, 7},                // 144 x 144: the long blocks 0 to 7
        {16, 367, 3},  {22, 1303, 7}, {20, 815, 5},
    };
    for (const Case& c : cases) {
        const ByteVector data = randomData(c.index, 99);
        ByteVector changed = data;
        changed[c.dataPosition] ^= 0x5A;
        const ByteVector before = withErrorCorrection(data, c.index);
        const ByteVector after = withErrorCorrection(changed, c.index);

        const size_t dataCount = column(DataMatrixSymbolTable::dataCodewords, c.index);
        const size_t blocks = column(DataMatrixSymbolTable::blocks, c.index);
        std::vector<size_t> changedPositions;
        for (size_t i = dataCount; i < before.size(); ++i) {
            if (before[i] != after[i]) {
                changedPositions.push_back(i);
            }
        }
        ASSERT_FALSE(changedPositions.empty()) << c.index << " at " << c.dataPosition;
        for (const size_t position : changedPositions) {
            EXPECT_EQ((position - dataCount) % blocks, c.block) << c.index << " at " << c.dataPosition;
        }
    }
}

TEST(ReedSolomon, ErrorCorrectionAreaPositionsOfTwoBlockAndLargestSymbols) {
    // 52 x 52: block 0's error correction at 204, 206, ... 286, block 1's at 205, ... 287.
    const ByteVector stream = withErrorCorrection(randomData(14, 7), 14);
    ASSERT_EQ(stream.size(), 288u);
    std::vector<uint32_t> block0;
    std::vector<uint32_t> block1;
    for (size_t i = 0; i < 204; i += 2) {
        block0.push_back(stream[i]);
        block1.push_back(stream[i + 1]);
    }
    for (size_t i = 204; i < 288; i += 2) {
        block0.push_back(stream[i]);
        block1.push_back(stream[i + 1]);
    }
    for (int32_t i = 1; i <= 42; ++i) {
        EXPECT_EQ(evaluate(block0, alphaPower(i)), 0u);
        EXPECT_EQ(evaluate(block1, alphaPower(i)), 0u);
    }

    // 144 x 144: 8 blocks of 156 data codewords, 2 of 155, 62 error-correction codewords each.
    const ByteVector largest = withErrorCorrection(randomData(23, 8), 23);
    ASSERT_EQ(largest.size(), 2178u);
    for (size_t block = 0; block < 10; ++block) {
        const std::vector<uint32_t> codeword = blockOf(largest, 23, block);
        EXPECT_EQ(codeword.size(), (block < 8 ? 156u : 155u) + 62u) << block;
    }
}

TEST(ReedSolomon, StreamOfTheWrongLengthIsCutOrCompletedAtTheCapacity) {
    for (const int32_t index : {0, 9, 23}) {
        const ByteVector data = randomData(index, 3);
        const ByteVector expected = withErrorCorrection(data, index);

        ByteVector longer = data;
        longer.insert(longer.end(), {1, 2, 3, 4, 5, 6, 7});
        EXPECT_EQ(withErrorCorrection(longer, index), expected) << index;

        ByteVector shorter(data.begin(), data.end() - 2);
        ByteVector zeroCompleted = shorter;
        zeroCompleted.insert(zeroCompleted.end(), {0, 0});
        EXPECT_EQ(withErrorCorrection(shorter, index), withErrorCorrection(zeroCompleted, index)) << index;

        EXPECT_EQ(withErrorCorrection({}, index).size(),
                  column(DataMatrixSymbolTable::totalCodewords, index));
    }
}

TEST(ReedSolomon, IndexOutsideTheTableThrowsTheBareSymbolSizeCode) {
    for (const int32_t index : {-1, DataMatrixSymbolTable::symbolCount, INT32_MIN, INT32_MAX}) {
        ByteVector stream = {1, 2, 3};
        try {
            DataMatrixReedSolomon().addErrorCorrection(stream, index);
            ADD_FAILURE() << index << " accepted";
        } catch (const DataMatrixEncoderException::errorCode& code) {
            EXPECT_EQ(code, DataMatrixEncoderException::SYMBOL_SIZE) << index;
        }
        EXPECT_EQ(stream, (ByteVector{1, 2, 3})) << index;
    }
}

}  // namespace
