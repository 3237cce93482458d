// The symbol options through the plug-in's table, as a host sends them: what each one refuses,
// and how the symbols they ask for read on the independent decoders (zxing-cpp reports the
// Structured Append sequence, the Reader Programming flag and ECIs; libdmtx gives the corrected data
// codewords, which show the prefix codewords themselves).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Decoders.h"
#include "EncodeCall.h"
#include "LoadedPlugin.h"
#include "ParamRecords.h"
#include "RandomMessages.h"
#include "corvane_pmp.hpp"

using dmxtest::codewordCountSet;
using dmxtest::EncodeCall;
using dmxtest::EncoderObject;
using dmxtest::failedEncodeResult;
using dmxtest::paperMetaDataSet;
using dmxtest::ParamRecords;
using dmxtest::standardSet;

namespace {

std::string digits(size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        text += static_cast<char>('0' + i % 10);
    }
    return text;
}

TEST(SymbolOptions, BadValuesAndForbiddenCombinationsAreRefused) {
    struct Case {
        const char* label;
        ParamRecords params;
        std::string message;
        int32_t result;
    };
    const std::string gs1 = "(01)09501101530003";
    const Case cases[] = {
        {"shape of another kind", standardSet(300.0).addInt("symbolShape", 1), "A", PMP_BAD_ARGUMENT},
        {"shape in capitals", standardSet(300.0).addBytes("symbolShape", "Square"), "A", PMP_BAD_ARGUMENT},
        {"empty shape", standardSet(300.0).addBytes("symbolShape", ""), "A", PMP_BAD_ARGUMENT},
        {"shape with a NUL", standardSet(300.0).addBytes("symbolShape", std::string("any\0", 4)), "A",
         PMP_BAD_ARGUMENT},
        {"size of another kind", standardSet(300.0).addInt("symbolSize", 26), "A", PMP_BAD_ARGUMENT},
        {"size with a capital X", standardSet(300.0).addBytes("symbolSize", "26X26"), "A", PMP_BAD_ARGUMENT},
        {"size columns first", standardSet(300.0).addBytes("symbolSize", "18x8"), "A", PMP_BAD_ARGUMENT},
        {"size not in the tables", standardSet(300.0).addBytes("symbolSize", "26x27"), "A", PMP_BAD_ARGUMENT},
        {"size with a leading zero", standardSet(300.0).addBytes("symbolSize", "026x26"), "A",
         PMP_BAD_ARGUMENT},
        {"size without columns", standardSet(300.0).addBytes("symbolSize", "26x"), "A", PMP_BAD_ARGUMENT},
        {"size without rows", standardSet(300.0).addBytes("symbolSize", "x26"), "A", PMP_BAD_ARGUMENT},
        {"size of three numbers", standardSet(300.0).addBytes("symbolSize", "26x26x26"), "A",
         PMP_BAD_ARGUMENT},
        {"size with a space", standardSet(300.0).addBytes("symbolSize", "26x 26"), "A", PMP_BAD_ARGUMENT},
        {"size of many digits", standardSet(300.0).addBytes("symbolSize", "99999999999x26"), "A",
         PMP_BAD_ARGUMENT},
        {"unknown encodation", standardSet(300.0).addBytes("encodation", "ASCII"), "A", PMP_BAD_ARGUMENT},
        {"encodation of another kind", standardSet(300.0).addInt("encodation", 0), "A", PMP_BAD_ARGUMENT},
        {"negative ECI", standardSet(300.0).addInt("eci", -1), "A", PMP_BAD_ARGUMENT},
        {"ECI above 999999", standardSet(300.0).addInt("eci", 1000000), "A", PMP_BAD_ARGUMENT},
        {"ECI as a Double", standardSet(300.0).addDouble("eci", 26.0), "A", PMP_BAD_ARGUMENT},
        {"ECI as a Short", standardSet(300.0).addShort("eci", 26), "A", PMP_BAD_ARGUMENT},
        {"ECI with GS1", standardSet(300.0).addInt("gs1", 1).addInt("eci", 26), gs1, PMP_BAD_ARGUMENT},
        {"position 0", standardSet(300.0).addBytes("structuredAppend", "0/2/1"), "A", PMP_BAD_ARGUMENT},
        {"position past the total", standardSet(300.0).addBytes("structuredAppend", "3/2/1"), "A",
         PMP_BAD_ARGUMENT},
        {"a sequence of one", standardSet(300.0).addBytes("structuredAppend", "1/1/1"), "A",
         PMP_BAD_ARGUMENT},
        {"a sequence of 17", standardSet(300.0).addBytes("structuredAppend", "1/17/1"), "A",
         PMP_BAD_ARGUMENT},
        {"file identifier 0", standardSet(300.0).addBytes("structuredAppend", "1/2/0"), "A",
         PMP_BAD_ARGUMENT},
        {"file identifier 64517", standardSet(300.0).addBytes("structuredAppend", "1/2/64517"), "A",
         PMP_BAD_ARGUMENT},
        {"no file identifier", standardSet(300.0).addBytes("structuredAppend", "1/2"), "A", PMP_BAD_ARGUMENT},
        {"four fields", standardSet(300.0).addBytes("structuredAppend", "1/2/3/4"), "A", PMP_BAD_ARGUMENT},
        {"an empty field", standardSet(300.0).addBytes("structuredAppend", "1//3"), "A", PMP_BAD_ARGUMENT},
        {"a signed field", standardSet(300.0).addBytes("structuredAppend", "+1/2/3"), "A", PMP_BAD_ARGUMENT},
        {"sequence of another kind", standardSet(300.0).addInt("structuredAppend", 1), "A", PMP_BAD_ARGUMENT},
        {"reader programming 2", standardSet(300.0).addInt("readerProgramming", 2), "A", PMP_BAD_ARGUMENT},
        {"reader programming -1", standardSet(300.0).addInt("readerProgramming", -1), "A", PMP_BAD_ARGUMENT},
        {"reader programming as Bytes", standardSet(300.0).addBytes("readerProgramming", "1"), "A",
         PMP_BAD_ARGUMENT},
        {"reader programming with GS1", standardSet(300.0).addInt("gs1", 1).addInt("readerProgramming", 1),
         gs1, PMP_BAD_ARGUMENT},
        {"reader programming in a sequence",
         standardSet(300.0).addInt("readerProgramming", 1).addBytes("structuredAppend", "1/2/1"), "A",
         PMP_BAD_ARGUMENT},
        {"the first record of a name counts",
         standardSet(300.0).addBytes("symbolShape", "round").addBytes("symbolShape", "square"), "A",
         PMP_BAD_ARGUMENT},
        // The other parameters are checked first, the options before any compaction.
        {"resolution before options", standardSet(0.5).addBytes("symbolShape", "round"), "A",
         PMP_BAD_RESOLUTION},
        {"module width before options",
         standardSet(300.0).addDouble("moduleWidth", 0.001).addBytes("symbolShape", "round"), "A",
         PMP_BAD_MODULE_WIDTH},
        {"options before the GS1 check", standardSet(300.0).addInt("gs1", 1).addBytes("symbolShape", "round"),
         "no element string", PMP_BAD_ARGUMENT},
        {"options before the length", standardSet(300.0).addBytes("symbolShape", "round"),
         std::string(5000, 'x'), PMP_BAD_ARGUMENT},
        {"GS1 check with good options", standardSet(300.0).addInt("gs1", 1).addBytes("symbolShape", "any"),
         "no element string", PMP_BAD_DATA},
        // 5 data codewords in 8 x 18, 6 needed; 3 in 10 x 10 with 4 more for Structured Append.
        {"fixed size too small", standardSet(300.0).addBytes("symbolSize", "8x18"), digits(12),
         PMP_MESSAGE_TOO_BIG},
        {"prefix fills the fixed size",
         standardSet(300.0).addBytes("symbolSize", "10x10").addBytes("structuredAppend", "1/2/1"), "",
         PMP_MESSAGE_TOO_BIG},
        {"rectangles hold 49 codewords", standardSet(300.0).addBytes("symbolShape", "rectangle"),
         std::string(50, '\xB7'), PMP_MESSAGE_TOO_BIG},
        {"unknown scheme", standardSet(300.0).addBytes("encodationSchemes", "ascii,latin"), "A",
         PMP_BAD_ARGUMENT},
        {"scheme in capitals", standardSet(300.0).addBytes("encodationSchemes", "C40"), "A",
         PMP_BAD_ARGUMENT},
        {"empty scheme list", standardSet(300.0).addBytes("encodationSchemes", ""), "A", PMP_BAD_ARGUMENT},
        {"empty scheme in the list", standardSet(300.0).addBytes("encodationSchemes", "c40,,text"), "A",
         PMP_BAD_ARGUMENT},
        {"trailing comma", standardSet(300.0).addBytes("encodationSchemes", "c40,"), "A", PMP_BAD_ARGUMENT},
        {"scheme with a space", standardSet(300.0).addBytes("encodationSchemes", "c40, text"), "A",
         PMP_BAD_ARGUMENT},
        {"scheme list of another kind", standardSet(300.0).addInt("encodationSchemes", 1), "A",
         PMP_BAD_ARGUMENT},
        {"forced scheme not in the list",
         standardSet(300.0).addBytes("encodation", "x12").addBytes("encodationSchemes", "c40"), "A",
         PMP_BAD_ARGUMENT},
        {"minimum above the maximum",
         standardSet(300.0).addBytes("symbolSizeMin", "20x20").addBytes("symbolSizeMax", "16x16"), "A",
         PMP_BAD_ARGUMENT},
        {"minimum not a square", standardSet(300.0).addBytes("symbolSizeMin", "8x18"), "A", PMP_BAD_ARGUMENT},
        {"maximum not a rectangle",
         standardSet(300.0).addBytes("symbolShape", "rectangle").addBytes("symbolSizeMax", "20x20"), "A",
         PMP_BAD_ARGUMENT},
        {"maximum DMRE outside dmre",
         standardSet(300.0).addBytes("symbolShape", "any").addBytes("symbolSizeMax", "8x48"), "A",
         PMP_BAD_ARGUMENT},
        {"minimum not in the tables", standardSet(300.0).addBytes("symbolSizeMin", "11x11"), "A",
         PMP_BAD_ARGUMENT},
        {"minimum with a leading zero", standardSet(300.0).addBytes("symbolSizeMin", "010x010"), "A",
         PMP_BAD_ARGUMENT},
        {"maximum of another kind", standardSet(300.0).addInt("symbolSizeMax", 20), "A", PMP_BAD_ARGUMENT},
        {"fixed size below the minimum",
         standardSet(300.0).addBytes("symbolSize", "10x10").addBytes("symbolSizeMin", "12x12"), "A",
         PMP_BAD_ARGUMENT},
        {"interleaving in capitals", standardSet(300.0).addBytes("interleave144", "ISO"), "A",
         PMP_BAD_ARGUMENT},
        {"empty interleaving", standardSet(300.0).addBytes("interleave144", ""), "A", PMP_BAD_ARGUMENT},
        {"interleaving of another kind", standardSet(300.0).addInt("interleave144", 1), "A",
         PMP_BAD_ARGUMENT},
        {"bad list before the length", standardSet(300.0).addBytes("encodationSchemes", "none"),
         std::string(5000, 'x'), PMP_BAD_ARGUMENT},
        // 16 x 16 holds 12 codewords.
        {"more than the maximum", standardSet(300.0).addBytes("symbolSizeMax", "16x16"), digits(26),
         PMP_MESSAGE_TOO_BIG},
        {"more than the maximum, minimal",
         standardSet(300.0).addBytes("symbolSizeMax", "16x16").addBytes("encodationSchemes", "ascii,c40"),
         std::string(19, 'A'), PMP_MESSAGE_TOO_BIG},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(failedEncodeResult(c.params, c.message), c.result) << c.label;
    }
}

TEST(SymbolOptions, OptionsAtTheirDefaultsGiveTheImageOfARequestWithoutThem) {
    // "square" and "auto" are the choices every request made before the options existed; naming
    // them asks for nothing else, in every parameter set and on the GS1 path.
    struct Base {
        const char* label;
        ParamRecords params;
        std::string message;
    };
    const Base bases[] = {
        {"set 0", paperMetaDataSet(600.0, 3), "Parameter set 0"},
        {"set 1", standardSet(300.0, 1.0, 1.0), std::string(300, '7') + "text AND CAPITALS"},
        {"set 2", codewordCountSet().addDouble("XSymWidth", 0.01), "x12*DATA>0123"},
        {"GS1", standardSet(300.0).addInt("gs1", 1), "(01)09501101530003(10)AB12(17)251231"},
        {"empty", standardSet(300.0), ""},
    };
    for (const Base& base : bases) {
        const EncoderObject encoder;
        const EncodeCall plain(encoder.get(), base.params, base.message);
        ASSERT_EQ(plain.result(), PMP_OK) << base.label;
        const ParamRecords defaults[] = {
            ParamRecords(base.params).addBytes("symbolShape", "square"),
            ParamRecords(base.params).addBytes("encodation", "auto"),
            ParamRecords(base.params).addInt("readerProgramming", 0),
            ParamRecords(base.params).addBytes("encodation", "auto").addBytes("symbolShape", "square"),
            ParamRecords(base.params).addBytes("interleave144", "iso"),
        };
        for (const ParamRecords& params : defaults) {
            const EncodeCall named(encoder.get(), params, base.message);
            ASSERT_EQ(named.result(), PMP_OK) << base.label;
            EXPECT_EQ(named.image().width, plain.image().width) << base.label;
            EXPECT_EQ(named.image().height, plain.image().height) << base.label;
            EXPECT_EQ(named.pixels(), plain.pixels()) << base.label;
        }
    }
}

// The symbols themselves, read back where the decoders exist for the target.
#ifdef DMX_HAVE_DECODERS

// Set 1 without "moduleWidth": 0.01333333 x 300 + 0.5, truncated.
constexpr int32_t defaultModulePixels = 4;

std::string asText(const dmx::ByteVector& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// "RxC" of the symbol in an image of the default size: the symbol and one module of quiet zone
// on every side.
std::string symbolSizeOf(const ImageResultRecord& image, int32_t modulePixels) {
    return std::to_string(image.height / modulePixels - 2) + "x" +
           std::to_string(image.width / modulePixels - 2);
}

// Set 1 at 300 pixels per inch with one Bytes option.
ParamRecords withOption(std::string_view name, std::string_view value) {
    return standardSet(300.0).addBytes(name, value);
}

// Which decoder reads a size: zxing-cpp all but 144 x 144, libdmtx all but DMRE.
struct Readers {
    bool zxing = true;
    bool dmtx = true;
};

struct Decoded {
    std::optional<dmxtest::DecodedSymbol> zxing;
    std::optional<dmxtest::DecodedSymbol> dmtx;
};

Decoded decodeWith(const ImageResultRecord& image, Readers readers) {
    const dmxtest::BitImage bits = dmxtest::bitImageOf(image);
    Decoded decoded;
    if (readers.zxing) {
        decoded.zxing = dmxtest::decodeWithZxing(bits);
        EXPECT_TRUE(decoded.zxing.has_value()) << "zxing-cpp read no symbol";
    }
    if (readers.dmtx) {
        decoded.dmtx = dmxtest::decodeWithDmtx(bits);
        EXPECT_TRUE(decoded.dmtx.has_value()) << "libdmtx read no symbol";
    }
    return decoded;
}

TEST(SymbolOptions, ShapesAndSizesChooseTheSymbolAndDecode) {
    struct Case {
        const char* label;
        ParamRecords params;
        std::string message;
        std::string size;
        Readers readers;
    };
    // n digits are n / 2 ASCII codewords, which "auto" keeps for them.
    const Case cases[] = {
        {"square", withOption("symbolShape", "square"), digits(32), "18x18", {}},
        {"smallest rectangle", withOption("symbolShape", "rectangle"), "Hello", "8x18", {}},
        {"rectangle of 16 codewords", withOption("symbolShape", "rectangle"), digits(32), "12x26", {}},
        {"largest rectangle", withOption("symbolShape", "rectangle"), digits(98), "16x48", {}},
        // 12 x 26 (312 modules) holds 16 codewords where 18 x 18 needs 324.
        {"any: the rectangle is smaller", withOption("symbolShape", "any"), digits(32), "12x26", {}},
        // 12 x 12 and 8 x 18 both have 144 modules and hold 5 codewords.
        {"any: the square on an equal area", withOption("symbolShape", "any"), digits(10), "12x12", {}},
        {"any: no rectangle holds 50", withOption("symbolShape", "any"), digits(100), "32x32", {}},
        // 20 x 44 (880 modules) holds 56, 26 x 40 (1040) holds 70: 32 x 32 and 36 x 36 need more.
        {"dmre of 50 codewords", withOption("symbolShape", "dmre"), digits(100), "20x44", {true, false}},
        {"dmre of 70 codewords", withOption("symbolShape", "dmre"), digits(140), "26x40", {true, false}},
        {"dmre: a square still wins", withOption("symbolShape", "dmre"), digits(10), "12x12", {}},
        {"fixed rectangle", withOption("symbolSize", "16x48"), "Hello", "16x48", {}},
        {"fixed DMRE", withOption("symbolSize", "8x144"), "Hello", "8x144", {true, false}},
        {"fixed largest square", withOption("symbolSize", "144x144"), "Hello", "144x144", {false, true}},
        {"size overrides shape",
         withOption("symbolShape", "rectangle").addBytes("symbolSize", "20x20"),
         "Hello",
         "20x20",
         {}},
        {"first shape counts",
         withOption("symbolShape", "rectangle").addBytes("symbolShape", "square"),
         "Hello",
         "8x18",
         {}},
        // A minimum holds the symbol at its size; a maximum of the shape family leaves the smaller.
        {"minimum size", withOption("symbolSizeMin", "20x20"), "Hello", "20x20", {}},
        {"minimum rectangle among any",
         withOption("symbolShape", "any").addBytes("symbolSizeMin", "12x26"),
         "Hello",
         "12x26",
         {}},
        // 12 x 26 (312 modules) holds 16 codewords, fewer than 18 x 18's 18.
        {"minimum square among any",
         withOption("symbolShape", "any").addBytes("symbolSizeMin", "18x18"),
         "Hello",
         "18x18",
         {}},
        {"maximum above the need", withOption("symbolSizeMax", "26x26"), "Hello", "12x12", {}},
        {"minimum and maximum alike",
         withOption("symbolSizeMin", "24x24").addBytes("symbolSizeMax", "24x24"),
         digits(10),
         "24x24",
         {}},
        {"maximum rectangle",
         withOption("symbolShape", "rectangle").addBytes("symbolSizeMax", "12x36"),
         digits(44),
         "12x36",
         {}},
        // C40 with its end of data in a rectangle: 1 + 2 x 8 codewords for 24 capitals, then 2 in ASCII
        // after the unlatch: 20, in 12 x 36 (22).
        {"C40 in a rectangle",
         withOption("symbolShape", "rectangle"),
         "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
         "12x36",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const EncoderObject encoder;
        const EncodeCall call(encoder.get(), c.params, c.message);
        ASSERT_EQ(call.result(), PMP_OK);
        EXPECT_EQ(symbolSizeOf(call.image(), defaultModulePixels), c.size);
        const Decoded decoded = decodeWith(call.image(), c.readers);
        if (decoded.zxing) {
            EXPECT_EQ(asText(decoded.zxing->bytes), c.message);
        }
        if (decoded.dmtx) {
            EXPECT_EQ(asText(decoded.dmtx->bytes), c.message);
        }
    }
}

TEST(SymbolOptions, StructuredAppendGivesPositionCountAndFileIdentifier) {
    struct Case {
        const char* value;
        int index;  // zxing counts from 0
        int count;
        // zxing prints the two identifier codewords as one number, high x 256 + low.
        const char* zxingId;
        dmx::ByteVector prefix;
    };
    // The identifier ID is the codewords (ID - 1) / 254 + 1 and (ID - 1) % 254 + 1.
    const Case cases[] = {
        {"1/2/1", 0, 2, "257", {233, 15, 1, 1}},
        {"2/2/1", 1, 2, "257", {233, 31, 1, 1}},
        {"1/16/254", 0, 16, "510", {233, 1, 1, 254}},
        {"3/7/255", 2, 7, "513", {233, 42, 2, 1}},
        {"5/9/64515", 4, 9, "65277", {233, 72, 254, 253}},
        {"16/16/64516", 15, 16, "65278", {233, 241, 254, 254}},
    };
    const std::string message = "part of a longer message";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const EncoderObject encoder;
        const EncodeCall call(encoder.get(), standardSet(300.0).addBytes("structuredAppend", c.value),
                              message);
        ASSERT_EQ(call.result(), PMP_OK);
        const Decoded decoded = decodeWith(call.image(), {});
        ASSERT_TRUE(decoded.zxing && decoded.dmtx);
        EXPECT_EQ(asText(decoded.zxing->bytes), message);
        EXPECT_EQ(decoded.zxing->sequenceIndex, c.index);
        EXPECT_EQ(decoded.zxing->sequenceSize, c.count);
        EXPECT_EQ(decoded.zxing->sequenceId, c.zxingId);
        const dmx::ByteVector& codewords = decoded.dmtx->dataCodewords;
        EXPECT_EQ(dmx::ByteVector(codewords.begin(), codewords.begin() + 4), c.prefix);
    }
}

TEST(SymbolOptions, ReaderProgrammingIsReportedAndStandsFirst) {
    const std::string message = "configure";
    for (const bool programming : {false, true}) {
        SCOPED_TRACE(programming);
        const EncoderObject encoder;
        const EncodeCall call(encoder.get(),
                              standardSet(300.0).addInt("readerProgramming", programming ? 1 : 0), message);
        ASSERT_EQ(call.result(), PMP_OK);
        const Decoded decoded = decodeWith(call.image(), {});
        ASSERT_TRUE(decoded.zxing && decoded.dmtx);
        EXPECT_EQ(asText(decoded.zxing->bytes), message);
        EXPECT_EQ(decoded.zxing->readerProgramming, programming);
        EXPECT_EQ(decoded.dmtx->dataCodewords.front() == 234, programming);
    }
}

TEST(SymbolOptions, EciDesignatorsInEachLengthAndTheirCharacterSets) {
    struct Case {
        int32_t designator;
        std::string message;
        dmx::ByteVector codewords;  // 241 and the designator
        std::string text;           // as zxing reads the bytes under the ECI; empty: not checked
    };
    const Case cases[] = {
        {26,
         "Gr\xC3\xBC\xC3\x9F"
         "e aus \xE6\x9D\xB1\xE4\xBA\xAC",
         {241, 27},
         "Gr\xC3\xBC\xC3\x9F"
         "e aus \xE6\x9D\xB1\xE4\xBA\xAC"},
        {3, "caf\xE9", {241, 4}, "caf\xC3\xA9"},
        {0, "abc", {241, 1}, ""},
        {126, "abc", {241, 127}, ""},
        {127, "abc", {241, 128, 1}, ""},
        {16382, "abc", {241, 191, 254}, ""},
        {16383, "abc", {241, 192, 1, 1}, ""},
        {999999, "abc", {241, 207, 63, 129}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.designator);
        const EncoderObject encoder;
        const EncodeCall call(encoder.get(), standardSet(300.0).addInt("eci", c.designator), c.message);
        ASSERT_EQ(call.result(), PMP_OK);
        const Decoded decoded = decodeWith(call.image(), {});
        ASSERT_TRUE(decoded.zxing && decoded.dmtx);
        EXPECT_TRUE(decoded.zxing->hasEci);
        EXPECT_EQ(asText(decoded.zxing->bytes), c.message);
        if (!c.text.empty()) {
            EXPECT_EQ(decoded.zxing->text, c.text);
        }
        const dmx::ByteVector& codewords = decoded.dmtx->dataCodewords;
        EXPECT_EQ(dmx::ByteVector(codewords.begin(),
                                  codewords.begin() + static_cast<ptrdiff_t>(c.codewords.size())),
                  c.codewords);
    }
}

TEST(SymbolOptions, OptionsCombineWithGs1AndEveryParameterSet) {
    struct Case {
        const char* label;
        ParamRecords params;
        int32_t modulePixels;
        std::string message;
        std::string decoded;
        std::string identifier;
        std::string size;  // empty: not checked
        int sequenceIndex;
    };
    const std::string gs1 = "(01)09501101530003(10)AB12(17)251231";
    const std::string gs1Read =
        "010950110153000310AB12\x1D"
        "17251231";
    const std::string text = "all three parameter sets";
    const Case cases[] = {
        // FNC1 follows Structured Append, in the fifth position, and still marks GS1.
        {"GS1 in a sequence", standardSet(300.0).addInt("gs1", 1).addBytes("structuredAppend", "2/3/9"),
         defaultModulePixels, gs1, gs1Read, "]d2", "", 1},
        // FNC1, 8 digit pairs, 10, A, B, 12, FNC1, 4 digit pairs: 18 codewords, in 12 x 36 (22).
        {"GS1 in a rectangle", standardSet(300.0).addInt("gs1", 1).addBytes("symbolShape", "rectangle"),
         defaultModulePixels, gs1, gs1Read, "]d2", "12x36", -1},
        {"GS1 in a fixed size", standardSet(300.0).addInt("gs1", 1).addBytes("symbolSize", "32x32"),
         defaultModulePixels, gs1, gs1Read, "]d2", "32x32", -1},
        {"set 0", paperMetaDataSet(600.0, 3).addBytes("structuredAppend", "1/2/5"), 3, text, text, "]d1", "",
         0},
        {"set 1", standardSet(300.0).addBytes("structuredAppend", "1/2/5"), defaultModulePixels, text, text,
         "]d1", "", 0},
        // "XSymWidth" 0.01 x 300 + 0.5 gives 3 pixels.
        {"set 2", codewordCountSet().addDouble("XSymWidth", 0.01).addBytes("structuredAppend", "1/2/5"), 3,
         text, text, "]d1", "", 0},
        {"set 2 rectangle", codewordCountSet().addDouble("XSymWidth", 0.01).addBytes("symbolSize", "12x36"),
         3, text, text, "]d1", "12x36", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const EncoderObject encoder;
        const EncodeCall call(encoder.get(), c.params, c.message);
        ASSERT_EQ(call.result(), PMP_OK);
        if (!c.size.empty()) {
            EXPECT_EQ(symbolSizeOf(call.image(), c.modulePixels), c.size);
        }
        const Decoded decoded = decodeWith(call.image(), {true, false});
        ASSERT_TRUE(decoded.zxing);
        EXPECT_EQ(asText(decoded.zxing->bytes), c.decoded);
        EXPECT_EQ(decoded.zxing->symbologyIdentifier, c.identifier);
        EXPECT_EQ(decoded.zxing->sequenceIndex, c.sequenceIndex);
    }
}

TEST(SymbolOptions, RenderedRectanglesHaveSquareModulesCentredInTheImage) {
    // 1 x 1 inch at 300 pixels per inch: 300 x 300 pixels around a 16 x 48 symbol of 4-pixel
    // modules (with its quiet zone 200 x 72), so the dark rows lie inside the middle third.
    const EncoderObject encoder;
    const EncodeCall call(encoder.get(), standardSet(300.0, 1.0, 1.0).addBytes("symbolSize", "16x48"),
                          "Hello");
    ASSERT_EQ(call.result(), PMP_OK);
    EXPECT_EQ(call.image().width, 300);
    EXPECT_EQ(call.image().height, 300);
    const Decoded decoded = decodeWith(call.image(), {});
    ASSERT_TRUE(decoded.zxing && decoded.dmtx);
    EXPECT_EQ(asText(decoded.zxing->bytes), "Hello");
    // The dark bounding box: 48 x 4 = 192 wide and 16 x 4 = 64 high, centred.
    const std::vector<uint8_t> pixels = call.pixels();
    const int32_t bytesPerRow = (call.image().width + 7) / 8;
    int32_t top = -1, bottom = -1, left = call.image().width, right = -1;
    for (int32_t y = 0; y < call.image().height; ++y) {
        for (int32_t x = 0; x < call.image().width; ++x) {
            const bool dark =
                ((pixels[static_cast<size_t>(y * bytesPerRow + x / 8)] >> (7 - x % 8)) & 1) == 0;
            if (dark) {
                top = top < 0 ? y : top;
                bottom = y;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    EXPECT_EQ(right - left + 1, 192);
    EXPECT_EQ(bottom - top + 1, 64);
    EXPECT_EQ(left, (300 - 192) / 2);
    EXPECT_EQ(top, (300 - 64) / 2);
}

TEST(SymbolOptions, ForcedEncodationsTakeThePrefixToo) {
    struct Case {
        const char* encodation;
        std::string message;
    };
    const Case cases[] = {
        {"ascii", "ascii 123"},
        {"c40", "C40 CAPITALS 123"},
        {"text", "text in small letters"},
        {"x12", "X12*DATA>0123"},
        {"edifact", "EDIFACT+SEGMENT:1'"},
        {"base256", "\x80\xFF\xE9 bytes"},
        {"minimal", "Mixed: CAPITALS, small, 123456"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encodation);
        const EncoderObject encoder;
        const EncodeCall call(encoder.get(),
                              standardSet(300.0)
                                  .addBytes("encodation", c.encodation)
                                  .addBytes("structuredAppend", "2/4/77")
                                  .addInt("eci", 3),
                              c.message);
        ASSERT_EQ(call.result(), PMP_OK);
        const Decoded decoded = decodeWith(call.image(), {});
        ASSERT_TRUE(decoded.zxing && decoded.dmtx);
        EXPECT_EQ(asText(decoded.zxing->bytes), c.message);
        EXPECT_EQ(decoded.zxing->sequenceIndex, 1);
        EXPECT_TRUE(decoded.zxing->hasEci);
        const dmx::ByteVector& codewords = decoded.dmtx->dataCodewords;
        EXPECT_EQ(dmx::ByteVector(codewords.begin(), codewords.begin() + 6),
                  (dmx::ByteVector{233, 29, 1, 77, 241, 4}));
    }
}

TEST(SymbolOptions, RandomRequestsWithOptionsDecodeToTheirMessages) {
    // Seeded: random messages of every class, shapes and prefixes, each symbol read back by
    // zxing-cpp (up to 80 bytes never need 144 x 144, the one size it cannot read). This is the
    // decoding invariant of the encode fuzz target, whose build has no decoder.
    dmxtest::RandomMessages random(2026);
    const char* const shapes[] = {"square", "rectangle", "any", "dmre"};
    for (int round = 0; round < 300; ++round) {
        const auto kind =
            static_cast<dmxtest::RandomMessages::Kind>(round % dmxtest::RandomMessages::kindCount);
        const std::string message = asText(random.make(kind, static_cast<size_t>(random.uniform(0, 80))));
        const std::string shape = shapes[random.uniform(0, 3)];
        ParamRecords params = standardSet(300.0).addBytes("symbolShape", shape);
        const int prefix = random.uniform(0, 3);
        if (prefix == 1) {
            const int total = random.uniform(2, 16);
            params.addBytes("structuredAppend", std::to_string(random.uniform(1, total)) + "/" +
                                                    std::to_string(total) + "/" +
                                                    std::to_string(random.uniform(1, 64516)));
        } else if (prefix == 2) {
            params.addInt("eci", random.uniform(0, 999999));
        } else if (prefix == 3) {
            params.addInt("readerProgramming", 1);
        }
        SCOPED_TRACE(dmxtest::RandomMessages::nameOf(kind) + " of " + std::to_string(message.size()) + ", " +
                     shape + ", prefix " + std::to_string(prefix));
        const EncoderObject encoder;
        const EncodeCall call(encoder.get(), params, message);
        if (shape == "rectangle" && call.result() == PMP_MESSAGE_TOO_BIG) {
            continue;  // the largest rectangle holds 49 codewords
        }
        ASSERT_EQ(call.result(), PMP_OK);
        const Decoded decoded = decodeWith(call.image(), {true, false});
        ASSERT_TRUE(decoded.zxing);
        EXPECT_EQ(asText(decoded.zxing->bytes), message);
    }
}

TEST(SymbolOptions, TypedHelpersOfTheWrapperMakeTheRecords) {
    const std::optional<pmp::Interface> plugin =
        pmp::Interface::fromEntryPoint(dmxtest::LoadedPlugin::instance().entryPoint());
    ASSERT_TRUE(plugin.has_value());
    const pmp::Encoder encoder(*plugin);
    ASSERT_EQ(encoder.result(), PMP_OK);
    const pmp::OptionText size = pmp::symbolSizeText(24, 24);
    const pmp::OptionText sequence = pmp::structuredAppendText(3, 7, 255);
    EXPECT_EQ(size.view(), "24x24");
    EXPECT_EQ(sequence.view(), "3/7/255");
    const GenParamRecord params[] = {pmp::doubleParam("Resolution", 300.0),
                                     pmp::doubleParam("Width", 0.0),
                                     pmp::doubleParam("Height", 0.0),
                                     pmp::symbolShape(pmp::SymbolShape::Rectangle),
                                     pmp::symbolSize(size),
                                     pmp::encodation(pmp::Encodation::Auto),
                                     pmp::eci(26),
                                     pmp::structuredAppend(sequence),
                                     pmp::readerProgramming(false)};
    const std::string message = "caf\xC3\xA9";
    pmp::Image image;
    ASSERT_EQ(encoder.encode(params, std::size(params), reinterpret_cast<const uint8_t*>(message.data()),
                             static_cast<uint32_t>(message.size()), image),
              PMP_OK);
    EXPECT_EQ(symbolSizeOf(image.record(), defaultModulePixels), "24x24");
    const Decoded decoded = decodeWith(image.record(), {});
    ASSERT_TRUE(decoded.zxing && decoded.dmtx);
    EXPECT_EQ(asText(decoded.zxing->bytes), message);
    EXPECT_EQ(decoded.zxing->sequenceIndex, 2);
    EXPECT_EQ(decoded.zxing->sequenceSize, 7);
    EXPECT_TRUE(decoded.zxing->hasEci);
    EXPECT_FALSE(decoded.zxing->readerProgramming);
    EXPECT_EQ(pmp::readerProgramming(true).value.intValue, 1);
    // The names and values of the Bytes helpers, byte for byte.
    const auto text = [](const GenParamRecord& record) {
        return std::string(record.name) + "=" +
               std::string(reinterpret_cast<const char*>(record.value.bytesValue), record.size);
    };
    EXPECT_EQ(text(pmp::symbolShape(pmp::SymbolShape::Dmre)), "symbolShape=dmre");
    EXPECT_EQ(text(pmp::encodation(pmp::Encodation::Base256)), "encodation=base256");
    EXPECT_EQ(text(pmp::encodation(pmp::Encodation::Edifact)), "encodation=edifact");
}

#endif

}  // namespace
