// The encodation constraints through the plug-in's table: minimal under a list of schemes, the
// 144 x 144 interleaving of early encoders, and scheme lists against the schemes forced alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Decoders.h"
#include "EncodeCall.h"
#include "LoadedPlugin.h"
#include "ParamRecords.h"
#include "RandomMessages.h"

#ifdef DMX_HAVE_DECODERS

using dmxtest::EncodeCall;
using dmxtest::EncoderObject;
using dmxtest::standardSet;

namespace {

std::string textOf(const dmx::ByteVector& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// One list of schemes for minimal, and the message it must carry on both decoders.
TEST(EncodationConstraints, SchemeListsDecodeOnBothReaders) {
    struct Case {
        const char* schemes;
        std::string message;
    };
    const Case cases[] = {
        {"ascii", "Hello, World 2027"},
        {"c40", "PART 4711 LOT AB12 W6x"},
        {"text", "lower case words, heZ"},
        {"x12", "ISA*00*1234>ABC\r"},
        {"edifact", "UNH+1+ORDERS:D:96A:UN'AB"},
        {"base256", std::string("\x01\xFF\x80 binary \xC3\xA9", 13)},
        {"c40,text", "Mixed Case And CAPITALS 42"},
        {"ascii,c40,text,x12,edifact,base256", "every scheme \xE9 ABC*>\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.schemes);
        const EncoderObject encoder;
        const EncodeCall call(encoder.get(), standardSet(300.0).addBytes("encodationSchemes", c.schemes),
                              c.message);
        ASSERT_EQ(call.result(), PMP_OK);
        const dmxtest::BitImage bits = dmxtest::bitImageOf(call.image());
        const auto zxing = dmxtest::decodeWithZxing(bits);
        const auto dmtx = dmxtest::decodeWithDmtx(bits);
        ASSERT_TRUE(zxing && dmtx);
        EXPECT_EQ(textOf(zxing->bytes), c.message);
        EXPECT_EQ(textOf(dmtx->bytes), c.message);
    }
}

// ASCII alone is the forced ASCII encodation; a list is never larger than any scheme of it forced
// alone (each forced scheme is one of the list's encodations).
TEST(EncodationConstraints, ListsAreNeverLargerThanTheirSchemesAlone) {
    dmxtest::RandomMessages random(1902);
    const char* const lists[] = {"ascii,c40", "ascii,text", "ascii,x12", "ascii,edifact", "ascii,base256"};
    const char* const alone[] = {"c40", "text", "x12", "edifact", "base256"};
    for (const auto& [message, label] : random.everyKind({3, 17, 60})) {
        const std::string text = textOf(message);
        const EncoderObject encoder;
        const EncodeCall list(encoder.get(), standardSet(300.0).addBytes("encodationSchemes", "ascii"), text);
        const EncodeCall forced(encoder.get(), standardSet(300.0).addBytes("encodation", "ascii"), text);
        ASSERT_EQ(list.result(), forced.result()) << label;
        if (list.result() == PMP_OK) {
            EXPECT_EQ(list.pixels(), forced.pixels()) << label;
        }
        for (size_t k = 0; k < std::size(lists); ++k) {
            const EncodeCall constrained(encoder.get(),
                                         standardSet(300.0).addBytes("encodationSchemes", lists[k]), text);
            const EncodeCall single(encoder.get(), standardSet(300.0).addBytes("encodation", alone[k]), text);
            if (single.result() == PMP_OK) {
                ASSERT_EQ(constrained.result(), PMP_OK) << label << ", " << lists[k];
                EXPECT_LE(constrained.image().width, single.image().width) << label << ", " << lists[k];
            }
        }
    }
}

// 144 x 144: "compat" is read by zxing-cpp 1.4 (which does not read the ISO/IEC 16022 order),
// "iso" by libdmtx (which reads only that order); every other size is the same either way.
TEST(EncodationConstraints, Interleave144ChangesOnly144x144) {
    std::string large;
    for (int i = 0; large.size() < 1500; ++i) {
        large += "line " + std::to_string(i) + " of a long message; ";
    }
    const EncoderObject encoder;
    const auto request = [](const char* interleave) {
        return standardSet(300.0).addBytes("symbolSize", "144x144").addBytes("interleave144", interleave);
    };
    const EncodeCall compat(encoder.get(), request("compat"), large);
    const EncodeCall iso(encoder.get(), request("iso"), large);
    ASSERT_EQ(compat.result(), PMP_OK);
    ASSERT_EQ(iso.result(), PMP_OK);
    EXPECT_NE(compat.pixels(), iso.pixels());
    const auto byZxing = dmxtest::decodeWithZxing(dmxtest::bitImageOf(compat.image()));
    ASSERT_TRUE(byZxing.has_value());
    EXPECT_EQ(textOf(byZxing->bytes), large);
    const auto byDmtx = dmxtest::decodeWithDmtx(dmxtest::bitImageOf(iso.image()));
    ASSERT_TRUE(byDmtx.has_value());
    EXPECT_EQ(textOf(byDmtx->bytes), large);
    EXPECT_FALSE(dmxtest::decodeWithZxing(dmxtest::bitImageOf(iso.image())).has_value());

    for (const char* size : {"10x10", "132x132", "16x48"}) {
        const EncodeCall plain(encoder.get(), standardSet(300.0).addBytes("symbolSize", size), "Hi");
        const EncodeCall rotated(
            encoder.get(),
            standardSet(300.0).addBytes("symbolSize", size).addBytes("interleave144", "compat"), "Hi");
        ASSERT_EQ(plain.result(), PMP_OK) << size;
        ASSERT_EQ(rotated.result(), PMP_OK) << size;
        EXPECT_EQ(plain.pixels(), rotated.pixels()) << size;
    }
}

}  // namespace

#endif
