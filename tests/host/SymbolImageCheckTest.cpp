// The image check behind the encode fuzz target and the stress test: it accepts the plug-in's
// symbols and reports every kind of broken image, so a fuzz run without findings means something.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LoadedPlugin.h"
#include "RequestMix.h"
#include "SymbolImageCheck.h"
#include "SymbolPipeline.h"
#include "compaction/DataMatrixPadder.h"
#include "iso16022/DataMatrixSymbolTable.h"
#include "plugin/ImageRecord.h"
#include "symbol/DataMatrixImageBuilder.h"
#include "symbol/DataMatrixMatrix.h"

namespace {

struct Image {
    int32_t width = 0;
    int32_t height = 0;
    uint32_t byteCount = 0;
    int32_t format = 1;
    int32_t reserved = 0;
    std::vector<uint8_t> pixels;

    int32_t bytesPerRow() const { return (width + 7) / 8; }
    size_t byteOf(int32_t x, int32_t y) const { return static_cast<size_t>(y * bytesPerRow() + x / 8); }
    uint8_t bit(int32_t x) const { return static_cast<uint8_t>(0x80 >> (x % 8)); }
    bool dark(int32_t x, int32_t y) const { return (pixels[byteOf(x, y)] & bit(x)) == 0; }
    void set(int32_t x, int32_t y, bool dark) {
        if (dark) {
            pixels[byteOf(x, y)] &= static_cast<uint8_t>(~bit(x));
        } else {
            pixels[byteOf(x, y)] |= bit(x);
        }
    }
    // Moves every pixel one to the left; the last column becomes light.
    void shiftLeft() {
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x + 1 < width; ++x) {
                set(x, y, dark(x + 1, y));
            }
            set(width - 1, y, false);
        }
    }
    std::string fault() {
        const ImageResultRecord record{pixels.data(), byteCount, width, height, format, reserved};
        return dmxtest::symbolImageFault(record);
    }
};

// A 10 x 10 symbol of 2-pixel modules in an image 27 pixels wide (5 padding bits a row, margins of
// 3 and 4) and of default height 24.
Image renderedSymbol() {
    dmxtest::HostRequest request;
    request.params.addDouble("Resolution", 300.0)
        .addDouble("Width", 0.09)
        .addDouble("Height", 0.0)
        .addDouble("moduleWidth", 2.0 / 300.0);
    request.message = {'A'};
    dmxtest::EncoderObject encoder;
    const dmxtest::EncodeOutcome outcome =
        dmxtest::encodeThrough(dmxtest::LoadedPlugin::instance().table(), encoder.get(), request);
    EXPECT_EQ(outcome.code, PMP_OK);
    Image image;
    image.width = outcome.width;
    image.height = outcome.height;
    image.byteCount = static_cast<uint32_t>(outcome.pixels.size());
    image.pixels = outcome.pixels;
    return image;
}

TEST(SymbolImageCheck, AcceptsARenderedSymbolAndReportsEachCorruption) {
    Image good = renderedSymbol();
    ASSERT_EQ(good.width, 27);
    ASSERT_EQ(good.height, 24);
    ASSERT_EQ(good.fault(), "");
    const int32_t left = 3, top = 2, m = 2, side = 20;

    const std::pair<const char*, std::function<void(Image&)>> corruptions[] = {
        {"format 2", [](Image& i) { i.format = 2; }},
        {"reserved 1", [](Image& i) { i.reserved = 1; }},
        {"byteCount one too many", [](Image& i) { ++i.byteCount; }},
        {"dark padding bit", [](Image& i) { i.set(i.width, 5, true); }},
        {"dark pixel in the margin", [](Image& i) { i.set(i.width - 1, 0, true); }},
        {"half-light finder module", [&](Image& i) { i.set(left + 1, top + side - 1, false); }},
        {"dark timing module",
         [&](Image& i) {
             for (int32_t y = top; y < top + m; ++y) {
                 for (int32_t x = left + m; x < left + 2 * m; ++x) {
                     i.set(x, y, true);
                 }
             }
         }},
        {"light module in the solid left edge",
         [&](Image& i) {
             for (int32_t y = top + 4 * m; y < top + 5 * m; ++y) {
                 for (int32_t x = left; x < left + m; ++x) {
                     i.set(x, y, false);
                 }
             }
         }},
        {"one pixel off centre", [](Image& i) { i.shiftLeft(); }},
        {"margin below one module",
         [](Image& i) {
             i.shiftLeft();
             i.shiftLeft();
         }},
    };
    for (const auto& [label, corrupt] : corruptions) {
        Image broken = good;
        corrupt(broken);
        EXPECT_NE(broken.fault(), "") << label;
    }
}

// Every size as the renderer draws it, in its default image and centred in a wider and taller one
// with odd leftovers: the rectangles and DMRE sizes pass like the squares.
TEST(SymbolImageCheck, AcceptsEverySymbolSize) {
    using dmx::DataMatrixSymbolTable;
    for (int32_t index = 0; index < DataMatrixSymbolTable::symbolCount; ++index) {
        dmx::ByteVector pads;
        dmx::DataMatrixPadder().pad(pads, index);
        dmx::DataMatrixMatrix matrix;
        dmxtest::buildMatrix(pads, index, matrix);
        for (const int32_t extra : {0, 7}) {
            const int32_t width = extra == 0 ? 0 : (matrix.cols + 2) * 2 + extra;
            const int32_t height = extra == 0 ? 0 : (matrix.rows + 2) * 2 + extra + 2;
            const dmx::PmpImage image = dmx::DataMatrixImageBuilder::build(matrix, width, height, 2);
            ImageResultRecord record{};
            dmx::copyTo(image, record);
            EXPECT_EQ(dmxtest::symbolImageFault(record), "") << index << ", " << width << " x " << height;
        }
    }
}

}  // namespace
