#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace pmphost {

// What the Reed-Solomon check found in one interleaved block of a symbol.
struct BlockErrors {
    // Codewords in error, as the error locator finds them; meaningful only when correctable.
    size_t errors = 0;
    size_t errorCorrectionCodewords = 0;
    // False when the block holds more errors than its error correction can locate.
    bool correctable = true;
};

// Checks each of the blocks of an ECC 200 symbol (ISO/IEC 16022: GF(256) modulo x^8 + x^5 + x^3 +
// x^2 + 1, generator roots 2^1 to 2^n): codeword i of the data and of the error correction belongs
// to block i mod blocks. The syndromes of a block are zero when it is intact; otherwise the
// Berlekamp-Massey algorithm finds its error locator, whose roots (Chien search) must be as many as
// its degree, at positions inside the block.
std::vector<BlockErrors> checkErrorCorrection(std::span<const uint8_t> data,
                                              std::span<const uint8_t> errorCorrection, size_t blocks);

// ISO/IEC 15415 unused error correction: the least over the blocks of 1 - 2e / n (e errors, n
// error correction codewords), 0 for a block that cannot be corrected.
double unusedErrorCorrection(std::span<const BlockErrors> blocks);

}  // namespace pmphost
