#include "symbol/DataMatrixReedSolomon.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "core/DataMatrixEncoderException.h"
#include "core/DataMatrixSymbolTable.h"
#include "core/OnceFlag.h"
#include "symbol/DataMatrixGeneratorPolynomials.h"

namespace dmx {

namespace {

using Generators = DataMatrixGeneratorPolynomials;
using Table = DataMatrixSymbolTable;

constexpr size_t generatorCount = Generators::degrees.size();
constexpr size_t chunk = 16;

// A product row holds the degree's bytes and zeros up to whole 16-byte chunks, so that a division
// step is a fixed number of chunk XORs; the zeros change nothing.
constexpr size_t rowWidthOf(int32_t degree) {
    return (static_cast<size_t>(degree) + chunk - 1) / chunk * chunk;
}
constexpr size_t maxRowWidth = rowWidthOf(Generators::maxDegree);

// Where each generator's 256 product rows begin in productRows.
constexpr std::array<size_t, generatorCount + 1> rowsStart = [] {
    std::array<size_t, generatorCount + 1> start{};
    for (size_t i = 0; i < generatorCount; ++i) {
        start[i + 1] = start[i] + 256 * rowWidthOf(Generators::degrees[i]);
    }
    return start;
}();

// The generator of each symbol size's blocks, as its position in Generators::degrees.
constexpr std::array<uint8_t, Table::symbolCount> generatorOfSymbol = [] {
    std::array<uint8_t, Table::symbolCount> generator{};
    for (size_t i = 0; i < generator.size(); ++i) {
        generator[i] = static_cast<uint8_t>(Generators::positionOf(Table::ecPerBlock[i]));
    }
    return generator;
}();
static_assert(std::none_of(Table::ecPerBlock.begin(), Table::ecPerBlock.end(),
                           [](int32_t degree) { return Generators::positionOf(degree) < 0; }),
              "every block size has its generator");

// Data codewords of the longest block of any size (the first blocks take one more where the data
// does not divide evenly).
constexpr size_t maxBlockData = [] {
    size_t longest = 0;
    for (size_t i = 0; i < Table::symbolCount; ++i) {
        const auto blocks = static_cast<size_t>(Table::blocks[i]);
        longest = std::max(longest, (static_cast<size_t>(Table::dataCodewords[i]) + blocks - 1) / blocks);
    }
    return longest;
}();

// The products f * g[k] of every feedback value f with every coefficient of one generator, one
// row per f, filled at the first use of the generator: static storage instead of constant data
// keeps them out of the library file. A division step is then one row lookup and an XOR of that row.
alignas(chunk) std::array<uint8_t, rowsStart.back()> productRows;
std::array<OnceFlag, generatorCount> productRowsFilled;

uint8_t timesAlpha(uint8_t value) {
    // x^8 reduced by the prime polynomial 301: its low byte 0x2D.
    return static_cast<uint8_t>((value << 1) ^ ((value >> 7) * 0x2D));
}

// Multiplication by f is linear over GF(2), so row f is the XOR of the rows of f's lowest bit and
// of f without it; the rows of the powers of two follow from row 1 (the coefficients) by doubling.
void fillProductRows(size_t generator, uint8_t* rows) {
    const Generators::Polynomial& polynomial = Generators::at(generator);
    const size_t width = rowWidthOf(polynomial.degree);
    std::memcpy(rows + width, polynomial.coefficients.data(), static_cast<size_t>(polynomial.degree));
    for (size_t f = 2; f < 256; ++f) {
        uint8_t* row = rows + f * width;
        const size_t lowestBit = f & (~f + 1);
        if (lowestBit == f) {
            const uint8_t* half = rows + f / 2 * width;
            for (size_t k = 0; k < width; ++k) {
                row[k] = timesAlpha(half[k]);
            }
        } else {
            const uint8_t* a = rows + lowestBit * width;
            const uint8_t* b = rows + (f - lowestBit) * width;
            for (size_t k = 0; k < width; ++k) {
                row[k] = static_cast<uint8_t>(a[k] ^ b[k]);
            }
        }
    }
}

const uint8_t* productRowsOf(size_t generator) {
    uint8_t* rows = productRows.data() + rowsStart[generator];
    productRowsFilled[generator].callOnce([generator, rows] { fillProductRows(generator, rows); });
    return rows;
}

// target[0..16) ^= source[0..16), through copies, which the compilers turn into one vector XOR
// whatever the alignment.
void xorChunk(uint8_t* target, const uint8_t* source) {
    std::array<uint8_t, chunk> a;
    std::array<uint8_t, chunk> b;
    std::memcpy(a.data(), target, chunk);
    std::memcpy(b.data(), source, chunk);
    for (size_t k = 0; k < chunk; ++k) {
        a[k] ^= b[k];
    }
    std::memcpy(target, a.data(), chunk);
}

// Divides one block's data (count codewords, stride apart) by a generator of degree at most
// Width, given by its product rows, and writes the degree remainder codewords, highest coefficient
// first, to ec (stride apart).
template <size_t Width>
void divideBlock(const uint8_t* data, size_t count, size_t stride, const uint8_t* rows, size_t degree,
                 uint8_t* ec) {
    // The remainder after step j lies at scratch[j + 1 .. j + degree]: each step XORs its product
    // row one place further on instead of shifting the remainder down.
    alignas(chunk) std::array<uint8_t, maxBlockData + maxRowWidth + 1> scratch;
    std::memset(scratch.data(), 0, count + Width + 1);
    for (size_t j = 0; j < count; ++j) {
        const uint8_t feedback = data[j * stride] ^ scratch[j];
        const uint8_t* product = rows + size_t{feedback} * Width;
        uint8_t* remainder = scratch.data() + j + 1;
        for (size_t c = 0; c < Width; c += chunk) {
            xorChunk(remainder + c, product + c);
        }
    }
    for (size_t k = 0; k < degree; ++k) {
        ec[k * stride] = scratch[count + k];
    }
}

using DivideBlock = void (*)(const uint8_t*, size_t, size_t, const uint8_t*, size_t, uint8_t*);

constexpr DivideBlock divideBlockOfWidth(size_t width) {
    switch (width / chunk) {
        case 1:
            return divideBlock<chunk>;
        case 2:
            return divideBlock<2 * chunk>;
        case 3:
            return divideBlock<3 * chunk>;
        case 4:
            return divideBlock<4 * chunk>;
        default:
            return divideBlock<5 * chunk>;
    }
}
static_assert(maxRowWidth == 5 * chunk);

}  // namespace

void DataMatrixReedSolomon::addErrorCorrection(ByteVector& codewords, int32_t symbolIndex) {
    if (symbolIndex < 0 || symbolIndex >= Table::symbolCount) {
        // Deliberately the bare code, not the exception: it reaches the host as an internal
        // error, which hosts have always seen for a symbol the compaction could not size.
        throw DataMatrixEncoderException::SYMBOL_SIZE;
    }
    const auto row = static_cast<size_t>(symbolIndex);
    const auto dataCount = static_cast<size_t>(Table::dataCodewords[row]);
    const auto ecCount = static_cast<size_t>(Table::ecCodewords[row]);
    const auto blockCount = static_cast<size_t>(Table::blocks[row]);

    // The error-correction area begins at the data capacity whatever the stream held: a longer
    // stream is cut there and a shorter one completed with zeros, so nothing is written past the
    // end of the stream.
    codewords.resize(dataCount);
    codewords.resize(dataCount + ecCount, 0);

    const size_t generator = generatorOfSymbol[row];
    const uint8_t* rows = productRowsOf(generator);
    const auto degree = static_cast<size_t>(Generators::degrees[generator]);
    const DivideBlock divide = divideBlockOfWidth(rowWidthOf(Generators::degrees[generator]));

    // Codeword i belongs to block i mod blockCount. Where the data does not divide evenly
    // (144 x 144: 1558 in 10 blocks) the first blocks take one codeword more.
    const size_t shortBlockData = dataCount / blockCount;
    const size_t longBlocks = dataCount % blockCount;
    uint8_t* stream = codewords.data();
    for (size_t block = 0; block < blockCount; ++block) {
        const size_t blockData = shortBlockData + (block < longBlocks ? 1 : 0);
        divide(stream + block, blockData, blockCount, rows, degree, stream + dataCount + block);
    }
}

}  // namespace dmx
