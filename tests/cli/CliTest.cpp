#include "CliTest.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "Decoders.h"
#include "EncodeCall.h"
#include "LoadedPlugin.h"

namespace clitest {

ScratchFolder::ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pmphost-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    folder = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

std::vector<std::string> ScratchFolder::entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::filesystem::path ScratchFolder::write(const std::string& name, std::string_view bytes) const {
    const std::filesystem::path path = folder / name;
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::optional<ProcessResult> runGhostscript(const std::vector<std::string>& arguments) {
#if defined(GHOSTSCRIPT_PATH)
    ProcessOptions ghostscript;
    ghostscript.program = GHOSTSCRIPT_PATH;
    std::vector<std::string> all = {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return runPmphost(all, ghostscript);
#else
    (void)arguments;
    return std::nullopt;
#endif
}

std::string readFileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

RasterImage encodeDirectly(const dmxtest::ParamRecords& params, std::string_view message) {
    dmxtest::EncoderObject encoder;
    const dmxtest::EncodeCall call(encoder.get(), params, message);
    EXPECT_EQ(call.result(), PMP_OK) << "the plug-in itself refuses the request";
    RasterImage image;
    image.width = call.image().width;
    image.height = call.image().height;
    image.bits = call.pixels();
    return image;
}

std::optional<std::string> decodeImage(const RasterImage& image) {
    const dmxtest::BitImage bits{image.bits.data(), image.width, image.height, (image.width + 7) / 8};
    // zxing reads every byte value and tells GS1 apart; libdmtx stands in for the sizes zxing misreads.
    std::optional<dmxtest::DecodedSymbol> symbol = dmxtest::decodeWithZxing(bits);
    if (!symbol) {
        symbol = dmxtest::decodeWithDmtx(bits);
    }
    if (!symbol) {
        return std::nullopt;
    }
    const std::string prefix = symbol->symbologyIdentifier == "]d2" ? "]d2" : "";
    return prefix + std::string(symbol->bytes.begin(), symbol->bytes.end());
}

}  // namespace clitest
