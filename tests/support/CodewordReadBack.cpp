#ifdef DMX_HAVE_DECODERS

#include "CodewordReadBack.h"

#include "Decoders.h"
#include "SymbolPipeline.h"
#include "symbol/DataMatrixSymbolTable.h"

namespace dmxtest {

std::optional<dmx::ByteVector> readBackCodewords(const dmx::ByteVector& dataCodewords, int32_t symbolIndex) {
    const bool largest = symbolIndex == dmx::DataMatrixSymbolTable::largestSquare;
    const auto image = renderCodewords(dataCodewords, symbolIndex, largest ? 2 : 1);
    const auto decoded = largest ? decodeWithDmtx(bitImageOf(*image)) : decodeWithZxing(bitImageOf(*image));
    if (!decoded) {
        return std::nullopt;
    }
    return decoded->bytes;
}

}  // namespace dmxtest

#endif
