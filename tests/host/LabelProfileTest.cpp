// The label profiles through the plug-in's table: the module each one chooses at the common printer
// resolutions, the data rules it holds a request to, and the symbols it makes as the independent
// decoders read them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "Decoders.h"
#include "EncodeCall.h"
#include "LoadedPlugin.h"
#include "ParamRecords.h"
#include "corvane_pmp.hpp"

using dmxtest::EncodeCall;
using dmxtest::EncoderObject;
using dmxtest::ParamRecords;
using dmxtest::standardSet;

namespace {

const std::string euFmd = "(01)09501101530003(17)251231(10)AB1(21)SN123";
const std::string sscc = "(00)095011012345678907";
const std::string digitalLink = "https://id.gs1.org/01/09501101530003";
const std::string hibc = "+A123BJC5D6E71G";
const std::string ppnFields =
    "9N110375286414\x1d"
    "1T12345ABCDE\x1d"
    "D261231\x1d"
    "S1234567890";
const std::string ppnEnvelope =
    "[)>\x1e"
    "06\x1d" +
    ppnFields + "\x1e\x04";

ParamRecords profileRequest(double resolution, std::string_view profile, bool gs1) {
    ParamRecords params = standardSet(resolution);
    params.addBytes("profile", profile);
    if (gs1) {
        params.addInt("gs1", 1);
    }
    return params;
}

// The module side in pixels of a 32 x 32 symbol in the default image: 34 modules wide with the
// quiet zone; 0 when the image is not a whole number of them.
int32_t moduleOf32x32(ParamRecords params, std::string_view message) {
    params.addBytes("symbolSize", "32x32");
    const EncoderObject encoder;
    const EncodeCall call(encoder.get(), params, message);
    EXPECT_EQ(call.result(), PMP_OK) << message;
    const int32_t width = call.image().width;
    return call.result() == PMP_OK && width % 34 == 0 && width == call.image().height ? width / 34 : 0;
}

TEST(LabelProfiles, ModuleIsTheWholeNumberOfDotsNearestTheNominalX) {
    struct Case {
        const char* profile;
        std::string message;
        bool gs1;
        // Dots at 180, 203, 300 and 600 dpi.
        int32_t dots[4];
    };
    // Worked by hand from the GS1 ranges: healthcare 0.254 / 0.300 / 0.615 mm gives 2 dots at
    // 180 dpi (0.282 mm), 3 at 203 (2 would be 0.250, below the minimum), 4 at 300 (0.339 beats
    // 3 = 0.254) and 7 at 600; logistics, without a nominal, the fewest dots of at least 0.750.
    const Case cases[] = {
        {"gs1-healthcare", euFmd, true, {2, 3, 4, 7}},
        {"gs1-retail-pos", euFmd, true, {4, 5, 7, 15}},
        {"gs1-dl-pos", digitalLink, false, {4, 4, 6, 12}},
        {"gs1-logistics", sscc, true, {6, 6, 9, 18}},
        {"eu-fmd", euFmd, true, {2, 3, 4, 7}},
        {"udi-gs1", euFmd, true, {2, 3, 4, 7}},
        {"udi-hibc", hibc, false, {2, 3, 4, 7}},
        {"ifa-ppn", ppnFields, false, {2, 3, 4, 7}},
    };
    const double resolutions[] = {180.0, 203.0, 300.0, 600.0};
    for (const Case& c : cases) {
        for (size_t r = 0; r < 4; ++r) {
            EXPECT_EQ(moduleOf32x32(profileRequest(resolutions[r], c.profile, c.gs1), c.message), c.dots[r])
                << c.profile << " at " << resolutions[r] << " dpi";
        }
    }
}

TEST(LabelProfiles, ModuleGivenByTheRequestIsKept) {
    // 0.01 inch at 300 dpi is 3 pixels, 0.254 mm; paper metadata gives whole pixels.
    EXPECT_EQ(moduleOf32x32(profileRequest(300.0, "eu-fmd", true).addDouble("moduleWidth", 0.01), euFmd), 3);
    ParamRecords paper = dmxtest::paperMetaDataSet(300.0, 9);
    paper.addBytes("profile", "eu-fmd").addInt("gs1", 1);
    EXPECT_EQ(moduleOf32x32(paper, euFmd), 9);
}

TEST(LabelProfiles, RequestsOutsideTheProfileAreRefused) {
    struct Case {
        const char* label;
        ParamRecords params;
        std::string message;
        int32_t result;
    };
    const Case cases[] = {
        {"unknown profile", profileRequest(300.0, "gs1-Healthcare", true), euFmd, PMP_BAD_ARGUMENT},
        {"empty profile", profileRequest(300.0, "", true), euFmd, PMP_BAD_ARGUMENT},
        {"profile of another kind", standardSet(300.0).addInt("profile", 1).addInt("gs1", 1), euFmd,
         PMP_BAD_ARGUMENT},
        // 66 dpi: one dot is 0.385 mm, two are 0.770, both outside 0.396 to 0.743.
        {"no whole number of dots", profileRequest(66.0, "gs1-dl-pos", false), digitalLink,
         PMP_BAD_MODULE_WIDTH},
        {"GS1 profile without GS1 mode", profileRequest(300.0, "gs1-healthcare", false), euFmd,
         PMP_BAD_ARGUMENT},
        {"DMRE in a GS1 profile", profileRequest(300.0, "eu-fmd", true).addBytes("symbolShape", "dmre"),
         euFmd, PMP_BAD_ARGUMENT},
        {"eu-fmd without (17)", profileRequest(300.0, "eu-fmd", true), "(01)09501101530003(10)AB1(21)SN123",
         PMP_BAD_DATA},
        {"eu-fmd without (21)", profileRequest(300.0, "eu-fmd", true), "(01)09501101530003(17)251231(10)AB1",
         PMP_BAD_DATA},
        {"(21) read as data of (10)", profileRequest(300.0, "eu-fmd", true),
         "(01)09501101530003(17)251231(10)(21)X", PMP_BAD_DATA},
        {"retail without (01)", profileRequest(300.0, "gs1-retail-pos", true), "(10)AB1", PMP_BAD_DATA},
        {"logistics without (00)", profileRequest(300.0, "gs1-logistics", true), euFmd, PMP_BAD_DATA},
        {"point of sale without (8200)", profileRequest(300.0, "gs1-dl-pos", true), euFmd, PMP_BAD_DATA},
        {"Digital Link without a GTIN", profileRequest(300.0, "gs1-dl-pos", false),
         "https://id.gs1.org/00/1234", PMP_BAD_DATA},
        {"HIBC in GS1 mode", profileRequest(300.0, "udi-hibc", true), hibc, PMP_BAD_ARGUMENT},
        {"HIBC check character", profileRequest(300.0, "udi-hibc", false), "+A123BJC5D6E71H", PMP_BAD_DATA},
        {"HIBC without its flag", profileRequest(300.0, "udi-hibc", false), "A123BJC5D6E71G", PMP_BAD_DATA},
        {"HIBC lower case", profileRequest(300.0, "udi-hibc", false), "+a123BJC5D6E71G", PMP_BAD_DATA},
        {"PPN check digits", profileRequest(300.0, "ifa-ppn", false), "9N110375286415", PMP_BAD_DATA},
        {"no PPN", profileRequest(300.0, "ifa-ppn", false), "1T12345\x1dS77", PMP_BAD_DATA},
        {"IFA month 13", profileRequest(300.0, "ifa-ppn", false),
         "9N110375286414\x1d"
         "D261331",
         PMP_BAD_DATA},
        {"IFA empty field", profileRequest(300.0, "ifa-ppn", false), "9N110375286414\x1d", PMP_BAD_DATA},
        {"IFA rectangle", profileRequest(300.0, "ifa-ppn", false).addBytes("symbolShape", "rectangle"),
         ppnFields, PMP_BAD_ARGUMENT},
        {"IFA in a sequence", profileRequest(300.0, "ifa-ppn", false).addBytes("structuredAppend", "1/2/1"),
         ppnFields, PMP_BAD_ARGUMENT},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dmxtest::failedEncodeResult(c.params, c.message), c.result) << c.label;
    }
}

#ifdef DMX_HAVE_DECODERS
TEST(LabelProfiles, SymbolsReadAsTheirApplicationExpects) {
    struct Case {
        const char* profile;
        std::string message;
        bool gs1;
        std::string read;
        std::string symbologyIdentifier;
    };
    const Case cases[] = {
        {"eu-fmd", euFmd, true,
         "010950110153000317251231"
         "10AB1\x1d"
         "21SN123",
         "]d2"},
        {"udi-hibc", hibc, false, hibc, "]d1"},
        {"gs1-dl-pos", digitalLink, false, digitalLink, "]d1"},
        // The fields alone and the whole envelope make the same symbol: Macro 06 and the fields.
        {"ifa-ppn", ppnFields, false, ppnEnvelope, "]d1"},
        {"ifa-ppn", ppnEnvelope, false, ppnEnvelope, "]d1"},
    };
    for (const Case& c : cases) {
        const EncoderObject encoder;
        const EncodeCall call(encoder.get(), profileRequest(300.0, c.profile, c.gs1), c.message);
        ASSERT_EQ(call.result(), PMP_OK) << c.profile;
        const dmxtest::BitImage bits = dmxtest::bitImageOf(call.image());
        const auto zxing = dmxtest::decodeWithZxing(bits);
        ASSERT_TRUE(zxing) << c.profile;
        EXPECT_EQ(std::string(zxing->bytes.begin(), zxing->bytes.end()), c.read) << c.profile;
        EXPECT_EQ(zxing->symbologyIdentifier, c.symbologyIdentifier) << c.profile;
        if (std::string_view(c.profile) == "ifa-ppn") {
            const auto dmtx = dmxtest::decodeWithDmtx(bits);
            ASSERT_TRUE(dmtx && !dmtx->dataCodewords.empty());
            EXPECT_EQ(dmtx->dataCodewords[0], 237) << "the Macro 06 codeword comes first";
        }
    }
}
#endif

}  // namespace
