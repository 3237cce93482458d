#include "symbol/DataMatrixGeneratorPolynomials.h"

#include <cstddef>

#include "symbol/DataMatrixGaloisField.h"

namespace dmx {

namespace {

using Polynomial = DataMatrixGeneratorPolynomials::Polynomial;

constexpr DataMatrixGaloisField field;

constexpr Polynomial makePolynomial(int32_t degree) {
    // product[0..m] holds the product of the first m factors, highest power first.
    std::array<uint32_t, DataMatrixGeneratorPolynomials::maxDegree + 1> product{};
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
        polynomial.coefficients[k] = product[k + 1];
        polynomial.logCoefficients[k] = static_cast<uint16_t>(field.log[product[k + 1]]);
    }
    return polynomial;
}

constexpr std::array<Polynomial, DataMatrixGeneratorPolynomials::degrees.size()> makePolynomials() {
    std::array<Polynomial, DataMatrixGeneratorPolynomials::degrees.size()> polynomials{};
    for (size_t i = 0; i < polynomials.size(); ++i) {
        polynomials[i] = makePolynomial(DataMatrixGeneratorPolynomials::degrees[i]);
    }
    return polynomials;
}

constexpr bool hasNoZeroCoefficient(const std::array<Polynomial, 16>& polynomials) {
    for (const Polynomial& polynomial : polynomials) {
        for (size_t k = 0; k < static_cast<size_t>(polynomial.degree); ++k) {
            if (polynomial.coefficients[k] == 0) {
                return false;
            }
        }
    }
    return true;
}

constexpr std::array<Polynomial, 16> polynomials = makePolynomials();

// The division step relies on every coefficient having a logarithm.
static_assert(hasNoZeroCoefficient(polynomials));

}  // namespace

const DataMatrixGeneratorPolynomials::Polynomial* DataMatrixGeneratorPolynomials::find(int32_t degree) {
    for (const Polynomial& polynomial : polynomials) {
        if (polynomial.degree == degree) {
            return &polynomial;
        }
    }
    return nullptr;
}

}  // namespace dmx
