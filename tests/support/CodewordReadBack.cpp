#ifdef DMX_HAVE_DECODERS

#include "CodewordReadBack.h"

#include "SymbolPipeline.h"
#include "iso16022/DataMatrixSymbolTable.h"

namespace dmxtest {

std::optional<DecodedSymbol> readBackCodewords(const dmx::ByteVector& dataCodewords, int32_t symbolIndex) {
    // libdmtx misreads some of the largest symbols below 3 pixels a module.
    if (symbolIndex == dmx::DataMatrixSymbolTable::largestSquare) {
        return decodeWithDmtx(bitImageOf(renderCodewords(dataCodewords, symbolIndex, 3)));
    }
    return decodeWithZxing(bitImageOf(renderCodewords(dataCodewords, symbolIndex, 1)));
}

}  // namespace dmxtest

#endif
