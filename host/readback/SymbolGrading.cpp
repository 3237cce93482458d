#include "readback/SymbolGrading.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "image/SymbolGeometry.h"
#include "readback/SrgbLinear.h"

namespace pmphost {
namespace {

// ISO/IEC 15415 thresholds, best grade first: a value at least (or, for the non-uniformities, at
// most) the first threshold is A, and so on; past the last, F.
int gradeAtLeast(double value, const double (&thresholds)[4]) {
    for (int k = 0; k < 4; ++k) {
        if (value >= thresholds[k]) {
            return 4 - k;
        }
    }
    return 0;
}

int gradeAtMost(double value, const double (&thresholds)[4]) {
    for (int k = 0; k < 4; ++k) {
        if (value <= thresholds[k]) {
            return 4 - k;
        }
    }
    return 0;
}

constexpr double contrastGrades[4] = {0.70, 0.55, 0.40, 0.20};
constexpr double modulationGrades[4] = {0.50, 0.40, 0.30, 0.20};
constexpr double unusedCorrectionGrades[4] = {0.62, 0.50, 0.37, 0.25};
constexpr double axialGrades[4] = {0.06, 0.08, 0.10, 0.12};
constexpr double gridGrades[4] = {0.38, 0.50, 0.63, 0.75};
// Fixed pattern damage of the finder and clock tracks: the share of their modules in error.
constexpr double damageGrades[4] = {0.0, 0.09, 0.13, 0.17};

std::string formatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string percent(double fraction) {
    return formatted("%.0f %%", 100.0 * fraction);
}

// The pitch and the largest deviation from the ideal grid of the module edges along one clock
// track: edges[k] is where module k + 1 starts, counted from the symbol's first pixel.
struct TrackGrid {
    double pitch = 0.0;
    double deviation = 0.0;
};

TrackGrid gridOf(const std::vector<size_t>& edges, size_t length, int32_t modules) {
    TrackGrid grid;
    grid.pitch = static_cast<double>(length) / modules;
    for (size_t k = 0; k < edges.size(); ++k) {
        const double ideal = grid.pitch * static_cast<double>(k + 1);
        grid.deviation =
            std::max(grid.deviation, std::abs(static_cast<double>(edges[k]) - ideal) / grid.pitch);
    }
    return grid;
}

void jsonString(std::string& out, const std::string& text) {
    out += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    out += '"';
}

// The letter of a numeric grade: A from 3.5, B from 2.5, C from 1.5, D from 0.5.
int letterGradeOf(double value) {
    return std::clamp(static_cast<int>(std::floor(value + 0.5)), 0, 4);
}

}  // namespace

char gradeLetter(int grade) {
    constexpr char letters[] = {'F', 'D', 'C', 'B', 'A'};
    return grade >= 0 && grade <= 4 ? letters[grade] : '-';
}

std::optional<GridMeasures> measureGrid(const MonoBitmap& image) {
    const PixelBox box = darkBox(image);
    if (box.isEmpty()) {
        return std::nullopt;
    }
    GridMeasures grid;
    const size_t m = moduleSize(image, box);
    grid.modulePixels = m;
    const size_t half = m / 2;
    // The module edges along the top clock track (through its modules' centres) and the right one.
    std::vector<size_t> columnEdges;
    for (size_t x = box.left + 1; x < box.right; ++x) {
        if (image.isDark(x, box.top + half) != image.isDark(x - 1, box.top + half)) {
            columnEdges.push_back(x - box.left);
        }
    }
    std::vector<size_t> rowEdges;
    const size_t rightCentre = box.right - 1 - half;
    for (size_t y = box.top + 1; y < box.bottom; ++y) {
        if (image.isDark(rightCentre, y) != image.isDark(rightCentre, y - 1)) {
            rowEdges.push_back(y - box.top);
        }
    }
    grid.cols = static_cast<int32_t>(columnEdges.size() + 1);
    grid.rows = static_cast<int32_t>(rowEdges.size() + 1);
    const TrackGrid across = gridOf(columnEdges, box.width(), grid.cols);
    const TrackGrid down = gridOf(rowEdges, box.height(), grid.rows);
    grid.axialNonUniformity = std::abs(across.pitch - down.pitch) / ((across.pitch + down.pitch) / 2.0);
    grid.gridNonUniformity = std::max(across.deviation, down.deviation);

    const size_t margins[] = {box.left, box.top, image.width() - box.right, image.height() - box.bottom};
    grid.quietZoneModules = static_cast<double>(*std::min_element(std::begin(margins), std::end(margins))) /
                            static_cast<double>(m);

    // Each module sampled at its centre on the measured pitch: the left column and bottom row
    // dark, the top row and right column alternating from the dark corners.
    const auto darkModule = [&](int32_t r, int32_t c) {
        const auto x = box.left + static_cast<size_t>((c + 0.5) * across.pitch);
        const auto y = box.top + static_cast<size_t>((r + 0.5) * down.pitch);
        return image.isDark(std::min(x, box.right - 1), std::min(y, box.bottom - 1));
    };
    const auto check = [&grid, &darkModule](int32_t r, int32_t c, bool dark) {
        ++grid.fixedPatternModules;
        grid.fixedPatternErrors += darkModule(r, c) != dark ? 1u : 0u;
    };
    for (int32_t r = 0; r < grid.rows; ++r) {
        check(r, 0, true);
        check(r, grid.cols - 1, (grid.rows - 1 - r) % 2 == 0);
    }
    for (int32_t c = 1; c < grid.cols - 1; ++c) {
        check(grid.rows - 1, c, true);
        check(0, c, c % 2 == 0);
    }
    return grid;
}

double reflectanceOf(uint8_t red, uint8_t alpha) {
    const double coverage = alpha / 255.0;
    return coverage * srgbToLinear[red] + (1.0 - coverage);
}

VerifyReport gradeSymbol(const VerifyFindings& findings) {
    VerifyReport report;
    report.minimum = findings.profile != nullptr ? findings.profile->minimumGrade : dmx::label::gradeC;
    report.profile = findings.profile != nullptr ? std::string(findings.profile->name) : std::string();
    report.dotsPerInch = findings.dotsPerInch;
    auto& parameters = report.parameters;

    parameters.push_back({"decode", findings.decoded ? "the bytes are the message's" : findings.decodeNote,
                          findings.decoded ? 4 : 0});
    parameters.push_back({"unused error correction", percent(findings.unusedErrorCorrection),
                          gradeAtLeast(findings.unusedErrorCorrection, unusedCorrectionGrades)});

    const double quietZoneNeeded = findings.profile != nullptr ? findings.profile->quietZoneModules : 1.0;
    if (const auto& grid = findings.grid) {
        const double damage =
            static_cast<double>(grid->fixedPatternErrors) / static_cast<double>(grid->fixedPatternModules);
        const int quietZoneGrade = grid->quietZoneModules >= quietZoneNeeded ? 4 : 0;
        parameters.push_back(
            {"fixed pattern damage",
             std::to_string(grid->fixedPatternErrors) + " of " + std::to_string(grid->fixedPatternModules) +
                 " finder and clock modules, quiet zone " + formatted("%.1f X", grid->quietZoneModules) +
                 formatted(" (at least %.0f X)", quietZoneNeeded),
             std::min(gradeAtMost(damage, damageGrades), quietZoneGrade)});
        parameters.push_back({"axial non-uniformity", formatted("%.3f", grid->axialNonUniformity),
                              gradeAtMost(grid->axialNonUniformity, axialGrades)});
        parameters.push_back({"grid non-uniformity", formatted("%.3f X", grid->gridNonUniformity),
                              gradeAtMost(grid->gridNonUniformity, gridGrades)});
        const double x = findings.dotsPerInch > 0.0
                             ? dmx::label::moduleMillimetres(static_cast<int32_t>(grid->modulePixels),
                                                             findings.dotsPerInch)
                             : 0.0;
        std::string xValue = formatted("%.3f mm", x) + " (" + std::to_string(grid->modulePixels) +
                             formatted(" dots at %g dpi)", findings.dotsPerInch);
        int xGrade = -1;
        if (const auto* profile = findings.profile) {
            // The range ends met to within a thousandth of a millimetre, as the dot choice meets them.
            constexpr double tolerance = 1e-3;
            const bool inRange = x >= profile->x.minimum - tolerance && x <= profile->x.maximum + tolerance;
            xValue += formatted(", %.3f", profile->x.minimum) + formatted(" to %.3f mm", profile->x.maximum);
            xGrade = inRange ? 4 : 0;
        }
        parameters.push_back({"X-dimension", xValue, xGrade});
    } else {
        parameters.push_back({"fixed pattern damage", "no symbol in the image", 0});
    }

    const double light = std::max(findings.lightReflectance, findings.darkReflectance);
    const double dark = std::min(findings.lightReflectance, findings.darkReflectance);
    const double contrast = light - dark;
    parameters.push_back({"symbol contrast",
                          percent(contrast) + " (light " + percent(findings.lightReflectance) + ", dark " +
                              percent(findings.darkReflectance) + ")",
                          gradeAtLeast(contrast, contrastGrades)});
    // Every module of a drawn symbol is exactly the light or the dark colour, so each lies half the
    // contrast from the global threshold: modulation 1 wherever there is any contrast.
    const double modulation = contrast > 0.0 ? 1.0 : 0.0;
    parameters.push_back(
        {"modulation", formatted("%.2f", modulation), gradeAtLeast(modulation, modulationGrades)});

    report.overall = 4;
    for (const GradedParameter& parameter : parameters) {
        if (parameter.grade >= 0) {
            report.overall = std::min(report.overall, parameter.grade);
        }
    }
    return report;
}

std::string verifyReportText(const VerifyReport& report) {
    std::string text = "verification (ISO/IEC 15415, as drawn";
    text += report.profile.empty() ? std::string(", no profile") : ", profile " + report.profile;
    text += formatted(", %g dpi):\n", report.dotsPerInch);
    for (const GradedParameter& parameter : report.parameters) {
        std::string line = "  " + parameter.name;
        line.resize(std::max<size_t>(line.size() + 1, 28), ' ');
        line += parameter.grade >= 0 ? std::string(1, gradeLetter(parameter.grade)) + " (" +
                                           std::to_string(parameter.grade) + ")  "
                                     : "-      ";
        text += line + parameter.value + "\n";
    }
    text += std::string("overall grade: ") + gradeLetter(report.overall) +
            formatted(" (%.1f)", report.overall) + ", minimum " + gradeLetter(letterGradeOf(report.minimum)) +
            formatted(" (%.1f): ", report.minimum) + (report.passes() ? "passes" : "fails") + "\n";
    return text;
}

std::string verifyReportJson(const VerifyReport& report) {
    std::string json = "{\"standard\":\"ISO/IEC 15415\",\"profile\":";
    if (report.profile.empty()) {
        json += "null";
    } else {
        jsonString(json, report.profile);
    }
    json += formatted(",\"dpi\":%g,\"parameters\":[", report.dotsPerInch);
    for (size_t k = 0; k < report.parameters.size(); ++k) {
        const GradedParameter& parameter = report.parameters[k];
        json += k == 0 ? "{\"name\":" : ",{\"name\":";
        jsonString(json, parameter.name);
        json += ",\"value\":";
        jsonString(json, parameter.value);
        if (parameter.grade >= 0) {
            json += std::string(",\"grade\":\"") + gradeLetter(parameter.grade) +
                    formatted("\",\"gradeValue\":%.1f}", parameter.grade);
        } else {
            json += ",\"grade\":null,\"gradeValue\":null}";
        }
    }
    json += std::string("],\"overall\":{\"grade\":\"") + gradeLetter(report.overall) +
            formatted("\",\"gradeValue\":%.1f}", report.overall) +
            formatted(",\"minimum\":%.1f", report.minimum) +
            ",\"passes\":" + (report.passes() ? "true" : "false") + "}\n";
    return json;
}

}  // namespace pmphost
