#include "symbol/DataMatrixReedSolomon.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <memory>

#include "core/DataMatrixEncoderException.h"
#include "core/OnceFlag.h"
#include "iso16022/DataMatrixSymbolTable.h"
#include "symbol/DataMatrixGeneratorPolynomials.h"
#include "symbol/FirstUseArena.h"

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

// Whole chunks, which the arena does not round.
constexpr size_t productRowsCapacity = [] {
    size_t total = 0;
    for (const int32_t degree : Generators::degrees) {
        total += 256 * rowWidthOf(degree);
    }
    return total;
}();
static_assert(chunk % firstUseAlignment == 0);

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
// keeps them out of the library file, and beside the flags the first ones lie in few pages. A
// division step is then one row lookup and an XOR of that row.
struct ProductRows {
    std::array<OnceFlag, generatorCount> filled;
    std::array<const uint8_t*, generatorCount> rows;
    FirstUseArena<productRowsCapacity> arena;
};
ProductRows productRows;

// Eight field elements times alpha at once: each byte shifted up, x^8 reduced by the prime
// polynomial 301 (its low byte 0x2D) where the top bit was set.
uint64_t timesAlpha(uint64_t eight) {
    constexpr uint64_t low7 = 0x7F7F7F7F7F7F7F7F;
    return ((eight & low7) << 1) ^ (((eight >> 7) & 0x0101010101010101) * 0x2D);
}

// Multiplication by f is linear over GF(2): f * g = 2^b * g + r * g for f = 2^b + r, r < 2^b. Row 1
// holds the coefficients, row 2^b is row 2^(b-1) doubled, and rows 2^b + 1 to 2^(b+1) - 1 are row
// 2^b XORed with rows 1 to 2^b - 1, one sweep over those rows for each eight bytes of row 2^b.
void fillProductRows(size_t generator, uint8_t* rows) {
    const Generators::Polynomial& polynomial = Generators::at(generator);
    const size_t width = rowWidthOf(polynomial.degree);
    // Row 0 and the padding are zero.
    std::memset(rows, 0, 2 * width);
    std::memcpy(rows + width, polynomial.coefficients.data(), static_cast<size_t>(polynomial.degree));
    for (size_t power = 2; power < 256; power *= 2) {
        uint8_t* base = rows + power * width;
        for (size_t k = 0; k < width; k += 8) {
            uint64_t half = 0;
            std::memcpy(&half, base - power / 2 * width + k, 8);
            const uint64_t doubled = timesAlpha(half);
            std::memcpy(base + k, &doubled, 8);
            for (size_t at = width + k; at < power * width; at += width) {
                uint64_t lower = 0;
                std::memcpy(&lower, rows + at, 8);
                const uint64_t sum = lower ^ doubled;
                std::memcpy(base + at, &sum, 8);
            }
        }
    }
}

const uint8_t* productRowsOf(size_t generator) {
    productRows.filled[generator].callOnce([generator] {
        uint8_t* rows = productRows.arena.take<uint8_t>(256 * rowWidthOf(Generators::degrees[generator]));
        fillProductRows(generator, rows);
        productRows.rows[generator] = rows;
    });
    return productRows.rows[generator];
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

constexpr size_t maxBlocks = [] {
    int32_t most = 0;
    for (const int32_t blocks : Table::blocks) {
        most = std::max(most, blocks);
    }
    return static_cast<size_t>(most);
}();

// The remainders of all the blocks of a symbol, one after the other, each at the end of the
// sliding area its division used (below).
constexpr size_t scratchPerBlock = maxBlockData + maxRowWidth + 1;
using Scratch = std::array<uint8_t, maxBlocks * scratchPerBlock>;

static_assert(std::all_of(Table::blocks.begin(), Table::blocks.end(),
                          [](int32_t blocks) { return blocks == 1 || blocks % 2 == 0; }),
              "symbols of several blocks have an even number of them");

// One division step of one block: the remainder after step j lies at remainder[j + 1 .. j + degree],
// so that each step XORs its product row one place further on instead of shifting the remainder
// down.
template <size_t Width>
void divideStep(uint8_t* remainder, size_t j, uint8_t codeword, const uint8_t* rows) {
    const uint8_t feedback = codeword ^ remainder[j];
    // Rows start at multiples of chunk, which lets the XOR read the row straight from memory.
    const uint8_t* product = std::assume_aligned<chunk>(rows + size_t{feedback} * Width);
    for (size_t c = 0; c < Width; c += chunk) {
        xorChunk(remainder + j + 1 + c, product + c);
    }
}

// Divides the data of a symbol of several blocks (codeword i belongs to block i mod blockCount, an
// even number) by a generator of degree at most Width, given by its product rows, and leaves block
// b's remainder, highest coefficient first, at scratch[b * scratchPerBlock + blockData(b)]. The
// blocks are divided in lockstep, one step of each in turn: a step reads what the step before it
// in the same block stored, and the other blocks' steps in between give those stores time to
// complete instead of stalling on them.
template <size_t Width>
void divideBlocks(const uint8_t* data, size_t blockCount, size_t shortBlockData, size_t longBlocks,
                  const uint8_t* rows, uint8_t* scratch) {
    for (size_t b = 0; b < blockCount; ++b) {
        std::memset(scratch + b * scratchPerBlock, 0, shortBlockData + Width + 2);
    }
    // Two blocks a turn: every symbol of several blocks has an even number.
    for (size_t j = 0; j < shortBlockData; ++j, data += blockCount) {
        uint8_t* remainder = scratch;
        for (size_t b = 0; b < blockCount; b += 2, remainder += 2 * scratchPerBlock) {
            divideStep<Width>(remainder, j, data[b], rows);
            divideStep<Width>(remainder + scratchPerBlock, j, data[b + 1], rows);
        }
    }
    // The long blocks' last codewords.
    for (size_t b = 0; b < longBlocks; ++b) {
        divideStep<Width>(scratch + b * scratchPerBlock, shortBlockData, data[b], rows);
    }
}

uint64_t loadLittleEndian(const uint8_t* bytes) {
    uint64_t word = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&word, bytes, sizeof word);
    } else {
        for (size_t i = 0; i < sizeof word; ++i) {
            word |= uint64_t{bytes[i]} << (8 * i);
        }
    }
    return word;
}

void storeLittleEndian(uint8_t* bytes, uint64_t word) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(bytes, &word, sizeof word);
    } else {
        for (size_t i = 0; i < sizeof word; ++i) {
            bytes[i] = static_cast<uint8_t>(word >> (8 * i));
        }
    }
}

// Runs step on each of count codewords, two a turn, for fewer loop instructions.
template <typename Step>
void stepThrough(const uint8_t* data, size_t count, const Step& step) {
    size_t j = 0;
    for (; j + 2 <= count; j += 2) {
        step(data[j]);
        step(data[j + 1]);
    }
    if (j < count) {
        step(data[j]);
    }
}

// A symbol of one block: its remainder kept in registers (at most 80 bytes: five SSE2 registers),
// coefficient k in byte k of the Width bytes (the lowest first), so that no step reads what a step
// before it stored. A step shifts the remainder down one coefficient and XORs the product row in
// whole registers: in SSE2 vectors where the processor has them, else in 64-bit words; a remainder
// of one chunk always in words (divideOneChunk, below).
#if defined(__SSE2__)
template <size_t Width>
void divideOneBlock(const uint8_t* data, size_t count, const uint8_t* rows, uint8_t* scratch) {
    constexpr size_t vectors = Width / chunk;
    // A plain array: std::array would drop the vector type's alignment attribute.
    __m128i remainder[vectors];
    for (__m128i& part : remainder) {
        part = _mm_setzero_si128();
    }
    const auto step = [rows, &remainder](uint8_t codeword) {
        const auto feedback = static_cast<uint8_t>(codeword ^ _mm_cvtsi128_si32(remainder[0]));
        const auto* product = reinterpret_cast<const __m128i*>(rows + size_t{feedback} * Width);
        for (size_t i = 0; i + 1 < vectors; ++i) {
            const __m128i shifted =
                _mm_or_si128(_mm_srli_si128(remainder[i], 1), _mm_slli_si128(remainder[i + 1], 15));
            remainder[i] = _mm_xor_si128(shifted, _mm_load_si128(product + i));
        }
        remainder[vectors - 1] =
            _mm_xor_si128(_mm_srli_si128(remainder[vectors - 1], 1), _mm_load_si128(product + vectors - 1));
    };
    stepThrough(data, count, step);
    for (size_t i = 0; i < vectors; ++i) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(scratch + count + chunk * i), remainder[i]);
    }
}
#else
template <size_t Width>
void divideOneBlock(const uint8_t* data, size_t count, const uint8_t* rows, uint8_t* scratch) {
    constexpr size_t words = Width / 8;
    std::array<uint64_t, words> remainder{};
    const auto step = [rows, &remainder](uint8_t codeword) {
        const auto feedback = static_cast<uint8_t>(codeword ^ remainder[0]);
        const uint8_t* product = rows + size_t{feedback} * Width;
        for (size_t i = 0; i + 1 < words; ++i) {
            remainder[i] =
                ((remainder[i] >> 8) | (remainder[i + 1] << 56)) ^ loadLittleEndian(product + 8 * i);
        }
        remainder[words - 1] = (remainder[words - 1] >> 8) ^ loadLittleEndian(product + Width - 8);
    };
    stepThrough(data, count, step);
    for (size_t i = 0; i < words; ++i) {
        storeLittleEndian(scratch + count + 8 * i, remainder[i]);
    }
}
#endif

// A remainder of one chunk in two 64-bit words, coefficients 0 to 7 and 8 to 15, with the coming
// codewords added in ahead, eight at a time: codeword j + k goes into coefficient k before step j,
// and reaches coefficient 0 at step j + k as the remainder shifts down (the product rows leave the
// coefficients past the generator's degree alone). A step's feedback is then the lowest byte of a
// general register as it stands, where a single vector's had to be moved out of the vector and
// combined with the codeword first, a longer wait on every step. Deliberately so although the
// vector version wins the stage benchmark alone (16 x 16: 22 against 30 ns), where one division
// overlaps the next: in a whole encode the placement waits for the remainder, and class (a) took
// 241 to 245 ns this way against 253 to 262 (interleaved runs).
void divideOneChunk(const uint8_t* data, size_t count, const uint8_t* rows, uint8_t* scratch) {
    uint64_t low = 0;
    uint64_t high = 0;
    const auto step = [rows, &low, &high] {
        const uint8_t* product = rows + size_t{static_cast<uint8_t>(low)} * chunk;
        low = ((low >> 8) | (high << 56)) ^ loadLittleEndian(product);
        high = (high >> 8) ^ loadLittleEndian(product + 8);
    };
    size_t j = 0;
    for (; j + 8 <= count; j += 8) {
        low ^= loadLittleEndian(data + j);
        for (size_t k = 0; k < 8; ++k) {
            step();
        }
    }
    for (size_t k = 0; j + k < count; ++k) {
        low ^= uint64_t{data[j + k]} << (8 * k);
    }
    for (; j < count; ++j) {
        step();
    }
    storeLittleEndian(scratch + count, low);
    storeLittleEndian(scratch + count + 8, high);
}

// The division of a symbol of one block.
template <size_t Width>
void divideSingleBlock(const uint8_t* data, size_t count, const uint8_t* rows, uint8_t* scratch) {
    if constexpr (Width == chunk) {
        divideOneChunk(data, count, rows, scratch);
    } else {
        divideOneBlock<Width>(data, count, rows, scratch);
    }
}

// The narrowest product rows of a symbol of several blocks: narrower generators have no lockstep
// division in the library.
constexpr size_t narrowestSharedWidth = [] {
    size_t narrowest = maxRowWidth;
    for (size_t i = 0; i < Table::symbolCount; ++i) {
        if (Table::blocks[i] > 1) {
            narrowest = std::min(narrowest, rowWidthOf(Table::ecPerBlock[i]));
        }
    }
    return narrowest;
}();

template <size_t Width>
void divide(const uint8_t* data, size_t blockCount, size_t shortBlockData, size_t longBlocks,
            const uint8_t* rows, uint8_t* scratch) {
    if constexpr (Width < narrowestSharedWidth) {
        divideSingleBlock<Width>(data, shortBlockData, rows, scratch);
    } else if (blockCount == 1) {
        divideSingleBlock<Width>(data, shortBlockData, rows, scratch);
    } else {
        divideBlocks<Width>(data, blockCount, shortBlockData, longBlocks, rows, scratch);
    }
}

using DivideBlocks = void (*)(const uint8_t*, size_t, size_t, size_t, const uint8_t*, uint8_t*);

constexpr DivideBlocks divideBlocksOfWidth(size_t width) {
    switch (width / chunk) {
        case 1:
            return divide<chunk>;
        case 2:
            return divide<2 * chunk>;
        case 3:
            return divide<3 * chunk>;
        case 4:
            return divide<4 * chunk>;
        default:
            return divide<5 * chunk>;
    }
}
static_assert(maxRowWidth == 5 * chunk);

// Interleaves the blocks' remainders into the error-correction area: codeword k of block b goes to
// ec[k * blockCount + b].
void interleaveRemainders(const uint8_t* scratch, size_t blockCount, size_t shortBlockData, size_t longBlocks,
                          size_t degree, uint8_t* ec) {
    if (blockCount == 1) {
        std::memcpy(ec, scratch + shortBlockData, degree);
        return;
    }
    for (size_t b = 0; b < blockCount; ++b) {
        const uint8_t* remainder = scratch + b * scratchPerBlock + shortBlockData + (b < longBlocks ? 1 : 0);
        for (size_t k = 0; k < degree; ++k) {
            ec[k * blockCount + b] = remainder[k];
        }
    }
}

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

    // Where the data does not divide evenly (144 x 144: 1558 in 10 blocks) the first blocks take
    // one codeword more.
    const size_t shortBlockData = dataCount / blockCount;
    const size_t longBlocks = dataCount % blockCount;
    alignas(chunk) Scratch scratch;
    divideBlocksOfWidth(rowWidthOf(Generators::degrees[generator]))(
        codewords.data(), blockCount, shortBlockData, longBlocks, rows, scratch.data());
    interleaveRemainders(scratch.data(), blockCount, shortBlockData, longBlocks, degree,
                         codewords.data() + dataCount);
}

}  // namespace dmx
