#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "symbol/DataMatrixGaloisField.h"

namespace dmx {

// The Reed-Solomon generator polynomials of the ECC 200 block sizes, g(x) = (x + a)(x + a^2) ...
// (x + a^n), derived at compile time. Coefficients run from x^(n-1) down to the constant term; the
// leading 1 is not stored.
class DataMatrixGeneratorPolynomials {
  public:
    // The squares' and ISO rectangles' block sizes, and those the DMRE sizes add (15, 22, 27, 32,
    // 34, 38, 41, 46, 50).
    static constexpr std::array<int32_t, 25> degrees = {5,  7,  10, 11, 12, 14, 15, 18, 20, 22, 24, 27, 28,
                                                        32, 34, 36, 38, 41, 42, 46, 48, 50, 56, 62, 68};
    static constexpr int32_t maxDegree = 68;

    struct Polynomial {
        int32_t degree = 0;
        std::array<uint8_t, maxDegree> coefficients{};
    };

    // The polynomial of that degree, at compile time too.
    static constexpr Polynomial make(int32_t degree) {
        constexpr DataMatrixGaloisField field;
        // product[0..m] holds the product of the first m factors, highest power first.
        std::array<uint32_t, maxDegree + 1> product{};
        product[0] = 1;
        for (size_t m = 0; m < static_cast<size_t>(degree); ++m) {
            const uint32_t root = field.exp[m + 1];
            product[m + 1] = field.multiply(root, product[m]);
            for (size_t j = m; j >= 1; --j) {
                product[j] ^= field.multiply(root, product[j - 1]);
            }
        }
        Polynomial polynomial;
        polynomial.degree = degree;
        for (size_t k = 0; k < static_cast<size_t>(degree); ++k) {
            polynomial.coefficients[k] = static_cast<uint8_t>(product[k + 1]);
        }
        return polynomial;
    }

    // The position of the polynomial of that degree in degrees, or -1 when there is none.
    static constexpr int32_t positionOf(int32_t degree) {
        for (size_t i = 0; i < degrees.size(); ++i) {
            if (degrees[i] == degree) {
                return static_cast<int32_t>(i);
            }
        }
        return -1;
    }

    // The polynomial at a position of degrees (0 to 24).
    static const Polynomial& at(size_t position);
};

}  // namespace dmx
