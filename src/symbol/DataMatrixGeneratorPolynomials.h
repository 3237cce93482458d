#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace dmx {

// The Reed-Solomon generator polynomials of the ECC 200 block sizes, g(x) = (x + a)(x + a^2) ...
// (x + a^n), derived at compile time. Coefficients run from x^(n-1) down to the constant term; the
// leading 1 is not stored.
class DataMatrixGeneratorPolynomials {
  public:
    static constexpr std::array<int32_t, 16> degrees = {5,  7,  10, 11, 12, 14, 18, 20,
                                                        24, 28, 36, 42, 48, 56, 62, 68};
    static constexpr int32_t maxDegree = 68;

    struct Polynomial {
        int32_t degree = 0;
        std::array<uint32_t, maxDegree> coefficients{};
        // log of each coefficient (none is 0), so a division step needs no log lookup per term.
        std::array<uint16_t, maxDegree> logCoefficients{};
    };

    // nullptr when no polynomial of that degree exists.
    static const Polynomial* find(int32_t degree);

    static std::span<const uint32_t> coefficientsOf(const Polynomial& polynomial) {
        return {polynomial.coefficients.data(), static_cast<size_t>(polynomial.degree)};
    }
};

}  // namespace dmx
