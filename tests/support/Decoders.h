#pragma once

// Independent Data Matrix readers (zxing-cpp, libdmtx) used as black-box oracles. Only where both
// were found for the target (DMX_HAVE_DECODERS).
#ifdef DMX_HAVE_DECODERS

#include <cstdint>
#include <optional>
#include <string>

#include "core/ByteVector.h"
#include "corvane_pmp.h"

namespace dmx {
class PmpImage;
}

namespace dmxtest {

// A one-bit image as the plug-in makes it: rows from the top, bytesPerRow bytes each, the most
// significant bit leftmost, 1 light. Not owned.
struct BitImage {
    const uint8_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytesPerRow = 0;
};

BitImage bitImageOf(const dmx::PmpImage& image);
BitImage bitImageOf(const ImageResultRecord& record);

// What a reader made of a symbol.
struct DecodedSymbol {
    // zxing: the message bytes; for GS1 (identifier "]d2") without the leading FNC1 and with
    // every later FNC1 as byte 29. libdmtx: the message bytes with every FNC1 dropped; NUL bytes
    // are kept, since its output is taken by length, not as a C string.
    dmx::ByteVector bytes;
    // zxing: "]d1", or "]d2" for GS1; libdmtx: empty.
    std::string symbologyIdentifier;

    // zxing only: the Structured Append sequence (0-based index, count and file identifier as
    // it prints it; -1, -1 and empty outside a sequence), the Reader Programming flag, whether an
    // ECI was read, and the text as the ECI says to read the bytes, in UTF-8.
    int sequenceIndex = -1;
    int sequenceSize = -1;
    std::string sequenceId;
    bool readerProgramming = false;
    bool hasEci = false;
    std::string text;

    // libdmtx only: the data codewords after error correction, pads included.
    dmx::ByteVector dataCodewords;
};

// zxing-cpp restricted to Data Matrix; the image is scaled up for it (it needs modules of at least
// 2 pixels). zxing-cpp 1.4 does not read the block interleaving of 144 x 144 as ISO/IEC 16022
// defines it: use libdmtx for that size.
std::optional<DecodedSymbol> decodeWithZxing(const BitImage& image);

// libdmtx, first symbol found; the image is scaled up for it (it misses some symbols of 2-pixel
// modules).
std::optional<DecodedSymbol> decodeWithDmtx(const BitImage& image);

}  // namespace dmxtest

#endif
