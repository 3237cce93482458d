/*
 * Turns ready-made data codewords into a module matrix and then into an image, so a test can enter
 * at either stage; the matrix carries the result from one to the other.
 */
#include "SymbolPipeline.h"

#include "symbol/DataMatrixImageBuilder.h"
#include "symbol/DataMatrixMatrixBuilder.h"
#include "symbol/DataMatrixReedSolomon.h"

namespace dmxtest {

void buildMatrix(const dmx::ByteVector& dataCodewords, int32_t symbolIndex, dmx::DataMatrixMatrix& matrix) {
    // Error correction works on the vector it is handed, so a copy keeps the caller's codewords as
    // they were.
    dmx::ByteVector codewords = dataCodewords;
    dmx::DataMatrixReedSolomon::addErrorCorrection(codewords, symbolIndex);
    dmx::DataMatrixMatrixBuilder::build(codewords, symbolIndex, matrix);
}

dmx::PmpImage renderMatrix(const dmx::DataMatrixMatrix& matrix, int32_t moduleSize) {
    return dmx::DataMatrixImageBuilder::build(matrix, 0, 0, moduleSize);
}

dmx::PmpImage renderCodewords(const dmx::ByteVector& dataCodewords, int32_t symbolIndex, int32_t moduleSize) {
    dmx::DataMatrixMatrix matrix;
    buildMatrix(dataCodewords, symbolIndex, matrix);
    return renderMatrix(matrix, moduleSize);
}

}  // namespace dmxtest
