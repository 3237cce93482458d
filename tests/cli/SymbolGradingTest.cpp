// pmphost's verification units alone: the Reed-Solomon check of read-back blocks against errors
// put into symbols the core encodes, the grid measured on symbols the core renders, the grades
// at the thresholds of ISO/IEC 15415 and the reflectance of a colour.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "SymbolPipeline.h"
#include "image/MonoBitmap.h"
#include "iso16022/DataMatrixSymbolTable.h"
#include "readback/ReedSolomonCheck.h"
#include "readback/SrgbLinear.h"
#include "readback/SymbolGrading.h"
#include "symbol/DataMatrixReedSolomon.h"

namespace clitest {
namespace {

using dmx::ByteVector;
using Table = dmx::DataMatrixSymbolTable;

TEST(ReedSolomonCheck, CountsTheErrorsOfEachBlockUpToItsCapacity) {
    std::mt19937 random(20);
    // 10 x 10 (one block of 5), 52 x 52 (two blocks of 21), 144 x 144 (ten blocks of 62, two of
    // them shorter in data).
    for (const size_t index : {size_t{0}, size_t{14}, size_t{23}}) {
        ByteVector data(static_cast<size_t>(Table::dataCodewords[index]));
        for (uint8_t& codeword : data) {
            codeword = static_cast<uint8_t>(random() % 256);
        }
        ByteVector all = data;
        dmx::DataMatrixReedSolomon().addErrorCorrection(all, static_cast<int32_t>(index));
        const auto blocks = static_cast<size_t>(Table::blocks[index]);
        const auto capacity = static_cast<size_t>(Table::ecPerBlock[index]) / 2;
        SCOPED_TRACE("symbol index " + std::to_string(index));
        for (size_t errors = 0; errors <= capacity; errors += capacity / 2 > 0 ? capacity / 2 : 1) {
            ByteVector damaged = all;
            // Codewords of block 0, the data and the error correction alike: every blocks-th one.
            for (size_t k = 0; k < errors; ++k) {
                damaged[k * 2 * blocks] ^= static_cast<uint8_t>(1 + k);
            }
            const std::span<const uint8_t> stream(damaged);
            const std::vector<pmphost::BlockErrors> found =
                pmphost::checkErrorCorrection(stream.first(data.size()), stream.subspan(data.size()), blocks);
            ASSERT_EQ(found.size(), blocks);
            EXPECT_TRUE(found[0].correctable) << errors << " errors";
            EXPECT_EQ(found[0].errors, errors);
            for (size_t b = 1; b < blocks; ++b) {
                EXPECT_EQ(found[b].errors, 0u) << "block " << b;
            }
            EXPECT_DOUBLE_EQ(pmphost::unusedErrorCorrection(found),
                             1.0 - 2.0 * static_cast<double>(errors) / Table::ecPerBlock[index]);
        }
    }
}

TEST(ReedSolomonCheck, MoreErrorsThanTheBlockCorrectsLeaveNoneUnused) {
    // 10 x 10: 5 error correction codewords correct 2 errors; 4 flipped codewords are too many.
    ByteVector all = {66, 67, 68};
    dmx::DataMatrixReedSolomon().addErrorCorrection(all, 0);
    for (const size_t at : {0, 2, 4, 6}) {
        all[at] ^= 0x5A;
    }
    const std::span<const uint8_t> stream(all);
    const auto found = pmphost::checkErrorCorrection(stream.first(3), stream.subspan(3), 1);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_FALSE(found[0].correctable);
    EXPECT_EQ(pmphost::unusedErrorCorrection(found), 0.0);
}

pmphost::MonoBitmap bitmapOf(const dmx::PmpImage& image) {
    return {static_cast<size_t>(image.width), static_cast<size_t>(image.height), image.pixels.get()};
}

TEST(SymbolGrading, GridOfARenderedSymbolAndADamagedFinder) {
    // 16 x 16 (index 3) at 3 pixels a module with the one-module quiet zone.
    const ByteVector data(static_cast<size_t>(Table::dataCodewords[3]), 129);
    dmx::PmpImage image = dmxtest::renderCodewords(data, 3, 3);
    const auto grid = pmphost::measureGrid(bitmapOf(image));
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->modulePixels, 3u);
    EXPECT_EQ(grid->rows, 16);
    EXPECT_EQ(grid->cols, 16);
    EXPECT_DOUBLE_EQ(grid->quietZoneModules, 1.0);
    EXPECT_EQ(grid->fixedPatternModules, 60u);
    EXPECT_EQ(grid->fixedPatternErrors, 0u);
    EXPECT_DOUBLE_EQ(grid->axialNonUniformity, 0.0);
    EXPECT_DOUBLE_EQ(grid->gridNonUniformity, 0.0);

    // The finder's fifth module from the top made light: one module of the left edge in error.
    for (int32_t y = 3 + 4 * 3; y < 3 + 5 * 3; ++y) {
        for (int32_t x = 3; x < 6; ++x) {
            image.pixels[static_cast<size_t>(y * image.bytesPerRow + x / 8)] |=
                static_cast<uint8_t>(0x80u >> (x % 8));
        }
    }
    const auto damaged = pmphost::measureGrid(bitmapOf(image));
    ASSERT_TRUE(damaged);
    EXPECT_EQ(damaged->fixedPatternErrors, 1u);
}

TEST(SymbolGrading, ParametersAreGradedAtTheirThresholds) {
    pmphost::GridMeasures grid;
    grid.modulePixels = 4;
    grid.rows = grid.cols = 16;
    grid.quietZoneModules = 1.0;
    grid.fixedPatternModules = 60;
    const auto* healthcare = dmx::label::findLabelProfile("gs1-healthcare");
    struct Case {
        const char* label;
        pmphost::VerifyFindings findings;
        const char* parameter;
        int grade;
    };
    const auto with = [&](auto change) {
        pmphost::VerifyFindings findings{grid, true, "", 1.0, 1.0, 0.0, 300.0, healthcare};
        change(findings);
        return findings;
    };
    const Case cases[] = {
        {"contrast 70 %", with([](auto& f) {
             f.lightReflectance = 0.8;
             f.darkReflectance = 0.1;
         }),
         "symbol contrast", 4},
        {"contrast 54 %", with([](auto& f) {
             f.lightReflectance = 0.64;
             f.darkReflectance = 0.1;
         }),
         "symbol contrast", 2},
        {"contrast 19 %", with([](auto& f) {
             f.lightReflectance = 0.29;
             f.darkReflectance = 0.1;
         }),
         "symbol contrast", 0},
        {"no contrast", with([](auto& f) { f.darkReflectance = 1.0; }), "modulation", 0},
        {"half the correction used", with([](auto& f) { f.unusedErrorCorrection = 0.5; }),
         "unused error correction", 3},
        {"quiet zone of half a module", with([](auto& f) { f.grid->quietZoneModules = 0.5; }),
         "fixed pattern damage", 0},
        {"6 of 60 modules damaged", with([](auto& f) { f.grid->fixedPatternErrors = 6; }),
         "fixed pattern damage", 2},
        {"axial 0.07", with([](auto& f) { f.grid->axialNonUniformity = 0.07; }), "axial non-uniformity", 3},
        {"grid 0.7 X", with([](auto& f) { f.grid->gridNonUniformity = 0.7; }), "grid non-uniformity", 1},
        // 2 dots at 300 dpi are 0.169 mm, below the healthcare minimum of 0.254.
        {"X below the range", with([](auto& f) { f.grid->modulePixels = 2; }), "X-dimension", 0},
        {"X without a profile", with([](auto& f) { f.profile = nullptr; }), "X-dimension", -1},
        {"not decoded", with([](auto& f) { f.decoded = false; }), "decode", 0},
    };
    for (const Case& c : cases) {
        const pmphost::VerifyReport report = pmphost::gradeSymbol(c.findings);
        bool found = false;
        int least = 4;
        for (const auto& parameter : report.parameters) {
            if (parameter.name == c.parameter) {
                found = true;
                EXPECT_EQ(parameter.grade, c.grade) << c.label << ": " << parameter.value;
            }
            least = parameter.grade >= 0 ? std::min(least, parameter.grade) : least;
        }
        EXPECT_TRUE(found) << c.label;
        EXPECT_EQ(report.overall, least) << c.label;
        EXPECT_EQ(report.passes(), least >= 2) << c.label;
    }
}

TEST(SymbolGrading, ReflectanceIsTheRedChannelOverWhitePaper) {
    EXPECT_DOUBLE_EQ(pmphost::reflectanceOf(0, 255), 0.0);
    EXPECT_DOUBLE_EQ(pmphost::reflectanceOf(255, 255), 1.0);
    // Transparent ink leaves the paper; red ink is as light as the paper under red light.
    EXPECT_DOUBLE_EQ(pmphost::reflectanceOf(0, 0), 1.0);
    EXPECT_NEAR(pmphost::reflectanceOf(128, 255), 0.216, 0.001);
    EXPECT_NEAR(pmphost::reflectanceOf(0, 128), 1.0 - 128.0 / 255.0, 1e-12);
}

// The generated table (scripts/srgb-linear-table.py) holds exactly what the sRGB transfer function
// gives in double precision with the C library's pow.
TEST(SymbolGrading, LinearChannelTableIsTheSrgbTransferFunction) {
    for (int channel = 0; channel < 256; ++channel) {
        const double value = channel / 255.0;
        const double linear = value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        EXPECT_EQ(pmphost::srgbToLinear[static_cast<size_t>(channel)], linear) << "channel " << channel;
    }
}

}  // namespace
}  // namespace clitest
