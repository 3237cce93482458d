// The WebAssembly build's entry points for index.mjs: the plug-in is linked in, so the shim takes
// its function table from GetCorvanePMPInterface directly and keeps one world and one encoder
// (WebAssembly here runs one thread). Results are handed over in static records that stay valid
// until the next call of the same function; index.mjs copies them out at once.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Encoding.h"
#include "ImageFiles.h"
#include "SymbolSizes.h"
#include "corvane_pmp.hpp"

namespace {

// Read by index.mjs as ten 32-bit words.
struct EncodedSymbol {
    int32_t result;
    int32_t width;
    int32_t height;
    int32_t rows;
    int32_t cols;
    int32_t modulePixels;
    int32_t left;
    int32_t top;
    uint32_t pixelBytes;
    const uint8_t* pixels;
};

// Read by index.mjs as two 32-bit words.
struct FileBytes {
    const uint8_t* data;
    uint32_t size;
};

class Session {
  public:
    Session() : plugin(pmp::Interface::fromEntryPoint(&GetCorvanePMPInterface)) {
        if (plugin) {
            world.emplace(*plugin);
            encoder.emplace(*plugin);
        }
    }

    EncodedSymbol encode(const dmbind::SymbolRequest& request, const uint8_t* data, uint32_t length) {
        EncodedSymbol encoded{};
        if (!encoder || world->result() != PMP_OK || encoder->result() != PMP_OK) {
            encoded.result = PMP_CANNOT_CREATE;
            return encoded;
        }
        dmbind::EncodeOutcome outcome = dmbind::encodeSymbol(*encoder, request, data, length);
        encoded.result = outcome.result;
        image = std::move(outcome.image);
        if (image) {
            const dmbind::SymbolGeometry& symbol = image->geometry();
            encoded = {PMP_OK,
                       image->width(),
                       image->height(),
                       symbol.rows,
                       symbol.cols,
                       symbol.modulePixels,
                       symbol.left,
                       symbol.top,
                       static_cast<uint32_t>(image->pixels().size()),
                       image->pixels().data()};
        }
        return encoded;
    }

  private:
    std::optional<pmp::Interface> plugin;
    std::optional<pmp::World> world;
    std::optional<pmp::Encoder> encoder;
    std::optional<dmbind::SymbolImage> image;  // the pixels of the last symbol
};

Session& session() {
    static Session instance;
    return instance;
}

std::optional<std::string> textOrNone(const char* text) {
    return text == nullptr ? std::nullopt : std::optional<std::string>(text);
}

std::vector<uint8_t> lastFile;
FileBytes lastFileBytes;
EncodedSymbol lastSymbol;

FileBytes* handOver(std::vector<uint8_t> file) {
    lastFile = std::move(file);
    lastFileBytes = {lastFile.data(), static_cast<uint32_t>(lastFile.size())};
    return &lastFileBytes;
}

dmbind::SymbolImage imageOf(int32_t width, int32_t height, const uint8_t* pixels, uint32_t pixelBytes) {
    return dmbind::SymbolImage(width, height, std::vector<uint8_t>(pixels, pixels + pixelBytes));
}

// Where each text option stands in dmw_encode's array of texts, as index.mjs (TEXT_OPTIONS) puts it.
enum TextOption : size_t {
    profile,
    gs1Syntax,
    shape,
    size,
    encodation,
    structuredAppend,
    encodationSchemes,
    symbolSizeMin,
    symbolSizeMax,
    interleave144
};

}  // namespace

extern "C" {

// texts holds a text for each TextOption; a null text and has... = 0 leave an option out.
EMSCRIPTEN_KEEPALIVE const EncodedSymbol* dmw_encode(const uint8_t* data, uint32_t length, int32_t gs1,
                                                     const char* const* texts, int32_t hasEci, int32_t eci,
                                                     int32_t readerProgramming, int32_t hasModulePixels,
                                                     int32_t modulePixels, int32_t hasModuleWidth,
                                                     double moduleWidth, double resolution, double width,
                                                     double height) {
    dmbind::SymbolRequest request;
    request.gs1 = gs1 != 0;
    request.profile = textOrNone(texts[profile]);
    request.gs1Syntax = textOrNone(texts[gs1Syntax]);
    request.shape = textOrNone(texts[shape]);
    request.size = textOrNone(texts[size]);
    request.encodation = textOrNone(texts[encodation]);
    request.eci = hasEci != 0 ? std::optional<int32_t>(eci) : std::nullopt;
    request.structuredAppend = textOrNone(texts[structuredAppend]);
    request.readerProgramming = readerProgramming != 0;
    request.encodationSchemes = textOrNone(texts[encodationSchemes]);
    request.sizeMin = textOrNone(texts[symbolSizeMin]);
    request.sizeMax = textOrNone(texts[symbolSizeMax]);
    request.interleave144 = textOrNone(texts[interleave144]);
    request.image = {resolution, width, height,
                     hasModuleWidth != 0 ? std::optional<double>(moduleWidth) : std::nullopt,
                     hasModulePixels != 0 ? std::optional<int32_t>(modulePixels) : std::nullopt};
    lastSymbol = session().encode(request, data, length);
    return &lastSymbol;
}

// The files of an image that index.mjs holds, given back as width, height and packed pixels.
EMSCRIPTEN_KEEPALIVE const FileBytes* dmw_png(int32_t width, int32_t height, const uint8_t* pixels,
                                              uint32_t pixelBytes, double resolution) {
    return handOver(dmbind::pngFile(imageOf(width, height, pixels, pixelBytes), resolution));
}

EMSCRIPTEN_KEEPALIVE const FileBytes* dmw_svg(int32_t width, int32_t height, const uint8_t* pixels,
                                              uint32_t pixelBytes, double resolution) {
    const std::string svg = dmbind::svgFile(imageOf(width, height, pixels, pixelBytes), resolution);
    return handOver(std::vector<uint8_t>(svg.begin(), svg.end()));
}

EMSCRIPTEN_KEEPALIVE int32_t dmw_size_count() {
    return static_cast<int32_t>(dmbind::symbolSizes().size());
}

// Read by index.mjs as four 32-bit words: rows, cols, the shape's text, data codewords.
EMSCRIPTEN_KEEPALIVE const dmbind::SymbolSize* dmw_size(int32_t index) {
    static const std::vector<dmbind::SymbolSize> sizes = dmbind::symbolSizes();
    return index >= 0 && static_cast<size_t>(index) < sizes.size() ? &sizes[static_cast<size_t>(index)]
                                                                   : nullptr;
}

EMSCRIPTEN_KEEPALIVE const char* dmw_result_name(int32_t result) {
    return dmbind::resultName(result);
}

EMSCRIPTEN_KEEPALIVE const char* dmw_result_meaning(int32_t result) {
    return pmp::resultMeaning(result);
}
}
