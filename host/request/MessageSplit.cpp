#include "request/MessageSplit.h"

#include <algorithm>
#include <numeric>

#include "abi/ResultText.h"
#include "base/HostError.h"
#include "base/NumberParsing.h"
#include "gs1lint/Gs1Lint.h"
#include "gs1lint/Gs1Message.h"
#include "iso16022/DataMatrixSymbolTable.h"
#include "iso16022/SymbolLimits.h"
#include "request/LabelRefusal.h"
#include "request/SymbolSizes.h"

namespace pmphost {
namespace {

using Table = dmx::DataMatrixSymbolTable;
using dmx::limits::largestFileId;
using dmx::limits::mostSymbolsInSequence;
using dmx::limits::utf8Eci;

// The Structured Append of a trial: any position, count and identifier take the same four codewords.
constexpr const char* trialSequence = "1/2/1";

const SymbolParameter* findParameter(const EncodeSettings& settings, const std::string& name) {
    for (const SymbolParameter& parameter : settings.symbol.parameters) {
        if (parameter.name == name) {
            return &parameter;
        }
    }
    return nullptr;
}

std::optional<std::string> textOf(const EncodeSettings& settings, const std::string& name) {
    const SymbolParameter* parameter = findParameter(settings, name);
    if (parameter == nullptr || !std::holds_alternative<std::string>(parameter->value)) {
        return std::nullopt;
    }
    return std::get<std::string>(parameter->value);
}

// The index of "RxC", which the options have checked is one of the sizes.
size_t indexOfSize(const std::string& text) {
    return sizeIndexOf(text).value_or(0);
}

int64_t areaOf(size_t index) {
    return int64_t{Table::rows[index]} * Table::cols[index];
}

// The sizes the plug-in may choose from for the settings, most preferred first as it prefers them:
// the smallest area, on an equal area the square, then the lower index.
std::vector<size_t> allowedSizes(const EncodeSettings& settings) {
    if (const std::optional<std::string> fixed = textOf(settings, "symbolSize")) {
        return {indexOfSize(*fixed)};
    }
    const SizeRange family = sizesOfShape(textOf(settings, "symbolShape").value_or("square"));
    const auto capacityOf = [&settings](const char* name, int32_t otherwise) {
        const std::optional<std::string> text = textOf(settings, name);
        return text ? Table::dataCodewords[indexOfSize(*text)] : otherwise;
    };
    const int32_t fewest = capacityOf("symbolSizeMin", 0);
    const int32_t most = capacityOf("symbolSizeMax", Table::dataCodewords[Table::largestSquare]);
    std::vector<size_t> sizes;
    for (size_t index = family.first; index < family.end; ++index) {
        if (Table::dataCodewords[index] >= fewest && Table::dataCodewords[index] <= most) {
            sizes.push_back(index);
        }
    }
    std::sort(sizes.begin(), sizes.end(), [](size_t a, size_t b) {
        const bool squareA = a < static_cast<size_t>(Table::squareCount);
        const bool squareB = b < static_cast<size_t>(Table::squareCount);
        return areaOf(a) != areaOf(b) ? areaOf(a) < areaOf(b) : squareA != squareB ? squareA : a < b;
    });
    return sizes;
}

}  // namespace

int32_t derivedFileId(const std::string& message) {
    // FNV-1a over the bytes.
    uint32_t hash = 2166136261u;
    for (const char byte : message) {
        hash = (hash ^ static_cast<uint8_t>(byte)) * 16777619u;
    }
    return static_cast<int32_t>(hash % static_cast<uint32_t>(largestFileId)) + 1;
}

const std::vector<OptionSpec>& MessageSplit::options() {
    static const std::vector<OptionSpec> accepted = {{0, "split", false}, {0, "file-id", true}};
    return accepted;
}

std::optional<MessageSplit> MessageSplit::fromCommandLine(const CommandLine& line,
                                                          const EncodeSettings& settings) {
    const std::optional<std::string> idText = line.value("file-id");
    if (!line.has("split")) {
        if (idText) {
            throw UsageError("--file-id is the identifier of a --split sequence: give --split too");
        }
        return std::nullopt;
    }
    std::optional<int32_t> identifier;
    if (idText) {
        identifier = static_cast<int32_t>(parseOptionNumber(*idText, 1, largestFileId, "file identifier"));
    }
    return MessageSplit(settings, identifier);
}

MessageSplit::MessageSplit(const EncodeSettings& encodeSettings, std::optional<int32_t> identifier)
    : settings(encodeSettings), fileId(identifier) {
    if (findParameter(settings, "structuredAppend") != nullptr) {
        throw UsageError("--split makes the Structured Append sequence itself: not with --structured-append");
    }
    if (findParameter(settings, "readerProgramming") != nullptr) {
        throw UsageError("--split cannot be combined with --reader-programming");
    }
    const SymbolParameter* eci = findParameter(settings, "eci");
    utf8 = settings.symbol.utf8 || (eci != nullptr && std::get<int32_t>(eci->value) == utf8Eci);
    sizes = allowedSizes(settings);
    for (const size_t index : sizes) {
        trials.push_back(requestFor(index, trialSequence));
    }
}

std::unique_ptr<EncodeRequest> MessageSplit::requestFor(size_t sizeIndex, const std::string& sequence) const {
    EncodeSettings part = settings;
    std::vector<SymbolParameter>& parameters = part.symbol.parameters;
    parameters.erase(
        std::remove_if(parameters.begin(), parameters.end(),
                       [](const SymbolParameter& parameter) { return parameter.name == "symbolSize"; }),
        parameters.end());
    parameters.push_back({"--split " + sizeText(sizeIndex), "symbolSize", sizeText(sizeIndex)});
    if (!sequence.empty()) {
        parameters.push_back({"--split", "structuredAppend", sequence});
    }
    return std::make_unique<EncodeRequest>(part);
}

std::vector<size_t> MessageSplit::cutsOf(const std::string& message) const {
    std::vector<size_t> cuts = {0};
    if (settings.gs1) {
        // Under the dictionary the message is in the form it was prepared in, where "\(" is data.
        const std::vector<size_t> starts = settings.gs1Checking() == Gs1Checking::dictionary
                                               ? sentElementStarts(message)
                                               : gs1ElementStarts(message);
        for (const size_t start : starts) {
            if (start > 0) {
                cuts.push_back(start);
            }
        }
    } else {
        for (size_t at = 1; at < message.size(); ++at) {
            // Not before a UTF-8 continuation byte.
            if (!utf8 || (static_cast<uint8_t>(message[at]) & 0xC0) != 0x80) {
                cuts.push_back(at);
            }
        }
    }
    cuts.push_back(message.size());
    return cuts;
}

std::optional<std::vector<size_t>> MessageSplit::partsIn(const pmp::Encoder& encoder,
                                                         const std::string& message,
                                                         const std::vector<size_t>& cuts, size_t sizeIndex,
                                                         size_t limit,
                                                         std::optional<EncodeFailure>& refusal) const {
    const EncodeRequest& trial = *trials[sizeIndex];
    const auto attempt = [&](size_t from, size_t to) {
        pmp::Image image;
        return trial.encode(encoder, message.substr(cuts[from], cuts[to] - cuts[from]), image);
    };
    const auto fits = [&](size_t from, size_t to) { return !attempt(from, to).has_value(); };
    std::vector<size_t> ends;
    const size_t last = cuts.size() - 1;
    size_t at = 0;
    while (at < last && ends.size() <= limit) {
        if (std::optional<EncodeFailure> failure = attempt(at, at + 1)) {
            refusal = std::move(failure);
            return std::nullopt;
        }
        // The longest part from here that fits: the rest at once, else by bisection.
        size_t low = at + 1;
        size_t high = last;
        if (fits(at, high)) {
            low = high;
        }
        while (low < high) {
            const size_t middle = low + (high - low + 1) / 2;
            if (fits(at, middle)) {
                low = middle;
            } else {
                high = middle - 1;
            }
        }
        ends.push_back(cuts[low]);
        at = low;
    }
    return ends;
}

std::optional<EncodeFailure> MessageSplit::encode(const pmp::Encoder& encoder, const std::string& message,
                                                  const ImageWriter* writer, const PartUse& use) const {
    if (sizes.empty()) {
        return EncodeFailure{"no symbol size between --min-size and --max-size", std::nullopt};
    }
    // The plug-in asks a Structured Append part for none of the AIs a profile requires of the whole
    // message, so they are asked of the whole message here, before any part is made.
    if (settings.label.profile != nullptr && settings.gs1Mode()) {
        if (auto fault = describeProfileFault(*settings.label.profile, message, true)) {
            return EncodeFailure{*fault + " " + resultTag(PMP_BAD_DATA), std::nullopt};
        }
    }
    const std::vector<size_t> cuts = cutsOf(message);
    // No size needs fewer parts than the one of the most data codewords.
    const size_t largest =
        static_cast<size_t>(std::max_element(sizes.begin(), sizes.end(),
                                             [](size_t a, size_t b) {
                                                 return Table::dataCodewords[a] < Table::dataCodewords[b];
                                             }) -
                            sizes.begin());
    std::optional<EncodeFailure> refusal;
    const std::optional<std::vector<size_t>> fewest =
        partsIn(encoder, message, cuts, largest, SIZE_MAX, refusal);
    if (!fewest) {
        refusal->reason = std::string(settings.gs1 ? "an element"
                                      : utf8       ? "a UTF-8 sequence"
                                                   : "a byte") +
                          ", the least a part can hold, fails in " + sizeText(sizes[largest]) +
                          " (--split): " + refusal->reason;
        return refusal;
    }
    const size_t count = std::max<size_t>(fewest->size(), 1);
    if (count > static_cast<size_t>(mostSymbolsInSequence)) {
        return EncodeFailure{"the message needs " + std::to_string(count) + " symbols of " +
                                 sizeText(sizes[largest]) + ", more than the " +
                                 std::to_string(mostSymbolsInSequence) + " of a sequence (--split)",
                             std::nullopt};
    }
    if (count == 1) {
        const EncodeRequest whole(settings);
        const EncodeJob job(whole, writer);
        return job.encode(encoder, message,
                          [&](const MonoBitmap& bitmap) { use(1, 1, message, job, bitmap); });
    }
    size_t chosen = largest;
    std::vector<size_t> ends = *fewest;
    for (size_t k = 0; k < sizes.size(); ++k) {
        if (const auto parts = partsIn(encoder, message, cuts, k, count, refusal);
            parts && parts->size() == count) {
            chosen = k;
            ends = *parts;
            break;
        }
    }
    const int32_t identifier = fileId.value_or(derivedFileId(message));
    size_t begin = 0;
    for (size_t part = 1; part <= count; ++part) {
        const std::unique_ptr<EncodeRequest> request =
            requestFor(sizes[chosen],
                       std::to_string(part) + "/" + std::to_string(count) + "/" + std::to_string(identifier));
        const EncodeJob job(*request, writer);
        const size_t end = ends[part - 1];
        const std::string data = message.substr(begin, end - begin);
        if (std::optional<EncodeFailure> failure = job.encode(
                encoder, data, [&](const MonoBitmap& bitmap) { use(part, count, data, job, bitmap); })) {
            return failure;
        }
        begin = end;
    }
    return std::nullopt;
}

}  // namespace pmphost
