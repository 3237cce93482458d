/*
 * Reads a 1-bit symbol image back through one of two independent decoders, zxing-cpp or libdmtx.
 * The bitImageOf overloads bring both image types to one view that borrows the pixels, so the
 * source image must outlive it. Each decoder then works on an enlarged grey copy made by toGrey
 * and returns an empty optional when it gets no valid symbol. The zxing path fills in the
 * symbology, sequence and ECI details, while the libdmtx path supplies the data codewords.
 */
#ifdef DMX_HAVE_DECODERS

#include "Decoders.h"

// zxing-cpp 1.4 warns unless its text() is chosen to be UTF-8; only bytes() is used here.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>
#include <dmtx.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "symbol/PmpImage.h"

namespace dmxtest {

namespace {

// The module size of an image is not known here; these scales make a 1-pixel module big enough.
constexpr int zxingScale = 2;
constexpr int dmtxScale = 3;

// 8-bit grey (0 dark, 255 light), each pixel scale x scale, with border light pixels around.
struct GreyImage {
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
};

// The border is added after scaling, so it counts output pixels: a 12-pixel width at scale 2 with
// border 8 gives 24 + 16 = 40. Filling with 255 first makes the border light, and the loops write
// only the inner area.
GreyImage toGrey(const BitImage& image, int scale, int border) {
    GreyImage grey;
    grey.width = image.width * scale + 2 * border;
    grey.height = image.height * scale + 2 * border;
    grey.pixels.assign(static_cast<size_t>(grey.width) * static_cast<size_t>(grey.height), 255);
    for (int y = 0; y < image.height * scale; ++y) {
        // Integer division repeats each source row scale times: at scale 3, output rows 0 to 2 all
        // read row 0.
        const uint8_t* row =
            image.pixels + static_cast<size_t>(y / scale) * static_cast<size_t>(image.bytesPerRow);
        uint8_t* out = grey.pixels.data() +
                       static_cast<size_t>(y + border) * static_cast<size_t>(grey.width) +
                       static_cast<size_t>(border);
        for (int x = 0; x < image.width * scale; ++x) {
            const int source = x / scale;
            const bool light = ((row[source / 8] >> (7 - source % 8)) & 1) != 0;
            out[x] = light ? 255 : 0;
        }
    }
    return grey;
}

}  // namespace

BitImage bitImageOf(const dmx::PmpImage& image) {
    return {image.pixels.get(), image.width, image.height, image.bytesPerRow};
}

// The record carries no row stride, so it is derived by rounding up to whole bytes: 12 pixels take
// 2 bytes.
BitImage bitImageOf(const ImageResultRecord& record) {
    return {record.pixels, record.width, record.height, (record.width + 7) / 8};
}

std::optional<DecodedSymbol> decodeWithZxing(const BitImage& image) {
    const GreyImage grey = toGrey(image, zxingScale, 8);
    // The view does not copy the pixels, so grey has to stay alive until ReadBarcode returns.
    const ZXing::ImageView view(grey.pixels.data(), grey.width, grey.height, ZXing::ImageFormat::Lum);
    const ZXing::DecodeHints hints =
        ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::DataMatrix).setTryHarder(true);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid()) {
        return std::nullopt;
    }
    DecodedSymbol decoded;
    decoded.bytes.assign(result.bytes().begin(), result.bytes().end());
    decoded.symbologyIdentifier = result.symbologyIdentifier();
    decoded.sequenceIndex = result.sequenceIndex();
    decoded.sequenceSize = result.sequenceSize();
    decoded.sequenceId = result.sequenceId();
    decoded.readerProgramming = result.readerInit();
    decoded.hasEci = result.hasECI();
    decoded.text = result.text();
    return decoded;
}

std::optional<DecodedSymbol> decodeWithDmtx(const BitImage& image) {
    GreyImage grey = toGrey(image, dmtxScale, 8);
    // The libdmtx image also points into grey's buffer. Each object is created only if the one
    // before it exists and is destroyed in reverse order, so every exit path releases what was
    // made.
    DmtxImage* dmtxImage = dmtxImageCreate(grey.pixels.data(), grey.width, grey.height, DmtxPack8bppK);
    if (dmtxImage == nullptr) {
        return std::nullopt;
    }
    std::optional<DecodedSymbol> decoded;
    DmtxDecode* decode = dmtxDecodeCreate(dmtxImage, 1);
    if (decode != nullptr) {
        // A null timeout lets the search run without a time limit.
        DmtxRegion* region = dmtxRegionFindNext(decode, nullptr);
        if (region != nullptr) {
            DmtxMessage* message = dmtxDecodeMatrixRegion(decode, region, DmtxUndefined);
            if (message != nullptr) {
                decoded.emplace();
                decoded->bytes.assign(message->output, message->output + message->outputIdx);
                // The code array holds the data codewords followed by the error correction ones.
                // The count for the found symbol size keeps only the data part, padding included.
                const int dataWords = dmtxGetSymbolAttribute(DmtxSymAttribSymbolDataWords, region->sizeIdx);
                decoded->dataCodewords.assign(message->code, message->code + dataWords);
                dmtxMessageDestroy(&message);
            }
            dmtxRegionDestroy(&region);
        }
        dmtxDecodeDestroy(&decode);
    }
    dmtxImageDestroy(&dmtxImage);
    return decoded;
}

}  // namespace dmxtest

#endif
