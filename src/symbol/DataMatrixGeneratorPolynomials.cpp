#include "symbol/DataMatrixGeneratorPolynomials.h"

#include <cstddef>

namespace dmx {

namespace {

using Polynomial = DataMatrixGeneratorPolynomials::Polynomial;

constexpr std::array<Polynomial, DataMatrixGeneratorPolynomials::degrees.size()> polynomials = [] {
    std::array<Polynomial, DataMatrixGeneratorPolynomials::degrees.size()> all{};
    for (size_t i = 0; i < all.size(); ++i) {
        all[i] = DataMatrixGeneratorPolynomials::make(DataMatrixGeneratorPolynomials::degrees[i]);
    }
    return all;
}();

}  // namespace

const Polynomial& DataMatrixGeneratorPolynomials::at(size_t position) {
    return polynomials[position];
}

}  // namespace dmx
