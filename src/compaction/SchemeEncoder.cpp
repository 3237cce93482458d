#include "compaction/SchemeEncoder.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "compaction/DataMatrixPadder.h"
#include "compaction/EncodationSearch.h"
#include "compaction/EncodationWriter.h"
#include "core/DataMatrixEncoderException.h"
#include "iso16022/DataMatrixSymbolTable.h"

namespace dmx {

namespace {

// ISO/IEC 16022 Macro 05 and 06: the first codeword stands for the ISO/IEC 15434 header
// "[)>" RS "05" GS (or "06") before the data and RS EOT after it.
struct Macro {
    uint8_t codeword;
    std::string_view header;
};
constexpr std::array<Macro, 2> macros = {{{236,
                                           "[)>\x1E"
                                           "05\x1D"},
                                          {237,
                                           "[)>\x1E"
                                           "06\x1D"}}};
constexpr std::string_view macroTrailer = "\x1E\x04";

std::optional<Scheme> onlySchemeOf(Encodation encodation) {
    switch (encodation) {
        case Encodation::Ascii:
            return Scheme::Ascii;
        case Encodation::C40:
            return Scheme::C40;
        case Encodation::Text:
            return Scheme::Text;
        case Encodation::X12:
            return Scheme::X12;
        case Encodation::Edifact:
            return Scheme::Edifact;
        case Encodation::Base256:
            return Scheme::Base256;
        case Encodation::Minimal:
            return std::nullopt;
        case Encodation::Auto:
            break;
    }
    // The automatic choice is the compaction manager's five compactors; reaching here is a bug.
    throw std::logic_error("encodeInScheme called for the automatic encodation");
}

bool startsWith(std::span<const uint8_t> bytes, std::string_view text) {
    return bytes.size() >= text.size() && std::equal(text.begin(), text.end(), bytes.begin());
}

// The macro whose header and trailer frame the message, or nothing.
const Macro* macroFraming(std::span<const uint8_t> message) {
    for (const Macro& macro : macros) {
        if (message.size() >= macro.header.size() + macroTrailer.size() &&
            startsWith(message, macro.header) &&
            startsWith(message.last(macroTrailer.size()), macroTrailer)) {
            return &macro;
        }
    }
    return nullptr;
}

// The earlier symbol of the allowed order wins, then the fewer codewords.
bool better(const EncodationPlan& a, bool haveB, const EncodationPlan& b) {
    return !haveB || a.candidateRank < b.candidateRank ||
           (a.candidateRank == b.candidateRank && a.dataLength < b.dataLength);
}

// The message inside a macro's header and trailer after the macro codeword, where that plan is
// better than the plain one (found says whether there is one); a plan of its own, on the stack
// only for a framed message.
const Macro* takeFramedPlan(const Macro& macro, const SearchInput& plain, bool found, EncodationPlan& plan) {
    SearchInput framed = plain;
    framed.message = plain.message.subspan(macro.header.size(),
                                           plain.message.size() - macro.header.size() - macroTrailer.size());
    framed.prefixLength = 1;
    EncodationPlan framedPlan;
    if (searchEncodation(framed, framedPlan) && better(framedPlan, found, plan)) {
        plan = framedPlan;
        return &macro;
    }
    return nullptr;
}

}  // namespace

void encodeInScheme(Encodation scheme, const SchemeInput& input, ByteVector& codewords,
                    int32_t& symbolIndex) {
    const std::optional<Scheme> only = onlySchemeOf(scheme);
    const SchemeCharacters characters{input.gs1};
    const SearchInput search{input.message, characters, input.prefix.size(),
                             input.sizes,   only,       input.schemes};
    EncodationPlan plan;
    bool found = searchEncodation(search, plan);

    // A macro codeword must be the first codeword: only without prefix codewords, and not in GS1.
    std::span<const uint8_t> message(input.message);
    std::span<const uint8_t> prefix = input.prefix;
    const Macro* macro = !only && prefix.empty() && !input.gs1 ? macroFraming(message) : nullptr;
    if (macro != nullptr && takeFramedPlan(*macro, search, found, plan) != nullptr) {
        found = true;
        message = message.subspan(macro->header.size(),
                                  message.size() - macro->header.size() - macroTrailer.size());
        prefix = std::span<const uint8_t>(&macro->codeword, 1);
    }
    if (!found) {
        throw DataMatrixEncoderException(DataMatrixEncoderException::MESSAGE_TOO_BIG);
    }

    // Written straight into codewords, which the caller may have made room for already, with
    // room for the error correction too, so that it appends without reallocating.
    const auto row = static_cast<size_t>(plan.symbolIndex);
    codewords.reserve(static_cast<size_t>(DataMatrixSymbolTable::totalCodewords[row]));
    codewords.assign(prefix.begin(), prefix.end());
    writeEncodation(plan, message, characters, codewords);
    DataMatrixPadder().pad(codewords, plan.symbolIndex);
    symbolIndex = plan.symbolIndex;
}

}  // namespace dmx
