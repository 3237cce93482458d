#include "symbol/DataMatrixGeneratorPolynomials.h"

#include <cstddef>

namespace dmx {

namespace {

using Polynomial = DataMatrixGeneratorPolynomials::Polynomial;

constexpr std::array<Polynomial, DataMatrixGeneratorPolynomials::degrees.size()> makePolynomials() {
    std::array<Polynomial, DataMatrixGeneratorPolynomials::degrees.size()> polynomials{};
    for (size_t i = 0; i < polynomials.size(); ++i) {
        polynomials[i] = DataMatrixGeneratorPolynomials::make(DataMatrixGeneratorPolynomials::degrees[i]);
    }
    return polynomials;
}

constexpr bool hasNoZeroCoefficient(
    const std::array<Polynomial, DataMatrixGeneratorPolynomials::degrees.size()>& polynomials) {
    for (const Polynomial& polynomial : polynomials) {
        for (size_t k = 0; k < static_cast<size_t>(polynomial.degree); ++k) {
            if (polynomial.coefficients[k] == 0) {
                return false;
            }
        }
    }
    return true;
}

constexpr std::array<Polynomial, DataMatrixGeneratorPolynomials::degrees.size()> polynomials =
    makePolynomials();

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
