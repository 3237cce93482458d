#pragma once

#include <array>
#include <cstdint>

namespace dmx {

// GF(256) of ECC 200 (ISO/IEC 16022): prime polynomial x^8 + x^5 + x^3 + x^2 + 1 (301), alpha = 2.
// Usable at compile time, so constant data (the generator polynomials) can be derived from it.
struct DataMatrixGaloisField {
    static constexpr uint32_t primePolynomial = 301;

    using ExpTable = std::array<uint32_t, 255>;
    using LogTable = std::array<uint32_t, 256>;

    // exp[i] = alpha^i; log[alpha^i] = i, and log[0] = 0, which is never used as a logarithm.
    constexpr DataMatrixGaloisField() {
        uint32_t x = 1;
        for (uint32_t i = 0; i < 255; ++i) {
            exp[i] = x;
            log[x] = i;
            x <<= 1;
            if (x > 255) {
                x ^= primePolynomial;
            }
        }
    }

    static constexpr uint32_t multiply(const ExpTable& exp, const LogTable& log, uint32_t a, uint32_t b) {
        if (a == 0 || b == 0) {
            return 0;
        }
        uint32_t sum = log[a] + log[b];
        if (sum > 254) {
            sum -= 255;
        }
        return exp[sum];
    }

    constexpr uint32_t multiply(uint32_t a, uint32_t b) const { return multiply(exp, log, a, b); }

    ExpTable exp{};
    LogTable log{};
};

}  // namespace dmx
