// "gs1Syntax" through the plug-in's table, as a host sends it: its bad values, the element strings
// the dictionary refuses (the record untouched), "legacy" as the request without the option, and
// the dictionary's symbols as an independent decoder reads them.
#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "Decoders.h"
#include "EncodeCall.h"
#include "LoadedPlugin.h"
#include "ParamRecords.h"
#include "corvane_pmp.hpp"
#include "iso16022/OptionValues.h"

using dmxtest::EncodeCall;
using dmxtest::EncoderObject;
using dmxtest::failedEncodeResult;
using dmxtest::ParamRecords;
using dmxtest::standardSet;

namespace {

ParamRecords gs1With(std::string_view syntax) {
    return standardSet(300.0).addInt("gs1", 1).addBytes(PMP_PARAM_GS1_SYNTAX, syntax);
}

// A string of the given length whose first element fails its check digit: "(90)A" elements, then
// one "(91)" element that makes up the length.
std::string badCheckDigitOfLength(size_t length) {
    std::string text = "(01)09501101530004";
    while (length - text.size() >= 10) {
        text += "(90)A";
    }
    return text + "(91)" + std::string(length - text.size() - 4, 'A');
}

TEST(Gs1SyntaxOption, BadValuesAndFailingStringsAreRefused) {
    struct Case {
        const char* label;
        ParamRecords params;
        std::string message;
        int32_t result;
    };
    const std::string good = "(01)09501101530003(10)AB1";
    const Case cases[] = {
        {"capitals", gs1With("Dictionary"), good, PMP_BAD_ARGUMENT},
        {"empty value", gs1With(""), good, PMP_BAD_ARGUMENT},
        {"another kind", standardSet(300.0).addInt("gs1", 1).addInt(PMP_PARAM_GS1_SYNTAX, 1), good,
         PMP_BAD_ARGUMENT},
        {"bad value without GS1 mode", standardSet(300.0).addBytes(PMP_PARAM_GS1_SYNTAX, "strict"), "A",
         PMP_BAD_ARGUMENT},
        {"check digit", gs1With("dictionary"), "(01)09501101530004", PMP_BAD_DATA},
        {"unknown AI", gs1With("dictionary"), "(01)09501101530003(3109)000100", PMP_BAD_DATA},
        {"outside CSET 82", gs1With("dictionary"), "(01)09501101530003(21)A B", PMP_BAD_DATA},
        {"(22) too long", gs1With("dictionary"), "(01)09501101530003(22)" + std::string(21, 'A'),
         PMP_BAD_DATA},
        {"(02) without (37)", gs1With("dictionary"), "(02)09501101530003", PMP_BAD_DATA},
        {"(21) alone", gs1With("dictionary"), "(21)12345", PMP_BAD_DATA},
        {"(01) with (02)", gs1With("dictionary"),
         "(01)09501101530003(02)09501101530003(37)1(00)106141411234567897", PMP_BAD_DATA},
        {"empty message", gs1With("dictionary"), "", PMP_BAD_DATA},
        {"not an element string", gs1With("dictionary"), "0109501101530003", PMP_BAD_DATA},
        // Two bytes of a bracketed string give at least one codeword's worth: one longer than twice
        // what the largest symbol holds is refused as too long before it is checked.
        {"as long as may fit", gs1With("dictionary"), badCheckDigitOfLength(6232), PMP_BAD_DATA},
        {"longer than any fits", gs1With("dictionary"), badCheckDigitOfLength(6233), PMP_MESSAGE_TOO_BIG},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(failedEncodeResult(c.params, c.message), c.result) << c.label;
    }
}

// A Structured Append part may lack the AI an element requires, which another part holds; every
// other rule still holds within the part, whose faults are the whole message's too.
TEST(Gs1SyntaxOption, SequencePartLeavesTheMandatoryAssociationsToTheWholeMessage) {
    struct Case {
        const char* label;
        std::string message;
        int32_t asPart;
        int32_t alone;
    };
    const Case cases[] = {
        {"(21) without (01)", "(21)SN1234567890", PMP_OK, PMP_BAD_DATA},
        {"(10) and (17) without (01)", "(10)AB1(17)251231", PMP_OK, PMP_BAD_DATA},
        {"whole message", "(01)09501101530003(21)SN1", PMP_OK, PMP_OK},
        {"(01) with (02)", "(01)09501101530003(02)09501101530003(37)1(00)106141411234567897", PMP_BAD_DATA,
         PMP_BAD_DATA},
        {"(21) twice", "(01)09501101530003(21)SN1(21)SN2", PMP_BAD_DATA, PMP_BAD_DATA},
        {"check digit", "(01)09501101530004", PMP_BAD_DATA, PMP_BAD_DATA},
        {"day 32", "(17)251232", PMP_BAD_DATA, PMP_BAD_DATA},
        {"unknown AI", "(3109)000100", PMP_BAD_DATA, PMP_BAD_DATA},
        {"empty part", "", PMP_BAD_DATA, PMP_BAD_DATA},
    };
    const EncoderObject encoder;
    const auto resultOf = [&encoder](const ParamRecords& params, const std::string& message,
                                     int32_t expected) {
        return expected == PMP_OK ? EncodeCall(encoder.get(), params, message).result()
                                  : failedEncodeResult(params, message);
    };
    const ParamRecords part = gs1With("dictionary").addBytes(PMP_PARAM_STRUCTURED_APPEND, "2/3/7");
    for (const Case& c : cases) {
        EXPECT_EQ(resultOf(part, c.message, c.asPart), c.asPart) << c.label << " as a part";
        EXPECT_EQ(resultOf(gs1With("dictionary"), c.message, c.alone), c.alone) << c.label << " alone";
    }
}

TEST(Gs1SyntaxOption, LegacyIsTheRequestWithoutTheOption) {
    const std::string messages[] = {"(01)09501101530003(10)AB12(17)251231", "(10)(21)X", "(02)09501101530003",
                                    ""};
    const EncoderObject encoder;
    for (const std::string& message : messages) {
        const EncodeCall plain(encoder.get(), standardSet(300.0).addInt("gs1", 1), message);
        const EncodeCall named(encoder.get(), gs1With("legacy"), message);
        ASSERT_EQ(plain.result(), PMP_OK) << message;
        ASSERT_EQ(named.result(), PMP_OK) << message;
        EXPECT_EQ(named.pixels(), plain.pixels()) << message;
    }
}

// The wrapper's typed record: (02) without (37) passes the built-in table, not the dictionary.
TEST(Gs1SyntaxOption, TypedHelperOfTheWrapperMakesTheRecord) {
    const std::optional<pmp::Interface> plugin =
        pmp::Interface::fromEntryPoint(dmxtest::LoadedPlugin::instance().entryPoint());
    ASSERT_TRUE(plugin.has_value());
    const pmp::Encoder encoder(*plugin);
    ASSERT_EQ(encoder.result(), PMP_OK);
    // The public header cannot include the ground: its texts are checked against the ground's.
    for (const auto& [syntax, index] :
         {std::pair{pmp::Gs1Syntax::Legacy, dmx::values::legacyGs1Syntax},
          std::pair{pmp::Gs1Syntax::Dictionary, dmx::values::dictionaryGs1Syntax}}) {
        const GenParamRecord record = pmp::gs1Syntax(syntax);
        EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(record.value.bytesValue), record.size),
                  dmx::values::gs1Syntaxes[index]);
    }
    const std::string message = "(02)09501101530003";
    for (const auto& [syntax, result] :
         {std::pair{pmp::Gs1Syntax::Legacy, PMP_OK}, std::pair{pmp::Gs1Syntax::Dictionary, PMP_BAD_DATA}}) {
        const GenParamRecord params[] = {pmp::doubleParam("Resolution", 300.0),
                                         pmp::doubleParam("Width", 0.0), pmp::doubleParam("Height", 0.0),
                                         pmp::intParam("gs1", 1), pmp::gs1Syntax(syntax)};
        pmp::Image image;
        EXPECT_EQ(encoder.encode(params, std::size(params), reinterpret_cast<const uint8_t*>(message.data()),
                                 static_cast<uint32_t>(message.size()), image),
                  result);
    }
}

#ifdef DMX_HAVE_DECODERS

// Strings the built-in table refuses or writes otherwise, as zxing-cpp reads them: "]d2", no
// separator after a predefined-length AI ((03), (416)), FNC1 (byte 29) after the others.
TEST(Gs1SyntaxOption, DictionarySymbolsDecodeToTheElementString) {
    struct Case {
        std::string message;
        ParamRecords params;
        std::string decoded;
    };
    const Case cases[] = {
        {"(01)09501101530003(8012)V1.2(10)A\\(B", gs1With("dictionary"),
         "01095011015300038012V1.2\x1D"
         "10A(B"},
        {"(03)09501101530003(416)9501101530003(21)S1(10)L", gs1With("dictionary"),
         "03095011015300034169501101530003"
         "21S1\x1D"
         "10L"},
        {"(01)09501101530003(8012)V1(17)251231", gs1With("dictionary").addBytes("encodation", "c40"),
         "01095011015300038012V1\x1D"
         "17251231"},
        {"(10)AB1(21)SN1", gs1With("dictionary").addBytes(PMP_PARAM_STRUCTURED_APPEND, "2/2/7"),
         "10AB1\x1D"
         "21SN1"},
    };
    for (const Case& c : cases) {
        const EncoderObject encoder;
        const EncodeCall call(encoder.get(), c.params, c.message);
        ASSERT_EQ(call.result(), PMP_OK) << c.message;
        const auto decoded = dmxtest::decodeWithZxing(dmxtest::bitImageOf(call.image()));
        ASSERT_TRUE(decoded) << c.message;
        EXPECT_EQ(decoded->symbologyIdentifier, "]d2") << c.message;
        EXPECT_EQ(std::string(decoded->bytes.begin(), decoded->bytes.end()), c.decoded) << c.message;
    }
}

#endif

}  // namespace
