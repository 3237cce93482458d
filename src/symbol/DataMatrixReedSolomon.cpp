#include "symbol/DataMatrixReedSolomon.h"

#include <cstddef>
#include <utility>

#include "core/DataMatrixEncoderException.h"
#include "core/DataMatrixSymbolTable.h"
#include "symbol/DataMatrixGaloisField.h"
#include "symbol/DataMatrixGeneratorPolynomials.h"

namespace dmx {

namespace {

using Polynomial = DataMatrixGeneratorPolynomials::Polynomial;

constexpr DataMatrixGaloisField field;

// The products f * g[k] of every feedback value f with every coefficient of one generator, one
// row of degree bytes per f. A division step is then one row lookup and a shifted XOR of that row
// into the remainder, which the compiler turns into vector operations. One constant expression per
// generator keeps each within the compilers' default evaluation limits.
template <size_t Generator>
constexpr auto makeProductRows() {
    constexpr Polynomial generator =
        DataMatrixGeneratorPolynomials::make(DataMatrixGeneratorPolynomials::degrees[Generator]);
    constexpr auto degree = static_cast<size_t>(generator.degree);
    std::array<uint8_t, 256 * degree> rows{};
    // Row 0 stays zero; f = a^e gives a^(e + log g[k]).
    for (size_t e = 0; e < 255; ++e) {
        const size_t row = field.exp[e] * degree;
        for (size_t k = 0; k < degree; ++k) {
            rows[row + k] = static_cast<uint8_t>(field.exp[(e + generator.logCoefficients[k]) % 255]);
        }
    }
    return rows;
}

template <size_t Generator>
constexpr auto productRows = makeProductRows<Generator>();

template <size_t... Generator>
constexpr std::array<const uint8_t*, sizeof...(Generator)> makeProductTables(
    std::index_sequence<Generator...>) {
    return {productRows<Generator>.data()...};
}

constexpr auto productTables =
    makeProductTables(std::make_index_sequence<DataMatrixGeneratorPolynomials::degrees.size()>());

// The product rows of the generator of that degree, or nullptr when there is none.
const uint8_t* productRowsOf(size_t degree) {
    for (size_t i = 0; i < productTables.size(); ++i) {
        if (static_cast<size_t>(DataMatrixGeneratorPolynomials::degrees[i]) == degree) {
            return productTables[i];
        }
    }
    return nullptr;
}

// Divides one block's data (count codewords, stride apart) by the generator of that degree, given
// by its product rows, and writes the remainder, highest coefficient first, to ec (stride apart).
void divideBlock(const uint8_t* data, size_t count, size_t stride, const uint8_t* rows, size_t degree,
                 uint8_t* ec) {
    // remainder[degree] stays 0, so the last term of a step is the product alone.
    std::array<uint8_t, DataMatrixGeneratorPolynomials::maxDegree + 1> remainder{};
    for (size_t j = 0; j < count; ++j) {
        const uint8_t* product =
            rows + size_t{static_cast<uint8_t>(data[j * stride] ^ remainder[0])} * degree;
        for (size_t k = 0; k < degree; ++k) {
            remainder[k] = static_cast<uint8_t>(product[k] ^ remainder[k + 1]);
        }
    }
    for (size_t k = 0; k < degree; ++k) {
        ec[k * stride] = remainder[k];
    }
}

}  // namespace

DataMatrixReedSolomon::DataMatrixReedSolomon() : expTable(field.exp), logTable(field.log) {}

uint32_t DataMatrixReedSolomon::multiply(uint32_t a, uint32_t b) const {
    return DataMatrixGaloisField::multiply(expTable, logTable, a, b);
}

void DataMatrixReedSolomon::addErrorCorrection(ByteVector& codewords, int32_t symbolIndex) {
    if (symbolIndex < 0 || symbolIndex >= DataMatrixSymbolTable::symbolCount) {
        // Deliberately the bare code, not the exception: it reaches the host as an internal
        // error, which hosts have always seen for a symbol the compaction could not size.
        throw DataMatrixEncoderException::SYMBOL_SIZE;
    }
    const auto row = static_cast<size_t>(symbolIndex);
    const auto dataCount = static_cast<size_t>(DataMatrixSymbolTable::dataCodewords[row]);
    const auto ecCount = static_cast<size_t>(DataMatrixSymbolTable::ecCodewords[row]);
    const auto blockCount = static_cast<size_t>(DataMatrixSymbolTable::blocks[row]);

    // The error-correction area begins at the data capacity whatever the stream held: a longer
    // stream is cut there and a shorter one completed with zeros, so nothing is written past the
    // end of the stream.
    codewords.resize(dataCount);
    codewords.resize(dataCount + ecCount, 0);

    const size_t degree = ecCount / blockCount;
    const uint8_t* rows = productRowsOf(degree);
    if (rows == nullptr) {
        // The bare code on purpose, as above.
        throw DataMatrixEncoderException::SYMBOL_SIZE;
    }

    // Codeword i belongs to block i mod blockCount. Where the data does not divide evenly
    // (144 x 144: 1558 in 10 blocks) the first blocks take one codeword more.
    const size_t shortBlockData = dataCount / blockCount;
    const size_t longBlocks = dataCount % blockCount;
    uint8_t* stream = codewords.data();
    for (size_t block = 0; block < blockCount; ++block) {
        const size_t blockData = shortBlockData + (block < longBlocks ? 1 : 0);
        divideBlock(stream + block, blockData, blockCount, rows, degree, stream + dataCount + block);
    }
}

}  // namespace dmx
