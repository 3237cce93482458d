#include "symbol/DataMatrixImageBuilder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <limits>
#include <new>

#include "core/DataMatrixEncoderException.h"
#include "core/OnceFlag.h"
#include "symbol/FirstUseArena.h"

namespace dmx {

namespace {

// Up to this module size, eight modules' pixels (module size bytes) come from one table lookup.
constexpr unsigned maxGroupedModuleSize = 8;
constexpr size_t groupModules = 8;

using Expansion = std::array<uint64_t, 256>;

// The pixels of eight modules of size m whose dark ones are the set bits of dark (bit 7 the first
// module), from the highest bit on, the rest 0: table[dark] for each module size 1 to 8, filled at
// its first use from the single modules by AND, beside the flags.
struct Expansions {
    std::array<OnceFlag, maxGroupedModuleSize> filled;
    std::array<const Expansion*, maxGroupedModuleSize> tables;
    FirstUseArena<maxGroupedModuleSize * sizeof(Expansion)> arena;
};
Expansions expansions;

const Expansion& expansionOf(unsigned m) {
    expansions.filled[m - 1].callOnce([m] {
        Expansion& expansion = *expansions.arena.take<Expansion>(1);
        const uint64_t allLight = ~uint64_t{0} << (64 - 8 * m);
        expansion[0] = allLight;
        for (size_t i = 0; i < groupModules; ++i) {
            expansion[size_t{0x80} >> i] = allLight & ~((~uint64_t{0} << (64 - m)) >> (i * m));
        }
        for (size_t dark = 3; dark < expansion.size(); ++dark) {
            const size_t lowest = dark & (~dark + 1);
            expansion[dark] = expansion[lowest] & expansion[dark - lowest];
        }
        expansions.tables[m - 1] = &expansion;
    });
    return *expansions.tables[m - 1];
}

// The eight modules from modules on, the first in the lowest byte.
uint64_t loadModules(const uint8_t* modules) {
    uint64_t word = 0;
    std::memcpy(&word, modules, sizeof word);
    if constexpr (std::endian::native == std::endian::big) {
        uint64_t reversed = 0;
        for (size_t i = 0; i < 8; ++i) {
            reversed = (reversed << 8) | ((word >> (8 * i)) & 0xFF);
        }
        word = reversed;
    }
    return word;
}

// Eight modules (0 or 1), the first in the lowest byte, gathered into eight bits, the first highest.
uint32_t darkBits(uint64_t modules) {
    return static_cast<uint32_t>((modules * 0x8040201008040201) >> 56);
}

// Stores the Bytes (1 to 8) highest bytes of word at out, the highest first.
template <unsigned Bytes>
void storeHighBytes(uint8_t* out, uint64_t word) {
    for (unsigned i = 0; i < Bytes; ++i) {
        out[i] = static_cast<uint8_t>(word >> (56 - 8 * i));
    }
}

void fillLight(uint8_t* begin, uint8_t* end) {
    if (end > begin) {
        std::memset(begin, 0xFF, static_cast<size_t>(end - begin));
    }
}

// Where the symbol's pixel rows go: the first of its module rows, and the light pixels left of
// the symbol in each.
struct RowLayout {
    uint8_t* first;
    size_t rowBytes;
    size_t leftBytes;
    unsigned leftPixels;
};

// Writes one pixel row module by module, most significant bit leftmost, in whole 64-bit words: of
// each word only the bytes it completes count; the others are written again after it, by the
// writer or the rows below, or fall into the image's slack.
class PixelRowWriter {
  public:
    // From the byte at out on, after `pending` light pixels.
    PixelRowWriter(uint8_t* out, unsigned pending)
        : out(out), pending(pending), bits(~(~uint64_t{0} >> pending)) {}

    // count pixels of one colour.
    void putRun(bool light, int64_t count) {
        const uint64_t colour = light ? ~uint64_t{0} : 0;
        while (count > 0) {
            // At most 56, so that with the pending pixels they fit one word.
            const auto take = static_cast<unsigned>(std::min<int64_t>(count, 56));
            const uint64_t word = bits | ((colour & ~(~uint64_t{0} >> take)) >> pending);
            storeHighBytes<8>(out, word);
            const unsigned total = pending + take;
            out += total / 8;
            pending = total % 8;
            bits = word << (total / 8 * 8);
            count -= take;
        }
    }

    // The rest of the row up to end light.
    void finish(uint8_t* end) {
        if (pending > 0) {
            *out++ = static_cast<uint8_t>((bits >> 56) | (0xFFu >> pending));
        }
        fillLight(out, end);
    }

  private:
    uint8_t* out;
    unsigned pending;  // pixels in bits not yet written, fewer than 8 between calls
    uint64_t bits;     // the pending pixels from its highest bit on, the rest 0
};

// The first of `rows` consecutive rows of rowBytes bytes copied to the others.
using RowRepeater = void (*)(uint8_t* first, size_t rowBytes, size_t rows);

// For rows of Piece to 2 x Piece bytes: two copies of Piece bytes that meet or overlap, inline.
template <size_t Piece>
void repeatInPieces(uint8_t* first, size_t rowBytes, size_t rows) {
    const uint8_t* tail = first + rowBytes - Piece;
    for (size_t k = 1; k < rows; ++k) {
        uint8_t* row = first + k * rowBytes;
        std::memcpy(row, first, Piece);
        std::memcpy(row + rowBytes - Piece, tail, Piece);
    }
}

// Longer rows by doubling: few calls, each as long as possible.
void repeatByDoubling(uint8_t* first, size_t rowBytes, size_t rows) {
    for (size_t done = 1; done < rows;) {
        const size_t copied = std::min(done, rows - done);
        std::memcpy(first + done * rowBytes, first, copied * rowBytes);
        done += copied;
    }
}

RowRepeater repeaterFor(size_t rowBytes) {
    if (rowBytes <= 2) {
        return repeatInPieces<1>;
    }
    if (rowBytes <= 4) {
        return repeatInPieces<2>;
    }
    if (rowBytes <= 8) {
        return repeatInPieces<4>;
    }
    if (rowBytes <= 16) {
        return repeatInPieces<8>;
    }
    if (rowBytes <= 32) {
        return repeatInPieces<16>;
    }
    return repeatByDoubling;
}

// Any module size, module by module: each module row into its first pixel row, which is then
// copied to the other m - 1. The rows are written top to bottom and the bottom margin after them,
// which the writer's whole words rely on.
void writeRowsByModule(RowLayout layout, const DataMatrixMatrix& matrix, int64_t m) {
    const auto cols = static_cast<size_t>(matrix.cols);
    const RowRepeater repeat = repeaterFor(layout.rowBytes);
    for (int32_t r = 0; r < matrix.rows; ++r) {
        const uint8_t* modules = matrix.modules.get() + static_cast<size_t>(r) * cols;
        uint8_t* first = layout.first;
        fillLight(first, first + layout.leftBytes);
        PixelRowWriter writer(first + layout.leftBytes, layout.leftPixels);
        for (size_t c = 0; c < cols; ++c) {
            writer.putRun(modules[c] == 0, m);
        }
        writer.finish(first + layout.rowBytes);
        repeat(first, layout.rowBytes, static_cast<size_t>(m));
        layout.first += static_cast<size_t>(m) * layout.rowBytes;
    }
}

// The Bytes highest bytes of word at out in each of the M rows from there.
template <unsigned M, unsigned Bytes>
void storeInRows(uint8_t* out, size_t rowBytes, uint64_t word) {
    for (unsigned k = 0; k < M; ++k) {
        storeHighBytes<Bytes>(out + k * rowBytes, word);
    }
}

// The last count (at least 1) bytes of the M rows from out on: the bytes of word, highest first,
// then light ones. For the wide margins of large images.
void writeLongRowEnds(uint8_t* out, size_t rowBytes, unsigned rows, size_t count, uint64_t word) {
    std::array<uint8_t, 8> bytes;
    storeHighBytes<8>(bytes.data(), word);
    for (unsigned k = 0; k < rows; ++k) {
        uint8_t* row = out + k * rowBytes;
        std::memcpy(row, bytes.data(), std::min<size_t>(count, 8));
        fillLight(row + 8, row + count);
    }
}

uint64_t loadBigEndian(const uint8_t* in) {
    uint64_t word = 0;
    for (size_t i = 0; i < 8; ++i) {
        word = (word << 8) | in[i];
    }
    return word;
}

// Modules of M pixels (1 to 8): the M pixel rows of a module row at once, every byte written once
// (but for the last eight of a row, below). Eight modules are M bytes of pixels from the expansion
// table, which leave the bit position in the row unchanged: as many eights as fill a word go in one
// store per row, then the rest in eights. The last modules (fewer than eight) and the right margin
// follow the pending pixels in one word; where they are at most 8 bytes, as in images of the default
// size, the row's last 8 bytes are read back from its first pixel row, completed with them and
// stored in all rows. Rows of fewer than eight modules go module by module.
template <unsigned M>
void writeRowsByGroup(const RowLayout& layout, const DataMatrixMatrix& matrix) {
    const auto cols = static_cast<size_t>(matrix.cols);
    if (cols < groupModules) {
        writeRowsByModule(layout, matrix, M);
        return;
    }
    constexpr size_t eightsPerWord = maxGroupedModuleSize / M;
    constexpr size_t wordModules = groupModules * eightsPerWord;
    constexpr unsigned wordBytes = M * eightsPerWord;
    const Expansion& expansion = expansionOf(M);
    const auto pixelsOf = [&expansion](const uint8_t* eight) {
        return expansion[darkBits(loadModules(eight))];
    };

    // Copied, as every store of a pixel byte could change what a reference reads.
    const size_t rowBytes = layout.rowBytes;
    const size_t leftBytes = layout.leftBytes;
    const auto symbolRows = static_cast<size_t>(matrix.rows);
    if (leftBytes > 0) {
        for (size_t row = 0; row < symbolRows * M; ++row) {
            std::memset(layout.first + row * rowBytes, 0xFF, leftBytes);
        }
    }
    const size_t wordSpan = cols / wordModules * wordModules;
    const size_t eightSpan = cols / groupModules * groupModules;
    const size_t rest = cols - eightSpan;
    const size_t endBytes =
        rowBytes - leftBytes - wordSpan / wordModules * wordBytes - (eightSpan - wordSpan) / groupModules * M;
    const unsigned shift = layout.leftPixels;
    const uint64_t leftLight = ~(~uint64_t{0} >> shift);
    // Light after the pending pixels and the last modules, to the end of the word.
    const uint64_t endLight = ~uint64_t{0} >> (shift + rest * M);
    const bool shortEnd = endBytes <= 8 && rowBytes >= 8;
    const unsigned endShift = 64 - 8 * static_cast<unsigned>(std::min<size_t>(endBytes, 8));
    // The bytes of the last 8 that come before the end.
    const uint64_t keptBytes = endShift == 0 ? 0 : ~uint64_t{0} << (64 - endShift);
    uint8_t* first = layout.first + leftBytes;
    const uint8_t* modules = matrix.modules.get();
    for (size_t r = 0; r < symbolRows; ++r, first += M * rowBytes, modules += cols) {
        uint8_t* out = first;
        // The pixels not stored yet, `shift` of them from the highest bit on: the left margin's,
        // then those shifted out of each word below its stored bytes.
        uint64_t pending = leftLight;
        for (const uint8_t* module = modules; module < modules + wordSpan; module += wordModules) {
            uint64_t pixels = pixelsOf(module);
            for (size_t k = 1; k < eightsPerWord; ++k) {
                pixels |= pixelsOf(module + groupModules * k) >> (8 * M * k);
            }
            if constexpr (wordBytes == 8) {
                // The pixels shifted out at the bottom come round to the top, to be pending.
                const uint64_t turned = std::rotr(pixels, static_cast<int>(shift));
                storeInRows<M, 8>(out, rowBytes, pending | (turned & ~leftLight));
                pending = turned & leftLight;
            } else {
                const uint64_t word = pending | (pixels >> shift);
                storeInRows<M, wordBytes>(out, rowBytes, word);
                pending = word << (8 * wordBytes);
            }
            out += wordBytes;
        }
        // Eights that do not fill a word; with modules of 8 pixels every eight does.
        if constexpr (wordBytes > M) {
            for (const uint8_t* module = modules + wordSpan; module < modules + eightSpan;
                 module += groupModules) {
                const uint64_t word = pending | (pixelsOf(module) >> shift);
                storeInRows<M, M>(out, rowBytes, word);
                pending = word << (8 * M);
                out += M;
            }
        }
        uint64_t last = pending | endLight;
        if (rest > 0) {
            // The row's last eight modules shifted down to its last `rest`, light after them.
            last |= expansion[darkBits(loadModules(modules + cols - groupModules) >>
                                       (8 * (groupModules - rest)))] >>
                    shift;
        }
        if (shortEnd) {
            uint8_t* lastEight = first - leftBytes + rowBytes - 8;
            const uint64_t word = (loadBigEndian(lastEight) & keptBytes) | (last >> endShift);
            storeInRows<M, 8>(lastEight, rowBytes, word);
        } else {
            writeLongRowEnds(out, rowBytes, M, endBytes, last);
        }
    }
}

// One case per grouped module size, each inlined with its size as a constant (a table of function
// pointers measured slower).
void writeRows(const RowLayout& layout, const DataMatrixMatrix& matrix, int64_t m) {
    switch (m) {
        case 1:
            return writeRowsByGroup<1>(layout, matrix);
        case 2:
            return writeRowsByGroup<2>(layout, matrix);
        case 3:
            return writeRowsByGroup<3>(layout, matrix);
        case 4:
            return writeRowsByGroup<4>(layout, matrix);
        case 5:
            return writeRowsByGroup<5>(layout, matrix);
        case 6:
            return writeRowsByGroup<6>(layout, matrix);
        case 7:
            return writeRowsByGroup<7>(layout, matrix);
        case 8:
            return writeRowsByGroup<8>(layout, matrix);
        default:
            return writeRowsByModule(layout, matrix, m);
    }
}
static_assert(maxGroupedModuleSize == 8);

}  // namespace

PmpImage DataMatrixImageBuilder::build(const DataMatrixMatrix& matrix, int32_t width, int32_t height,
                                       int32_t moduleSize) {
    // The driver refuses such sizes before rendering; a negative one would draw outside the image.
    if (moduleSize < 1) {
        throw DataMatrixEncoderException(DataMatrixEncoderException::XSYMWIDTH);
    }
    // All sizes in 64 bits: a default side or the symbol's extent can exceed 32 bits.
    const int64_t m = moduleSize;
    const int64_t cols = matrix.cols;
    const int64_t rows = matrix.rows;
    const int64_t imageWidth = width < 1 ? (cols + 2) * m : width;
    const int64_t imageHeight = height < 1 ? (rows + 2) * m : height;
    const int64_t left = (imageWidth - cols * m) / 2;
    const int64_t top = (imageHeight - rows * m) / 2;
    if (left < m || top < m) {
        throw DataMatrixEncoderException(DataMatrixEncoderException::IMAGE_TOO_SMALL);
    }
    constexpr int64_t maxSide = std::numeric_limits<int32_t>::max();
    if (imageWidth > maxSide || imageHeight > maxSide) {
        throw std::bad_alloc();
    }
    PmpImage image(static_cast<int32_t>(imageWidth), static_cast<int32_t>(imageHeight));

    const auto rowBytes = static_cast<size_t>(image.bytesPerRow);
    uint8_t* const pixels = image.pixels.get();
    std::memset(pixels, 0xFF, static_cast<size_t>(top) * rowBytes);
    const RowLayout layout{pixels + static_cast<size_t>(top) * rowBytes, rowBytes,
                           static_cast<size_t>(left / 8), static_cast<unsigned>(left % 8)};
    writeRows(layout, matrix, m);
    // After the symbol's rows, which may write whole words into it.
    const int64_t bottom = top + rows * m;
    std::memset(pixels + static_cast<size_t>(bottom) * rowBytes, 0xFF,
                static_cast<size_t>(imageHeight - bottom) * rowBytes);
    return image;
}

}  // namespace dmx
