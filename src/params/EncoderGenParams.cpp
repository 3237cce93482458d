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
        standardChoosersAndOthers = standardRegistry.hostNames();
        for (size_t chooser = 0; chooser < chooserNames.size(); ++chooser) {
            standardChoosersAndOthers.assign(firstChooserSlot + chooser, chooserNames[chooser]);
        }
        for (size_t other = 0; other < others.size(); ++other) {
            standardChoosersAndOthers.assign(firstOtherSlot + other, others[other]);
        }
        indexedOthers = &others;
    });
    // One pass finds the names that choose the set, the others and, should it be the standard
    // set, all of its parameters; any other set takes a second pass with its own names.
    const uint32_t found = params.firstOfEach(standardChoosersAndOthers, firstRecord);
    foundOthers = &others == indexedOthers
                      ? found >> firstOtherSlot
                      : params.firstOfEach(others, {firstRecord.data() + firstOtherSlot, othersCapacity});
    const uint32_t none = params.size();
    const uint32_t type = firstRecord[firstChooserSlot];
    // Only the names of the codeword counts matter, not their kinds or values. The lower-case
    // "type" of the standard set plays no part in the choice.
    paramSet = firstRecord[firstChooserSlot + 1] != none && firstRecord[firstChooserSlot + 2] != none
                   ? GenParamSet::CodewordCounts
                   : GenParamSet::Standard;
    if (type != none) {
        const std::span<const uint8_t> value = params[type].asBytes();
        if (std::equal(value.begin(), value.end(), paperMetaDataType.begin(), paperMetaDataType.end())) {
            paramSet = GenParamSet::PaperMetaData;
        }
    }
    if (paramSet != GenParamSet::Standard) {
        params.firstOfEach(registryFor(paramSet).hostNames(), {firstRecord.data(), genParamIdCount});
    }
}

int32_t EncoderGenParams::intOr(const GenParam& param, int32_t fallback) {
    return param.kind() == GenParam::Int ? param.asInt() : fallback;
}

double EncoderGenParams::doubleOr(const GenParam& param, double fallback) {
    return param.kind() == GenParam::Double ? param.asDouble() : fallback;
}

int32_t EncoderGenParams::getInt(GenParamId id) const {
    return read<int32_t, &GenParam::asInt, &EncoderGenParams::intOr>(definitionFor(id), givenFor(id));
}

double EncoderGenParams::getDouble(GenParamId id) const {
    return read<double, &GenParam::asDouble, &EncoderGenParams::doubleOr>(definitionFor(id), givenFor(id));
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

// Called after definitionFor, which throws for an id outside the registry.
std::optional<GenParam> EncoderGenParams::givenFor(GenParamId id) const {
    const uint32_t index = firstRecord[static_cast<size_t>(id)];
    return index < params.size() ? std::optional<GenParam>(params[index]) : std::nullopt;
}

// The default is read before the host's value, so an optional definition whose default has another
// kind fails even when the host gives the parameter.
template <typename Value, Value (GenParam::*as)() const, Value (*orElse)(const GenParam&, Value)>
Value EncoderGenParams::read(const ParamDefinition& definition, const std::optional<GenParam>& given) {
    const GenParam& fallback = definition.defaultValue;
    if (isRequired(definition)) {
        if (!given) {
            throw PMPGenParamException(PMPGenParamException::NOT_PRESENT);
        }
        return ((*given).*as)();
    }
    const Value value = (fallback.*as)();
    return given ? orElse(*given, value) : value;
}

}  // namespace dmx
