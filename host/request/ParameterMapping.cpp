#include "request/ParameterMapping.h"

#include <limits>
#include <set>
#include <vector>

#include "abi/RequestRecords.h"
#include "base/HostError.h"
#include "base/NumberParsing.h"
#include "gs1/Text.h"
#include "iso16022/OptionValues.h"

namespace pmphost {
namespace {

std::string unescapeBytes(const std::string& text) {
    std::string bytes;
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '\\') {
            bytes += text[at];
        } else if (at + 1 < text.size() && text[at + 1] == '\\') {
            bytes += '\\';
            ++at;
        } else if (at + 3 < text.size() && text[at + 1] == 'x' && dmx::gs1::hexValue(text[at + 2]) >= 0 &&
                   dmx::gs1::hexValue(text[at + 3]) >= 0) {
            bytes +=
                static_cast<char>(dmx::gs1::hexValue(text[at + 2]) * 16 + dmx::gs1::hexValue(text[at + 3]));
            at += 3;
        } else {
            throw UsageError("invalid escape in bytes value '" + text + "': use \\xHH or \\\\");
        }
    }
    return bytes;
}

// The name part of NAME:KIND=VALUE.
std::string paramNameOf(const std::string& paramText) {
    const size_t equals = paramText.find('=');
    const size_t colon = equals == std::string::npos ? std::string::npos : paramText.rfind(':', equals);
    if (colon == std::string::npos) {
        throw UsageError("invalid --param '" + paramText + "': expected NAME:KIND=VALUE");
    }
    return paramText.substr(0, colon);
}

}  // namespace

void appendParameterSpec(const std::string& paramText, ParameterList& list) {
    const std::string name = paramNameOf(paramText);
    const size_t equals = paramText.find('=');
    const std::string kind = paramText.substr(name.size() + 1, equals - name.size() - 1);
    const std::string value = paramText.substr(equals + 1);
    const std::string what = "value of parameter '" + name + "'";
    if (kind == "short") {
        list.addShort(name, static_cast<int16_t>(parseInteger(value, std::numeric_limits<int16_t>::min(),
                                                              std::numeric_limits<int16_t>::max(), what)));
    } else if (kind == "long" || kind == "int") {
        const auto number = static_cast<int32_t>(parseInteger(value, std::numeric_limits<int32_t>::min(),
                                                              std::numeric_limits<int32_t>::max(), what));
        if (kind == "long") {
            list.addLong(name, number);
        } else {
            list.addInt(name, number);
        }
    } else if (kind == "double") {
        list.addDouble(name, parseReal(value, true, what));
    } else if (kind == "bytes") {
        list.addBytes(name, unescapeBytes(value));
    } else {
        throw UsageError("invalid --param '" + paramText +
                         "': the kind must be short, long, int, double or bytes");
    }
}

ParameterList buildParameters(const EncodeSettings& settings) {
    std::set<std::string> replaced;
    for (const std::string& paramText : settings.rawParameters) {
        replaced.insert(paramNameOf(paramText));
    }
    ParameterList list;
    if (!settings.rawOnly) {
        std::vector<OptionRecord> options;
        if (settings.label.profile != nullptr) {
            options.push_back({PMP_PARAM_PROFILE, std::string(settings.label.profile->name)});
        }
        if (settings.gs1Mode() && !settings.gs1Legacy) {
            options.push_back({PMP_PARAM_GS1_SYNTAX,
                               std::string(dmx::values::gs1Syntaxes[dmx::values::dictionaryGs1Syntax])});
        }
        for (const SymbolParameter& parameter : settings.symbol.parameters) {
            options.push_back({parameter.name, parameter.value});
        }
        list = requestRecords(settings.image, settings.gs1Mode(), options);
        list.removeNamed(replaced);
    }
    for (const std::string& paramText : settings.rawParameters) {
        appendParameterSpec(paramText, list);
    }
    return list;
}

}  // namespace pmphost
