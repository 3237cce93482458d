#include "symbol/DataMatrixReedSolomon.h"

#include <cstddef>

#include "plugin/DataMatrixEncoderException.h"
#include "symbol/DataMatrixGaloisField.h"
#include "symbol/DataMatrixGeneratorPolynomials.h"
#include "symbol/DataMatrixSymbolTable.h"

namespace dmx {

namespace {

using Polynomial = DataMatrixGeneratorPolynomials::Polynomial;

constexpr DataMatrixGaloisField field;

// Tables of the division step. A product f * g[k] is exp[log f + log g[k]]: the exp table runs
// twice round the field so the sum needs no reduction, and log 0 points past it into zeros, so a
// zero feedback term needs no branch.
constexpr uint16_t zeroLog = 2 * 255;

struct DivisionTables {
    std::array<uint16_t, 256> log{};
    std::array<uint8_t, zeroLog + 255> exp{};

    constexpr DivisionTables() {
        log[0] = zeroLog;
        for (size_t i = 1; i < log.size(); ++i) {
            log[i] = static_cast<uint16_t>(field.log[i]);
        }
        for (size_t i = 0; i < zeroLog; ++i) {
            exp[i] = static_cast<uint8_t>(field.exp[i % 255]);
        }
    }
};

constexpr DivisionTables division;

// Divides one block's data (count codewords, stride apart) by the generator and writes the
// remainder, highest coefficient first, to ec (stride apart).
void divideBlock(const uint8_t* data, size_t count, size_t stride, const Polynomial& generator, uint8_t* ec) {
    const auto degree = static_cast<size_t>(generator.degree);
    // remainder[degree] stays 0, so the last term of a step is the product alone.
    std::array<uint8_t, DataMatrixGeneratorPolynomials::maxDegree + 1> remainder{};
    const uint16_t* logCoefficients = generator.logCoefficients.data();
    for (size_t j = 0; j < count; ++j) {
        const uint32_t feedback = division.log[data[j * stride] ^ remainder[0]];
        for (size_t k = 0; k < degree; ++k) {
            remainder[k] = division.exp[feedback + logCoefficients[k]] ^ remainder[k + 1];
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

    const Polynomial* generator =
        DataMatrixGeneratorPolynomials::find(static_cast<int32_t>(ecCount / blockCount));
    if (generator == nullptr) {
        throw DataMatrixEncoderException::SYMBOL_SIZE;
    }

    // Codeword i belongs to block i mod blockCount. Where the data does not divide evenly
    // (144 x 144: 1558 in 10 blocks) the first blocks take one codeword more.
    const size_t shortBlockData = dataCount / blockCount;
    const size_t longBlocks = dataCount % blockCount;
    uint8_t* stream = codewords.data();
    for (size_t block = 0; block < blockCount; ++block) {
        const size_t blockData = shortBlockData + (block < longBlocks ? 1 : 0);
        divideBlock(stream + block, blockData, blockCount, *generator, stream + dataCount + block);
    }
}

}  // namespace dmx
