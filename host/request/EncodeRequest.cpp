#include "request/EncodeRequest.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

#include "abi/ResultText.h"
#include "iso16022/DataMatrixSymbolTable.h"
#include "iso16022/OptionValues.h"
#include "request/Gs1Refusal.h"
#include "request/LabelRefusal.h"
#include "request/ParameterMapping.h"

namespace pmphost {
namespace {

int32_t encodeWith(const pmp::Encoder& encoder, const ParameterList& parameters, const std::string& message,
                   pmp::Image& image) {
    return encoder.encode(parameters.data(), parameters.count(),
                          reinterpret_cast<const uint8_t*>(message.data()),
                          static_cast<uint32_t>(message.size()), image);
}

// An --encodation value (one the options have accepted) that keeps the whole message in one scheme.
bool namesOneScheme(const std::string& encodation) {
    const auto& all = dmx::values::encodations;
    return std::find(all.begin() + dmx::values::firstOneSchemeEncodation, all.end(), encodation) != all.end();
}

const SymbolParameter* findParameter(const SymbolParameters& symbol, const std::string& name) {
    for (const SymbolParameter& parameter : symbol.parameters) {
        if (parameter.name == name) {
            return &parameter;
        }
    }
    return nullptr;
}

// The size of first to end - 1 in the ground's table that holds the most data, "16 x 48".
std::string largestOf(size_t first, size_t end) {
    using Table = dmx::DataMatrixSymbolTable;
    size_t largest = first;
    for (size_t index = first; index < end; ++index) {
        largest = Table::dataCodewords[index] > Table::dataCodewords[largest] ? index : largest;
    }
    return std::to_string(Table::rows[largest]) + " x " + std::to_string(Table::cols[largest]);
}

}  // namespace

EncodeRequest::EncodeRequest(const EncodeSettings& encodeSettings)
    : settings(encodeSettings), records(buildParameters(encodeSettings)) {}

std::optional<EncodeFailure> EncodeRequest::encode(const pmp::Encoder& encoder, const std::string& message,
                                                   pmp::Image& image) const {
    if (message.size() > std::numeric_limits<uint32_t>::max()) {
        return EncodeFailure{"longer than a message can be", std::nullopt};
    }
    if (settings.symbol.utf8) {
        const size_t invalid = firstInvalidUtf8(message);
        if (invalid != std::string::npos) {
            char byte[8];
            std::snprintf(byte, sizeof byte, "0x%02X",
                          static_cast<unsigned>(static_cast<uint8_t>(message[invalid])));
            return EncodeFailure{"the message is not valid UTF-8 (--utf8): at byte offset " +
                                     std::to_string(invalid) + " (" + byte + ")",
                                 std::nullopt};
        }
    }
    const int32_t result = encodeWith(encoder, records, message, image);
    if (result == PMP_OK) {
        return std::nullopt;
    }
    if (result == PMP_BAD_ARGUMENT) {
        return EncodeFailure{refusalReason(encoder, message), std::nullopt};
    }
    if (result == PMP_MESSAGE_TOO_BIG) {
        return EncodeFailure{tooBigReason(), std::nullopt};
    }
    if (const auto* profile = settings.label.profile) {
        if (result == PMP_BAD_MODULE_WIDTH && settings.moduleFromProfile()) {
            return EncodeFailure{
                describeNoModuleFits(*profile, settings.image.resolution) + " " + resultTag(result),
                std::nullopt};
        }
        if (result == PMP_BAD_DATA) {
            if (auto fault = describeProfileFault(*profile, message, settings.gs1Mode())) {
                return EncodeFailure{*fault + " " + resultTag(result), std::nullopt};
            }
        }
    }
    if (result == PMP_BAD_DATA && settings.gs1Mode() && settings.gs1Legacy) {
        return EncodeFailure{describeResult(result), describeGs1Refusal(encoder, records, message)};
    }
    return EncodeFailure{describeResult(result), std::nullopt};
}

std::optional<std::string> EncodeRequest::parameterFault(const pmp::Encoder& encoder) const {
    pmp::Image ignored;
    const int32_t result = encodeWith(encoder, records, std::string(), ignored);
    switch (result) {
        case PMP_BAD_ARGUMENT:
            return refusalReason(encoder, std::string());
        case PMP_BAD_RESOLUTION:
        case PMP_BAD_MODULE_WIDTH:
            return describeResult(result);
        default:
            return std::nullopt;
    }
}

// The plug-in says only that it refuses the request; sending the symbol options one at a time on
// top of the other parameters finds the one it refuses, or shows that only their combination is.
std::string EncodeRequest::refusalReason(const pmp::Encoder& encoder, const std::string& message) const {
    const std::vector<SymbolParameter>& given = settings.symbol.parameters;
    const auto refused = [&](std::vector<SymbolParameter> subset) {
        EncodeSettings trial = settings;
        trial.symbol.parameters = std::move(subset);
        pmp::Image ignored;
        return encodeWith(encoder, buildParameters(trial), message, ignored) == PMP_BAD_ARGUMENT;
    };
    if (given.empty() || refused({})) {
        return describeResult(PMP_BAD_ARGUMENT);
    }
    for (const SymbolParameter& parameter : given) {
        if (refused({parameter})) {
            return "the plug-in refuses " + parameter.option + " " + resultTag(PMP_BAD_ARGUMENT);
        }
    }
    std::string together;
    for (const SymbolParameter& parameter : given) {
        together += (together.empty() ? "" : " together with ") + parameter.option;
    }
    return "the plug-in refuses " + together + " " + resultTag(PMP_BAD_ARGUMENT);
}

// The wrapper's meaning of the code speaks of the sizes the options allow; this names them: the
// largest square, the largest rectangle, the one size asked for, or the encodation that limits.
std::string EncodeRequest::tooBigReason() const {
    const SymbolParameter* size = findParameter(settings.symbol, "symbolSize");
    const SymbolParameter* shape = findParameter(settings.symbol, "symbolShape");
    const SymbolParameter* encodation = findParameter(settings.symbol, "encodation");
    const bool rectangles =
        size == nullptr && shape != nullptr && std::get<std::string>(shape->value) == "rectangle";
    const bool oneScheme = encodation != nullptr && namesOneScheme(std::get<std::string>(encodation->value));
    using Table = dmx::DataMatrixSymbolTable;
    std::string reason =
        size != nullptr ? "message too long for the symbol size of " + size->option
        : rectangles    ? "message too long for the largest rectangle (" +
                           largestOf(Table::firstRectangle, Table::firstDmre) + ")"
        : oneScheme ? std::string("message too long for any symbol")
                    : "message too long for the largest symbol (" + largestOf(0, Table::firstRectangle) + ")";
    if (oneScheme) {
        reason += " in " + encodation->option;
    }
    return reason + " " + resultTag(PMP_MESSAGE_TOO_BIG);
}

}  // namespace pmphost
