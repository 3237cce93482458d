#include "readback/ReedSolomonCheck.h"

#include <algorithm>
#include <array>

namespace pmphost {
namespace {

// GF(256) of ISO/IEC 16022 by its logarithms: exp[i] = 2^i for i in 0 to 509, so that a product
// of two non-zero elements is one lookup at the sum of their logarithms.
struct Field {
    std::array<uint8_t, 510> exp{};
    std::array<int, 256> log{};

    constexpr Field() {
        constexpr int modulus = 0x12D;
        int value = 1;
        for (int i = 0; i < 255; ++i) {
            exp[static_cast<size_t>(i)] = static_cast<uint8_t>(value);
            exp[static_cast<size_t>(i + 255)] = static_cast<uint8_t>(value);
            log[static_cast<size_t>(value)] = i;
            value <<= 1;
            if (value & 0x100) {
                value ^= modulus;
            }
        }
    }

    constexpr uint8_t multiply(uint8_t a, uint8_t b) const {
        return a == 0 || b == 0 ? 0 : exp[static_cast<size_t>(log[a] + log[b])];
    }
    constexpr uint8_t inverse(uint8_t a) const { return exp[static_cast<size_t>(255 - log[a])]; }
    // 2^power for any power of 0 and up.
    constexpr uint8_t power(size_t power) const { return exp[power % 255]; }
};

constexpr Field field;

// The value at x of the polynomial whose coefficients are codewords, the first the highest.
uint8_t evaluate(std::span<const uint8_t> codewords, uint8_t x) {
    uint8_t value = 0;
    for (const uint8_t codeword : codewords) {
        value = static_cast<uint8_t>(field.multiply(value, x) ^ codeword);
    }
    return value;
}

// Berlekamp-Massey: the shortest error locator Lambda (Lambda[0] = 1) for the syndromes.
std::vector<uint8_t> errorLocator(std::span<const uint8_t> syndromes) {
    std::vector<uint8_t> locator{1};
    std::vector<uint8_t> previous{1};
    size_t length = 0;
    size_t shift = 1;
    uint8_t previousDiscrepancy = 1;
    for (size_t n = 0; n < syndromes.size(); ++n) {
        uint8_t discrepancy = syndromes[n];
        for (size_t i = 1; i <= length && i < locator.size(); ++i) {
            discrepancy ^= field.multiply(locator[i], syndromes[n - i]);
        }
        if (discrepancy == 0) {
            ++shift;
            continue;
        }
        const uint8_t scale = field.multiply(discrepancy, field.inverse(previousDiscrepancy));
        std::vector<uint8_t> next = locator;
        next.resize(std::max(next.size(), previous.size() + shift), 0);
        for (size_t i = 0; i < previous.size(); ++i) {
            next[i + shift] ^= field.multiply(scale, previous[i]);
        }
        if (2 * length <= n) {
            previous = locator;
            length = n + 1 - length;
            previousDiscrepancy = discrepancy;
            shift = 1;
        } else {
            ++shift;
        }
        locator = std::move(next);
    }
    locator.resize(length + 1, 0);
    return locator;
}

BlockErrors checkBlock(std::span<const uint8_t> block, size_t errorCorrectionCodewords) {
    BlockErrors result;
    result.errorCorrectionCodewords = errorCorrectionCodewords;
    std::vector<uint8_t> syndromes(errorCorrectionCodewords);
    bool intact = true;
    for (size_t j = 0; j < errorCorrectionCodewords; ++j) {
        syndromes[j] = evaluate(block, field.power(j + 1));
        intact = intact && syndromes[j] == 0;
    }
    if (intact) {
        return result;
    }
    const std::vector<uint8_t> locator = errorLocator(syndromes);
    const size_t degree = locator.size() - 1;
    // A root 2^-p of the locator marks an error in the coefficient of x^p, codeword size - 1 - p.
    const std::vector<uint8_t> highestFirst(locator.rbegin(), locator.rend());
    size_t roots = 0;
    for (size_t p = 0; p < block.size(); ++p) {
        roots += evaluate(highestFirst, field.inverse(field.power(p))) == 0 ? 1u : 0u;
    }
    result.errors = degree;
    result.correctable = 2 * degree <= errorCorrectionCodewords && roots == degree;
    return result;
}

}  // namespace

std::vector<BlockErrors> checkErrorCorrection(std::span<const uint8_t> data,
                                              std::span<const uint8_t> errorCorrection, size_t blocks) {
    std::vector<BlockErrors> results;
    if (blocks == 0) {
        return results;
    }
    for (size_t b = 0; b < blocks; ++b) {
        std::vector<uint8_t> block;
        for (size_t i = b; i < data.size(); i += blocks) {
            block.push_back(data[i]);
        }
        const size_t dataCount = block.size();
        for (size_t i = b; i < errorCorrection.size(); i += blocks) {
            block.push_back(errorCorrection[i]);
        }
        results.push_back(checkBlock(block, block.size() - dataCount));
    }
    return results;
}

double unusedErrorCorrection(std::span<const BlockErrors> blocks) {
    double least = 1.0;
    for (const BlockErrors& block : blocks) {
        const double unused = !block.correctable || block.errorCorrectionCodewords == 0
                                  ? 0.0
                                  : 1.0 - 2.0 * static_cast<double>(block.errors) /
                                              static_cast<double>(block.errorCorrectionCodewords);
        least = std::min(least, std::max(unused, 0.0));
    }
    return least;
}

}  // namespace pmphost
