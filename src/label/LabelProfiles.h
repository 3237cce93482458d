#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

namespace dmx::label {

// What the data of a label made for an application must be.
enum class LabelData : uint8_t {
    Gs1ElementString,  // a GS1 element string, encoded in GS1 mode
    Gs1PointOfSale2d,  // a GS1 Digital Link URI as plain data, or an element string with (01) and (8200)
    Hibc,              // HIBC LIC or PAS data with its mod 43 check character
    IfaPpn,            // IFA data identifiers with a valid PPN, in a Macro 06 envelope
};

// The X-dimension (module side) an application allows, in millimetres. nominal is 0 where the
// application names none.
struct XDimensionRange {
    double minimum;
    double nominal;
    double maximum;
};

constexpr size_t maxRequiredAis = 4;

// A label made for its application: the X-dimension range, the quiet zone, the shapes it allows,
// its data rules and the print quality grade (ISO/IEC 15415, 4.0 to 0.0) it must reach.
struct LabelProfile {
    std::string_view name;
    XDimensionRange x;
    int32_t quietZoneModules;
    // ISO/IEC 16022 rectangles are allowed unless squaresOnly; DMRE (ISO/IEC 21471) never is.
    bool squaresOnly;
    LabelData data;
    // The AIs (numeric values) a GS1 element string must hold; the first requiredAiCount count.
    std::array<int32_t, maxRequiredAis> requiredAis;
    uint8_t requiredAiCount;
    double minimumGrade;
};

// GS1 General Specifications, symbol specification tables for GS1 DataMatrix (mm).
constexpr XDimensionRange gs1Healthcare{0.254, 0.300, 0.615};
constexpr XDimensionRange gs1RetailPos{0.375, 0.625, 0.990};
constexpr XDimensionRange gs1DigitalLinkPos{0.396, 0.495, 0.743};
constexpr XDimensionRange gs1Logistics{0.750, 0.0, 1.520};

// ISO/IEC 15415 grade C, the least that GS1, EU FMD (Delegated Regulation (EU) 2016/161), HIBC
// and IFA accept.
constexpr double gradeC = 1.5;

// The quiet zone is one X on every side for each of them. Pharmacy and medical-device labels take
// the healthcare range. AIs: (01) GTIN, (00) SSCC, (10) batch, (17) expiry, (21) serial.
// clang-format off
constexpr std::array<LabelProfile, 8> labelProfiles = {{
    {"gs1-healthcare", gs1Healthcare,     1, false, LabelData::Gs1ElementString, {},             0, gradeC},
    {"gs1-retail-pos", gs1RetailPos,      1, false, LabelData::Gs1ElementString, {1},            1, gradeC},
    {"gs1-dl-pos",     gs1DigitalLinkPos, 1, false, LabelData::Gs1PointOfSale2d, {1, 8200},      2, gradeC},
    {"gs1-logistics",  gs1Logistics,      1, false, LabelData::Gs1ElementString, {0},            1, gradeC},
    {"eu-fmd",         gs1Healthcare,     1, false, LabelData::Gs1ElementString, {1, 21, 10, 17}, 4, gradeC},
    {"udi-gs1",        gs1Healthcare,     1, false, LabelData::Gs1ElementString, {1},            1, gradeC},
    {"udi-hibc",       gs1Healthcare,     1, false, LabelData::Hibc,             {},             0, gradeC},
    {"ifa-ppn",        gs1Healthcare,     1, true,  LabelData::IfaPpn,           {},             0, gradeC},
}};
// clang-format on

// The profile of that name, or null.
constexpr const LabelProfile* findLabelProfile(std::string_view name) {
    for (const LabelProfile& profile : labelProfiles) {
        if (profile.name == name) {
            return &profile;
        }
    }
    return nullptr;
}

constexpr double millimetresPerInch = 25.4;

// The side of a module of that many dots, in millimetres.
constexpr double moduleMillimetres(int32_t dots, double dotsPerInch) {
    return dots * millimetresPerInch / dotsPerInch;
}

// The module as a whole number of dots at this resolution (dots per inch): the one nearest to the
// nominal X within the range (the larger of two equally near), or the smallest in the range where
// there is no nominal. Nothing when no whole number of dots lies in the range. A range end met to
// within a millionth of a dot counts as met, so that 3 dots at 300 dpi are the 0.254 mm they are.
inline std::optional<int32_t> moduleDots(const XDimensionRange& range, double dotsPerInch) {
    constexpr double tolerance = 1e-6;
    constexpr double mostDots = 1 << 20;
    if (!(dotsPerInch > 0.0) || !(dotsPerInch < mostDots)) {
        return std::nullopt;
    }
    const double dotsPerMillimetre = dotsPerInch / millimetresPerInch;
    const double fewest = std::max(1.0, std::ceil(range.minimum * dotsPerMillimetre - tolerance));
    const double most = std::floor(range.maximum * dotsPerMillimetre + tolerance);
    if (fewest > most) {
        return std::nullopt;
    }
    if (range.nominal <= 0.0) {
        return static_cast<int32_t>(fewest);
    }
    const double target = range.nominal * dotsPerMillimetre;
    const double below = std::clamp(std::floor(target), fewest, most);
    const double above = std::clamp(std::ceil(target), fewest, most);
    return static_cast<int32_t>(target - below < above - target ? below : above);
}

}  // namespace dmx::label
