#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "image/MonoBitmap.h"
#include "label/LabelProfiles.h"

namespace pmphost {

// ISO/IEC 15415 grades as numbers: A 4, B 3, C 2, D 1, F 0.
char gradeLetter(int grade);

// The geometry of a symbol in an image, as a verifier measures it on the timing patterns.
struct GridMeasures {
    size_t modulePixels = 0;
    int32_t rows = 0;
    int32_t cols = 0;
    // The narrowest light margin around the symbol, in modules.
    double quietZoneModules = 0.0;
    // The finder (left and bottom edges) and clock track (top and right edges) modules, and how
    // many of them are not as the pattern has them.
    size_t fixedPatternModules = 0;
    size_t fixedPatternErrors = 0;
    // |X - Y| / mean of the module pitch along the rows (X) and the columns (Y).
    double axialNonUniformity = 0.0;
    // The largest distance of a module edge on the clock tracks from the ideal grid, in modules.
    double gridNonUniformity = 0.0;
};

// Nothing when the image has no dark pixel.
std::optional<GridMeasures> measureGrid(const MonoBitmap& image);

// The reflectance (0 to 1) of a colour under 660 nm light, from its red channel (sRGB, made
// linear) over white paper where it is not opaque.
double reflectanceOf(uint8_t red, uint8_t alpha);

// What a verification of one symbol found, from which the grades follow.
struct VerifyFindings {
    std::optional<GridMeasures> grid;
    // The symbol was read and its bytes are the message's; why not, when they are not.
    bool decoded = false;
    std::string decodeNote;
    // 0 to 1 (Reed-Solomon check of the read-back), 0 when the symbol could not be read.
    double unusedErrorCorrection = 0.0;
    double lightReflectance = 1.0;
    double darkReflectance = 0.0;
    double dotsPerInch = 0.0;
    const dmx::label::LabelProfile* profile = nullptr;
};

struct GradedParameter {
    std::string name;
    std::string value;
    // 0 to 4; -1 for a parameter shown but not graded (the X-dimension without a profile).
    int grade = 0;
};

struct VerifyReport {
    std::vector<GradedParameter> parameters;
    // The least grade of the graded parameters (one scan: the symbol as drawn).
    int overall = 0;
    // The profile's minimum, or grade C (1.5) without one.
    double minimum = 0.0;
    std::string profile;
    double dotsPerInch = 0.0;

    bool passes() const { return overall >= minimum; }
};

VerifyReport gradeSymbol(const VerifyFindings& findings);

// The report as lines of text, and as one JSON object.
std::string verifyReportText(const VerifyReport& report);
std::string verifyReportJson(const VerifyReport& report);

}  // namespace pmphost
