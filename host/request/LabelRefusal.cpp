#include "request/LabelRefusal.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "gs1/ElementString.h"
#include "label/HealthLabelData.h"
#include "request/LabelOptions.h"

namespace pmphost {
namespace {

using dmx::label::DataFault;
using dmx::label::LabelData;
using dmx::label::LabelProfile;

std::string aiName(int32_t ai) {
    char text[16];
    std::snprintf(text, sizeof text, "(%02d)", static_cast<int>(ai));
    return text;
}

std::string millimetres(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f mm", value);
    return text;
}

std::string faultText(const DataFault& fault, const std::string& message) {
    const std::string at = " at byte " + std::to_string(fault.offset);
    const std::string found =
        fault.offset < message.size() ? " '" + std::string(1, message[fault.offset]) + "'" : std::string();
    switch (fault.kind) {
        case DataFault::NoHibcFlag:
            return "HIBC data starts with '+'";
        case DataFault::HibcCharacter:
            return "HIBC character" + found + at + " is not one of 0-9, A-Z, - . space $ / + %";
        case DataFault::HibcTooShort:
            return "HIBC data needs data between '+' and its check character";
        case DataFault::HibcLabeler:
            return "HIBC labeler code" + at + ": a capital and three capitals or digits after '+'";
        case DataFault::HibcUnitOfMeasure:
            return "HIBC primary data" + at +
                   ": a product code and a unit of measure digit after the labeler code";
        case DataFault::HibcCheckCharacter:
            return "HIBC check character" + at + " is" + found + ", should be '" + fault.expected +
                   "' (mod 43 of the data before it)";
        case DataFault::IfaField:
            return "IFA field" + at +
                   ": a data identifier (9N, 1T, D, S, ...) and its data, fields separated by GS";
        case DataFault::IfaNoPpn:
            return "IFA data needs exactly one PPN (9N)";
        case DataFault::PpnCharacter:
            return "PPN" + at + ": capitals and digits, at least 4 with its two check digits";
        case DataFault::PpnCheckDigits:
            return "PPN check digits" + at + " are " + message.substr(fault.offset, 2) + ", should be " +
                   fault.expected + " (mod 97)";
        case DataFault::IfaDate:
            return "IFA expiry date (D)" + at + ": YYMMDD, month 01 to 12, day 00 to 31";
        case DataFault::IfaText:
            return "IFA batch (1T) or serial number (S)" + at + ": 1 to 20 printable characters";
        case DataFault::None:
            break;
    }
    return {};
}

std::optional<std::string> missingAi(const LabelProfile& profile, const std::string& message) {
    dmx::gs1::Elements elements;
    if (dmx::gs1::parseElementString(message, elements)) {
        return std::nullopt;
    }
    for (size_t k = 0; k < profile.requiredAiCount; ++k) {
        const std::string ai = aiName(profile.requiredAis[k]);
        const auto present = [&ai](const dmx::gs1::Element& element) { return "(" + element.ai + ")" == ai; };
        if (std::none_of(elements.begin(), elements.end(), present)) {
            return "requires " + ai;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> describeProfileFault(const LabelProfile& profile, const std::string& message,
                                                bool gs1) {
    const std::string name = "--profile " + std::string(profile.name) + ": ";
    std::optional<std::string> fault;
    switch (profile.data) {
        case LabelData::Gs1ElementString:
            fault = missingAi(profile, message);
            break;
        case LabelData::Gs1PointOfSale2d:
            fault = gs1 ? missingAi(profile, message)
                        : std::optional<std::string>(
                              "the data is a GS1 Digital Link URI with a GTIN key (https://DOMAIN/01/ and 14 "
                              "digits), or an element string with (01) and (8200) under --gs1");
            break;
        case LabelData::Hibc:
            if (const DataFault found = dmx::label::checkHibc(message)) {
                fault = faultText(found, message);
            }
            break;
        case LabelData::IfaPpn: {
            const std::string_view fields = dmx::label::ifaFields(message);
            const auto offset = static_cast<size_t>(fields.data() - message.data());
            if (const DataFault found = dmx::label::checkIfaFields(fields, offset)) {
                fault = faultText(found, message);
            }
            break;
        }
    }
    return fault ? std::optional<std::string>(name + *fault) : std::nullopt;
}

std::string describeNoModuleFits(const LabelProfile& profile, double dotsPerInch) {
    char resolution[32];
    std::snprintf(resolution, sizeof resolution, "%g dpi", dotsPerInch);
    std::string reason = "--profile " + std::string(profile.name) + ": no whole number of dots at " +
                         resolution + " lies in " + millimetres(profile.x.minimum) + " to " +
                         millimetres(profile.x.maximum);
    const NearestResolutions nearest = nearestWorkingResolutions(profile, dotsPerInch);
    std::vector<std::string> works;
    for (const auto& dpi : {nearest.below, nearest.above}) {
        if (dpi) {
            works.push_back(std::to_string(*dpi) + " dpi");
        }
    }
    if (!works.empty()) {
        reason += "; the nearest resolutions that work: " + works.front() +
                  (works.size() > 1 ? " and " + works.back() : "");
    }
    return reason;
}

}  // namespace pmphost
