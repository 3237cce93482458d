// Checks the PBM files that dmx_symbol_writer made, perhaps on another target (a Windows DLL under
// wine, a -m32 build), in the folder named by DMX_SYMBOL_DIR: each must be bit for bit the image
// that this build's plug-in makes for the same request, and decode back to its message.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "Decoders.h"
#include "LoadedPlugin.h"
#include "SymbolCases.h"

namespace {

using dmxtest::SymbolCase;

struct Pbm {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> dark;  // rows of (width + 7) / 8 bytes, 1 = dark
};

// Reads the exact form the writer produces: "P4\n<width> <height>\n" and the packed rows.
std::optional<Pbm> readPbm(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::string magic;
    Pbm pbm;
    if (!(file >> magic >> pbm.width >> pbm.height) || magic != "P4" || file.get() != '\n' || pbm.width < 1 ||
        pbm.height < 1) {
        return std::nullopt;
    }
    pbm.dark.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    const size_t expected = static_cast<size_t>((pbm.width + 7) / 8) * static_cast<size_t>(pbm.height);
    if (pbm.dark.size() != expected) {
        return std::nullopt;
    }
    return pbm;
}

class ForeignSymbol : public ::testing::TestWithParam<SymbolCase> {};

TEST_P(ForeignSymbol, IsTheNativeImageAndDecodesToItsMessage) {
    const SymbolCase& symbolCase = GetParam();
    const char* folder = std::getenv("DMX_SYMBOL_DIR");
    ASSERT_NE(folder, nullptr) << "DMX_SYMBOL_DIR names the folder of dmx_symbol_writer's files";
    const std::optional<Pbm> foreign =
        readPbm(std::string(folder) + "/" + dmxtest::symbolFileName(symbolCase));
    ASSERT_TRUE(foreign.has_value()) << "missing or malformed " << dmxtest::symbolFileName(symbolCase);

    const PMPFunctionTable& table = dmxtest::LoadedPlugin::instance().table();
    dmxtest::EncoderObject encoder;
    const MessageRecord message{reinterpret_cast<const uint8_t*>(symbolCase.message.data()),
                                static_cast<uint32_t>(symbolCase.message.size())};
    ImageResultRecord native{};
    ASSERT_EQ(table.PMPEncode(encoder.get(), symbolCase.params.data(), symbolCase.params.count(), &message,
                              &native),
              PMP_OK);
    EXPECT_EQ(foreign->width, native.width);
    EXPECT_EQ(foreign->height, native.height);
    EXPECT_EQ(foreign->dark, dmxtest::invertedPixels(native.pixels, native.byteCount));
    table.PMPFreeResult(encoder.get(), &native);

#ifdef DMX_HAVE_DECODERS
    const std::vector<uint8_t> light = dmxtest::invertedPixels(foreign->dark.data(), foreign->dark.size());
    const dmxtest::BitImage image{light.data(), foreign->width, foreign->height, (foreign->width + 7) / 8};
    const bool gs1 = !symbolCase.gs1Decoded.empty();
    const std::string expected = gs1 ? symbolCase.gs1Decoded : symbolCase.message;
    if (symbolCase.zxingReads) {
        const std::optional<dmxtest::DecodedSymbol> zxing = dmxtest::decodeWithZxing(image);
        ASSERT_TRUE(zxing.has_value()) << "zxing-cpp finds no symbol";
        EXPECT_EQ(std::string(zxing->bytes.begin(), zxing->bytes.end()), expected);
        // zxing-cpp 1.4 gives DMRE symbols an identifier of their own.
        if (symbolCase.dmtxReads) {
            EXPECT_EQ(zxing->symbologyIdentifier, gs1 ? "]d2" : "]d1");
        }
    }
    if (symbolCase.dmtxReads) {
        // libdmtx drops FNC1.
        std::string expectedByDmtx = expected;
        std::erase(expectedByDmtx, '\x1d');
        const std::optional<dmxtest::DecodedSymbol> dmtx = dmxtest::decodeWithDmtx(image);
        ASSERT_TRUE(dmtx.has_value()) << "libdmtx finds no symbol";
        EXPECT_EQ(std::string(dmtx->bytes.begin(), dmtx->bytes.end()), expectedByDmtx);
    }
#endif
}

INSTANTIATE_TEST_SUITE_P(SymbolSet, ForeignSymbol, ::testing::ValuesIn(dmxtest::symbolCases()),
                         [](const ::testing::TestParamInfo<SymbolCase>& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 c = c == '-' ? '_' : c;
                             }
                             return name;
                         });

}  // namespace
