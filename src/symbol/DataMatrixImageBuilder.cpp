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

// The word whose bytes in memory are those of highFirst from its highest down, so that one plain
// store writes them in that order (a byte swap on little-endian machines).
uint64_t inMemoryOrder(uint64_t highFirst) {
    if constexpr (std::endian::native == std::endian::big) {
        return highFirst;
    }
    uint64_t swapped = 0;
    for (unsigned i = 0; i < 8; ++i) {
        swapped |= ((highFirst >> (8 * i)) & 0xFF) << (56 - 8 * i);
    }
    return swapped;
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

// Where the symbol's modules fall in a pixel row.
struct ModuleRowShape {
    int64_t left;  // light pixels before the first module
    int64_t moduleSize;
    size_t cols;
};

// The `bytes` bytes of a module row's pixel row from pixel `from` (a multiple of 8) on, light
// where no module is. Each module is one 64-bit store from its first byte on: the pixels before it
// in that byte carried from the module before, those after it written again by the next store.
// No branch depends on a module's colour, and where modules are 8 pixels or more (SharedBytes
// false), no store's value waits for the one before. Modules of more than 56 pixels get the rest
// of their bytes first. The stores may reach 8 bytes past the piece.
template <bool SharedBytes>
void drawPiece(uint8_t* out, size_t bytes, int64_t from, const uint8_t* modules,
               const ModuleRowShape& shape) {
    std::memset(out, 0xFF, bytes);
    const auto m = static_cast<uint64_t>(shape.moduleSize);
    const uint64_t pieceEnd = 8 * uint64_t{bytes};
    const int64_t symbolEnd = shape.left + static_cast<int64_t>(shape.cols * m) - from;
    if (symbolEnd <= 0) {
        return;
    }
    const uint64_t end = std::min(static_cast<uint64_t>(symbolEnd), pieceEnd);
    // The first module in the piece (drawn from the piece's start if it began in the piece
    // before), and where the one after it begins, from the piece's start.
    const size_t first =
        from > shape.left ? static_cast<size_t>(static_cast<uint64_t>(from - shape.left) / m) : 0;
    const uint64_t second = first * m + static_cast<uint64_t>(shape.left - from + static_cast<int64_t>(m));
    const uint64_t firstAt = second > m ? second - m : 0;
    if (firstAt >= end) {
        return;  // the symbol begins after the piece
    }
    if (m > 56) {
        // All ones for a light module; what a store reaches past a module, the next store covers.
        size_t c = first;
        for (uint64_t at = firstAt, next = second; at < end; ++c, at = next, next += m) {
            for (size_t fill = static_cast<size_t>(at / 8) + 8;
                 fill < std::min(static_cast<size_t>(next / 8), bytes); fill += 8) {
                const uint64_t colour = uint64_t{modules[c]} - 1;
                std::memcpy(out + fill, &colour, sizeof colour);
            }
        }
    }
    // The words below are in memory order (inMemoryOrder): a module's colour is the same either way.
    // The pixels before a module in its byte, from the highest bit on: light left of the symbol.
    uint64_t carried = ~uint64_t{0};
    // The module's word from its first byte on, with the pixels selected by `own` its own.
    const auto draw = [out, &carried](size_t byte, uint64_t own, uint64_t colour) {
        const uint64_t word = carried ^ ((carried ^ colour) & own);
        std::memcpy(out + byte, &word, sizeof word);
        carried = colour;
        return word;
    };
    const auto drawAt = [&draw, &carried](uint64_t at, uint64_t next, uint8_t module) {
        const uint64_t word =
            draw(static_cast<size_t>(at / 8), inMemoryOrder(~uint64_t{0} >> (at % 8)), uint64_t{module} - 1);
        // Modules of fewer than 8 pixels may share a byte with the one after.
        if (SharedBytes && next / 8 == at / 8) {
            carried = word;
        }
    };
    drawAt(firstAt, second, modules[first]);
    size_t c = first + 1;
    uint64_t at = second;
    if constexpr (!SharedBytes) {
        // Whole groups of eight modules are m bytes, whose modules begin at the same bytes and bits
        // of each group.
        const uint64_t groups = at < end ? (end - at) / (8 * m) : 0;
        std::array<size_t, groupModules> firstBytes;
        std::array<uint64_t, groupModules> owns;
        for (size_t k = 0; k < groupModules; ++k) {
            firstBytes[k] = static_cast<size_t>((at % 8 + k * m) / 8);
            owns[k] = inMemoryOrder(~uint64_t{0} >> ((at % 8 + k * m) % 8));
        }
        size_t base = static_cast<size_t>(at / 8);
        for (uint64_t g = 0; g < groups; ++g, base += static_cast<size_t>(m), c += groupModules) {
            for (size_t k = 0; k < groupModules; ++k) {
                draw(base + firstBytes[k], owns[k], uint64_t{modules[c + k]} - 1);
            }
        }
        at += groups * 8 * m;
    }
    for (; at < end; ++c, at += m) {
        drawAt(at, at + m, modules[c]);
    }
    // The light right of the symbol, after the pixels of its last module in their byte.
    if (static_cast<uint64_t>(symbolEnd) <= pieceEnd) {
        const uint64_t word = carried | inMemoryOrder(~uint64_t{0} >> (symbolEnd % 8));
        std::memcpy(out + static_cast<size_t>(symbolEnd / 8), &word, sizeof word);
    }
}

// Bytes of a pixel row built at a time: a buffer on the stack that stays in the first-level cache.
constexpr size_t pieceBytes = 4096;

// Any module size: each module row's pixel row is built piece by piece, margins included, in a
// small buffer, and each piece is copied to all m pixel rows of the module row. Every image byte
// is stored once, and no copy reads image bytes, so large images are written at store bandwidth.
void writeRowsByModule(const RowLayout& layout, const DataMatrixMatrix& matrix, int64_t m) {
    const ModuleRowShape shape{static_cast<int64_t>(layout.leftBytes) * 8 + layout.leftPixels, m,
                               static_cast<size_t>(matrix.cols)};
    const size_t rowBytes = layout.rowBytes;
    const auto rowsPerModule = static_cast<size_t>(m);
    std::array<uint8_t, pieceBytes + sizeof(uint64_t)> piece;
    // Pieces of equal size: a size the compiler cannot bound keeps the copy a call to the
    // library's memcpy, which picks the widest stores the processor has.
    const size_t pieces = (rowBytes + pieceBytes - 1) / pieceBytes;
    const size_t pieceSize = (rowBytes + pieces - 1) / pieces;
    uint8_t* first = layout.first;
    for (int32_t r = 0; r < matrix.rows; ++r, first += rowsPerModule * rowBytes) {
        const uint8_t* modules = matrix.modules.get() + static_cast<size_t>(r) * shape.cols;
        for (size_t offset = 0; offset < rowBytes; offset += pieceSize) {
            const size_t bytes = std::min(pieceSize, rowBytes - offset);
            (m < 8 ? drawPiece<true> : drawPiece<false>)(piece.data(), bytes,
                                                         8 * static_cast<int64_t>(offset), modules, shape);
            for (size_t k = 0; k < rowsPerModule; ++k) {
                std::memcpy(first + k * rowBytes + offset, piece.data(), bytes);
            }
        }
    }
}

// The Bytes highest bytes of word at out in each of the M rows from there.
template <unsigned M, unsigned Bytes>
void storeInRows(uint8_t* out, size_t rowBytes, uint64_t word) {
    for (unsigned k = 0; k < M; ++k) {
        storeHighBytes<Bytes>(out + k * rowBytes, word);
    }
}

// The bytes of a row up to rowEnd after its whole eights of modules of M pixels: those of the
// last modules (fewer than eight) and of the right margin.
template <unsigned M>
size_t rowEndBytes(size_t rowEnd, size_t leftBytes, size_t cols) {
    return rowEnd - leftBytes - cols / groupModules * M;
}

// Modules of M pixels (1 to 8): the M pixel rows of a module row at once, every byte written once
// (but for the last eight of a row, below). Eight modules are M bytes of pixels from the expansion
// table, which leave the bit position in the row unchanged: as many eights as fill a word go in one
// store per row, then the rest in eights. The last modules (fewer than eight) and the right margin
// up to rowEnd (at least 8 bytes, and at most 8 after the whole eights) follow the pending pixels in
// one word: the row's last 8 bytes before rowEnd are its last bytes stored so far, kept in a
// register (reading them back would wait on the stores that wrote them), completed with them and
// stored in all rows. At least eight modules a row.
template <unsigned M>
void writeRowsByGroup(const RowLayout& layout, const DataMatrixMatrix& matrix, size_t rowEnd) {
    const auto cols = static_cast<size_t>(matrix.cols);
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
    const size_t endBytes = rowEndBytes<M>(rowEnd, layout.leftBytes, cols);
    const unsigned shift = layout.leftPixels;
    const uint64_t leftLight = ~(~uint64_t{0} >> shift);
    // Light after the pending pixels and the last modules, to the end of the word.
    const uint64_t endLight = ~uint64_t{0} >> (shift + rest * M);
    const unsigned endShift = 64 - 8 * static_cast<unsigned>(std::min<size_t>(endBytes, 8));
    // The bytes of the last 8 that come before the end: the lowest of `recent` (below), moved up.
    const unsigned keptShift = endShift == 0 ? 0 : 64 - endShift;
    const uint64_t keptBytes = endShift == 0 ? 0 : ~uint64_t{0} << keptShift;
    uint8_t* first = layout.first + leftBytes;
    const uint8_t* modules = matrix.modules.get();
    for (size_t r = 0; r < symbolRows; ++r, first += M * rowBytes, modules += cols) {
        uint8_t* out = first;
        // The pixels not stored yet, `shift` of them from the highest bit on: the left margin's,
        // then those shifted out of each word below its stored bytes.
        uint64_t pending = leftLight;
        // The last 8 bytes stored before out, the latest lowest: light margin before the first.
        uint64_t recent = ~uint64_t{0};
        for (const uint8_t* module = modules; module < modules + wordSpan; module += wordModules) {
            uint64_t pixels = pixelsOf(module);
            for (size_t k = 1; k < eightsPerWord; ++k) {
                pixels |= pixelsOf(module + groupModules * k) >> (8 * M * k);
            }
            if constexpr (wordBytes == 8) {
                // The pixels shifted out at the bottom come round to the top, to be pending.
                const uint64_t turned = std::rotr(pixels, static_cast<int>(shift));
                recent = pending | (turned & ~leftLight);
                storeInRows<M, 8>(out, rowBytes, recent);
                pending = turned & leftLight;
            } else {
                const uint64_t word = pending | (pixels >> shift);
                storeInRows<M, wordBytes>(out, rowBytes, word);
                recent = (recent << (8 * wordBytes)) | (word >> (64 - 8 * wordBytes));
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
                recent = (recent << (8 * M)) | (word >> (64 - 8 * M));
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
        uint8_t* lastEight = first - leftBytes + rowEnd - 8;
        const uint64_t word = ((recent << keptShift) & keptBytes) | (last >> endShift);
        storeInRows<M, 8>(lastEight, rowBytes, word);
    }
}

// The grouped rows end with an 8-byte store of each row's last bytes, which rows of at least 8
// bytes whose last modules and margin take at most 8 bytes (images of the default size) allow as
// they are. A wider right margin: the rows are drawn as if they ended 8 bytes after their whole
// eights of modules, the light rest filled after. Rows of at least 8 bytes.
// One loop with no other kind of row end keeps its values in registers instead of reading them
// back every row (class a: 243 to 248 ns a whole encode before, 231 to 232 after, interleaved).
template <unsigned M>
void writeRowsByGroupOf(const RowLayout& layout, const DataMatrixMatrix& matrix) {
    const auto cols = static_cast<size_t>(matrix.cols);
    const size_t endBytes = rowEndBytes<M>(layout.rowBytes, layout.leftBytes, cols);
    if (endBytes <= 8) {
        return writeRowsByGroup<M>(layout, matrix, layout.rowBytes);
    }
    const size_t rowEnd = layout.rowBytes - endBytes + 8;
    writeRowsByGroup<M>(layout, matrix, rowEnd);
    const size_t pixelRows = static_cast<size_t>(matrix.rows) * M;
    for (size_t row = 0; row < pixelRows; ++row) {
        uint8_t* start = layout.first + row * layout.rowBytes;
        fillLight(start + rowEnd, start + layout.rowBytes);
    }
}

// One case per grouped module size, each inlined with its size as a constant (a table of function
// pointers measured slower). Rows of fewer than eight modules or 8 bytes go module by module.
void writeRows(const RowLayout& layout, const DataMatrixMatrix& matrix, int64_t m) {
    if (matrix.cols < static_cast<int32_t>(groupModules) || layout.rowBytes < 8) {
        return writeRowsByModule(layout, matrix, m);
    }
    switch (m) {
        case 1:
            return writeRowsByGroupOf<1>(layout, matrix);
        case 2:
            return writeRowsByGroupOf<2>(layout, matrix);
        case 3:
            return writeRowsByGroupOf<3>(layout, matrix);
        case 4:
            return writeRowsByGroupOf<4>(layout, matrix);
        case 5:
            return writeRowsByGroupOf<5>(layout, matrix);
        case 6:
            return writeRowsByGroupOf<6>(layout, matrix);
        case 7:
            return writeRowsByGroupOf<7>(layout, matrix);
        case 8:
            return writeRowsByGroupOf<8>(layout, matrix);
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
