#include "params/EncoderGenParams.h"

#include <algorithm>
#include <optional>

#include "params/PMPGenParamException.h"

namespace dmx {
namespace {

constexpr std::string_view paperMetaDataType = "PaperMetaData";

bool isRequired(const ParamDefinition& definition) {
    switch (definition.optional) {
        case ParamDefinition::REQUIRED_PARAM:
            return true;
        case ParamDefinition::OPTIONAL_PARAM:
            return false;
        default:
            throw EncoderGenParams::EGPInternalException();
    }
}

}  // namespace

void EncoderGenParams::init() {
    registriesFilled.callOnce([this] {
        registerPaperMetaDataParams();
        registerStandardParams();
        registerCodewordCountParams();
    });
    if (const std::optional<GenParam> type = params.first("Type")) {
        const std::span<const uint8_t> value = type->asBytes();
        if (std::equal(value.begin(), value.end(), paperMetaDataType.begin(), paperMetaDataType.end())) {
            paramSet = GenParamSet::PaperMetaData;
            return;
        }
    }
    paramSet = contains("nCodeWordCol") && contains("nCodeWordRow") ? GenParamSet::CodewordCounts
                                                                    : GenParamSet::Standard;
}

bool EncoderGenParams::contains(std::string_view name) const {
    return params.first(name).has_value();
}

GenParam EncoderGenParams::find(std::string_view name) const {
    if (const std::optional<GenParam> param = params.first(name)) {
        return *param;
    }
    throw PMPGenParamException(PMPGenParamException::NOT_PRESENT);
}

int32_t EncoderGenParams::intOr(const GenParam& param, int32_t fallback) {
    return param.kind() == GenParam::Int ? param.asInt() : fallback;
}

double EncoderGenParams::doubleOr(const GenParam& param, double fallback) {
    return param.kind() == GenParam::Double ? param.asDouble() : fallback;
}

int32_t EncoderGenParams::getInt(GenParamId id) const {
    return getInt(definitionFor(id));
}

double EncoderGenParams::getDouble(GenParamId id) const {
    return getDouble(definitionFor(id));
}

int32_t EncoderGenParams::getInt(const ParamDefinition& definition) const {
    return read(definition, &GenParam::asInt, &EncoderGenParams::intOr);
}

double EncoderGenParams::getDouble(const ParamDefinition& definition) const {
    return read(definition, &GenParam::asDouble, &EncoderGenParams::doubleOr);
}

const ParamRegistry& EncoderGenParams::registryFor(GenParamSet set) {
    switch (set) {
        case GenParamSet::PaperMetaData:
            return paperMetaDataRegistry;
        case GenParamSet::Standard:
            return standardRegistry;
        default:
            return codewordCountRegistry;
    }
}

const ParamDefinition& EncoderGenParams::definitionFor(GenParamId id) const {
    if (const ParamDefinition* definition = registryFor(paramSet).find(id)) {
        return *definition;
    }
    throw EGPInternalException();
}

// The default is read before the host's value, so an optional definition whose default has another
// kind fails even when the host gives the parameter.
template <typename Value>
Value EncoderGenParams::read(const ParamDefinition& definition, Value (GenParam::*as)() const,
                             Value (*orElse)(const GenParam&, Value)) const {
    const GenParam& fallback = definition.defaultValue;
    if (isRequired(definition)) {
        return (find(fallback.name()).*as)();
    }
    const Value value = (fallback.*as)();
    const std::optional<GenParam> given = params.first(fallback.name());
    return given ? orElse(*given, value) : value;
}

}  // namespace dmx
