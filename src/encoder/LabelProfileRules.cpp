#include "encoder/LabelProfileRules.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "core/DataMatrixEncoderException.h"
#include "gs1/ElementString.h"
#include "iso16022/DataMatrixSymbolTable.h"
#include "label/HealthLabelData.h"
#include "params/NameSet.h"

namespace dmx {

namespace {

using label::LabelData;
using label::LabelProfile;

[[noreturn]] void refuseOption() {
    throw DataMatrixEncoderException(DataMatrixEncoderException::BAD_OPTION);
}

[[noreturn]] void refuseData() {
    throw DataMatrixEncoderException(DataMatrixEncoderException::BAD_DATA);
}

std::string_view textOf(ByteView bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The AIs (numeric values) of the element string, split by the GS1 Barcode Syntax Dictionary
// whichever table then encodes it: each "(" with the digits of an AI it defines and ")" starts an
// element. BAD_DATA when it is no element string of known AIs, or an element has no data (as
// "(10)(21)X", whose "(21)" the built-in table would take as data of (10)).
std::vector<int32_t> elementAis(ByteView message) {
    gs1::Elements elements;
    if (gs1::parseBracketed(textOf(message), elements)) {
        refuseData();
    }
    std::vector<int32_t> ais;
    for (const gs1::Element& element : elements) {
        if (element.value.empty()) {
            refuseData();
        }
        int32_t value = 0;
        for (const char digit : element.ai) {
            value = value * 10 + (digit - '0');
        }
        ais.push_back(value);
    }
    return ais;
}

// Every AI the profile requires is among the element string's. A Structured Append part carries
// only some of the message's elements, so the AIs required of the whole message are not asked of it
// (as the dictionary's mandatory associations are not); the host checks the whole message.
void requireAis(const LabelProfile& profile, ByteView message, const SymbolOptions& options) {
    const std::vector<int32_t> ais = elementAis(message);
    if (options.prefix.structuredAppend) {
        return;
    }
    for (size_t k = 0; k < profile.requiredAiCount; ++k) {
        if (std::find(ais.begin(), ais.end(), profile.requiredAis[k]) == ais.end()) {
            refuseData();
        }
    }
}

// A GS1 Digital Link URI: http or https, and a GTIN as the primary key of its path ("/01/" and 14
// digits), the key that point-of-sale scanning looks up.
bool isPointOfSaleDigitalLink(std::string_view uri) {
    if (!uri.starts_with("https://") && !uri.starts_with("http://")) {
        return false;
    }
    const size_t pathStart = uri.find('/', uri.find("//") + 2);
    const size_t key = uri.find("/01/", pathStart);
    if (pathStart == std::string_view::npos || key == std::string_view::npos) {
        return false;
    }
    const std::string_view gtin = uri.substr(key + 4, 14);
    return gtin.size() == 14 && std::all_of(gtin.begin(), gtin.end(), label::isDigit) &&
           (key + 18 == uri.size() || uri[key + 18] == '/' || uri[key + 18] == '?' || uri[key + 18] == '#');
}

// The shapes: DMRE is not in any application's symbol specification; an IFA pack is square.
void requireShape(const LabelProfile& profile, const SymbolOptions& options) {
    for (const int32_t index : options.sizes.candidates()) {
        if (index >= DataMatrixSymbolTable::firstDmre ||
            (profile.squaresOnly && index >= DataMatrixSymbolTable::firstRectangle)) {
            refuseOption();
        }
    }
}

}  // namespace

LabelProfileRequest readLabelProfile(const EncoderGenParams& params, const NamedRecords& records) {
    LabelProfileRequest request;
    if (!records.has(ProfileRecord)) {
        return request;
    }
    request.profile = label::findLabelProfile(textOf(params.all()[records.first[ProfileRecord]].asBytes()));
    if (request.profile == nullptr) {
        refuseOption();
    }
    // Only the standard set's module width is optional; the other sets always give one.
    constexpr NameSet moduleWidthName = {"moduleWidth"};
    std::array<uint32_t, 1> moduleWidth;
    request.moduleWidthGiven = params.getParamSet() != GenParamSet::Standard ||
                               params.all().firstOfEach(moduleWidthName, moduleWidth) != 0;
    return request;
}

int32_t profileModuleSize(const LabelProfile& profile, double resolution) {
    const std::optional<int32_t> dots = label::moduleDots(profile.x, resolution);
    if (!dots) {
        throw DataMatrixEncoderException(DataMatrixEncoderException::XSYMWIDTH);
    }
    return *dots;
}

ByteView applyLabelProfile(const LabelProfile& profile, ByteView message, bool gs1Mode,
                           SymbolOptions& options) {
    requireShape(profile, options);
    options.named = true;
    switch (profile.data) {
        case LabelData::Gs1ElementString:
            if (!gs1Mode) {
                refuseOption();
            }
            requireAis(profile, message, options);
            return message;
        case LabelData::Gs1PointOfSale2d:
            if (gs1Mode) {
                requireAis(profile, message, options);
            } else if (!isPointOfSaleDigitalLink(textOf(message))) {
                refuseData();
            }
            return message;
        case LabelData::Hibc:
            if (gs1Mode) {
                refuseOption();
            }
            if (label::checkHibc(textOf(message))) {
                refuseData();
            }
            return message;
        case LabelData::IfaPpn:
            break;
    }
    // The Macro 06 codeword must be the first codeword: nothing of the prefix may go before it.
    const PrefixFields& prefix = options.prefix;
    if (gs1Mode || prefix.structuredAppend || prefix.readerProgramming || prefix.eci) {
        refuseOption();
    }
    const std::string_view text = textOf(message);
    const std::string_view fields = label::ifaFields(text);
    const size_t offset = static_cast<size_t>(fields.data() - text.data());
    if (label::checkIfaFields(fields, offset)) {
        refuseData();
    }
    options.prefix.macro06 = true;
    return message.subspan(offset, fields.size());
}

}  // namespace dmx
