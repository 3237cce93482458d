// Whole requests through the plug-in's table, read back by independent decoders: every encodation's kind of
// message, GS1 element strings and all three parameter sets.
#ifdef DMX_HAVE_DECODERS

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Decoders.h"
#include "EncodeCall.h"
#include "LoadedPlugin.h"
#include "ParamRecords.h"
#include "SymbolImageCheck.h"

using dmxtest::codewordCountSet;
using dmxtest::EncodeCall;
using dmxtest::EncoderObject;
using dmxtest::paperMetaDataSet;
using dmxtest::ParamRecords;
using dmxtest::standardSet;

namespace {

// Copies the bytes one for one with no character set conversion, so NULs and bytes above 0x7F
// compare exactly with the message.
std::string asText(const dmx::ByteVector& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The values 1 to 255 in order. NUL is left out, which keeps this message within reach of the
// libdmtx check in expectRoundTrip.
std::string allBytes() {
    std::string bytes;
    for (int value = 1; value < 256; ++value) {
        bytes += static_cast<char>(value);
    }
    return bytes;
}

struct Case {
    const char* label;
    ParamRecords params;
    std::string message;
    std::string decoded;  // what a reader gives back
    std::string identifier;
    bool dmtxReads = true;  // libdmtx finds no symbol of 1-pixel modules
};

// Encodes one case, checks the image, then reads it back. A failed ASSERT here leaves this helper
// alone, so the caller's loop still goes on to its next case; the trace label tells which one
// failed.
void expectRoundTrip(const Case& c) {
    SCOPED_TRACE(c.label);
    const EncoderObject encoder;
    const EncodeCall call(encoder.get(), c.params, c.message);
    ASSERT_EQ(call.result(), PMP_OK);
    // An empty string means no fault. This is an EXPECT, so the decoders still run on an image
    // with a fault and show whether it reads.
    EXPECT_EQ(dmxtest::symbolImageFault(call.image()), "");
    const dmxtest::BitImage image = dmxtest::bitImageOf(call.image());

    const std::optional<dmxtest::DecodedSymbol> zxing = dmxtest::decodeWithZxing(image);
    ASSERT_TRUE(zxing.has_value());
    EXPECT_EQ(asText(zxing->bytes), c.decoded);
    EXPECT_EQ(zxing->symbologyIdentifier, c.identifier);

    // libdmtx drops FNC1 and stops at a NUL: a second reader for plain messages without NUL.
    if (c.dmtxReads && c.identifier == "]d1" && c.message.find('\0') == std::string::npos) {
        // The guard admits "]d1" cases, whose message and decoded text are equal here, so
        // comparing with the message is enough.
        const std::optional<dmxtest::DecodedSymbol> dmtx = dmxtest::decodeWithDmtx(image);
        ASSERT_TRUE(dmtx.has_value());
        EXPECT_EQ(asText(dmtx->bytes), c.message);
    }
}

TEST(RoundTrip, MessagesOfEveryKindDecodeToThemselves) {
    // The Base 256 message gives its length of 8 explicitly because its fourth byte is NUL:
    // without the length the string would end after three bytes.
    const std::string messages[] = {
        "",
        "1234567890123456789012345678901234567890",                                    // digit pairs
        "DATA MATRIX ECC 200 IN CAPITALS 0123",                                        // C40
        "data matrix in small letters and 12 digits",                                  // Text
        "X12*SEGMENT>DATA<0123 ABC*DEF>",                                              // X12
        std::string("\x80\xFF\xE9\x00\x01\x7F\xC3\xA9", 8) + std::string(40, '\xB7'),  // Base 256
        allBytes(),
        std::string(1000, '7'),
        "Mixed: Hello, World! 42 + tabs\tand\r\nlines",
    };
    for (const std::string& message : messages) {
        expectRoundTrip({"automatic", standardSet(300.0), message, message, "]d1"});
    }
}

// The brackets around the application identifiers are not encoded: 2 + 14 + 2 + 6 digits remain in
// the first case. The expected text with byte 29 is split into two literals because the digits
// after \x1D would otherwise join the hex escape.
TEST(RoundTrip, Gs1ElementStrings) {
    // A variable-length field followed by another is closed by FNC1, which zxing shows as byte 29.
    const Case cases[] = {
        {"fixed lengths", standardSet(300.0).addInt("gs1", 1), "(01)09501101530003(17)250101",
         "010950110153000317250101", "]d2"},
        {"variable length last", standardSet(300.0).addInt("gs1", 1), "(01)09501101530003(10)ABC123",
         "010950110153000310ABC123", "]d2"},
        {"variable length inside", standardSet(300.0).addInt("gs1", 1), "(10)ABC123(17)250101",
         "10ABC123\x1D"
         "17250101",
         "]d2"},
    };
    for (const Case& c : cases) {
        expectRoundTrip(c);
    }
}

// The same message goes through each set, so a failure points at the set or the image size. The
// trailing false keeps libdmtx away from the 1-pixel modules.
TEST(RoundTrip, EveryParameterSetAndImageSize) {
    const std::string message = "Parameter sets 0, 1 and 2";
    const Case cases[] = {
        {"set 0, 3 px modules", paperMetaDataSet(600.0, 3), message, message, "]d1"},
        {"set 0, 1 px modules", paperMetaDataSet(600.0, 1), message, message, "]d1", false},
        {"set 1, default module width", standardSet(300.0), message, message, "]d1"},
        {"set 1, larger image", standardSet(300.0, 1.0, 0.75), message, message, "]d1"},
        {"set 2, 3 px modules", codewordCountSet().addDouble("XSymWidth", 0.01), message, message, "]d1"},
    };
    for (const Case& c : cases) {
        expectRoundTrip(c);
    }
}

}  // namespace

#endif
