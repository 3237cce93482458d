#include "request/SymbolParameters.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "base/ChoiceList.h"
#include "base/HostError.h"
#include "base/NumberParsing.h"
#include "iso16022/DataMatrixSymbolTable.h"
#include "iso16022/OptionValues.h"
#include "iso16022/SymbolLimits.h"
#include "request/SymbolSizes.h"

namespace pmphost {
namespace {

using dmx::limits::fewestSymbolsInSequence;
using dmx::limits::largestEci;
using dmx::limits::largestFileId;
using dmx::limits::mostSymbolsInSequence;
using dmx::limits::utf8Eci;

template <size_t count>
std::string oneOf(const std::string& option, const std::string& value,
                  const std::array<std::string_view, count>& allowed) {
    if (std::find(allowed.begin(), allowed.end(), value) == allowed.end()) {
        throw UsageError("invalid --" + option + " '" + value + "': use " +
                         choiceList(std::vector<std::string>(allowed.begin(), allowed.end())));
    }
    return value;
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == separator) {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

// "RxC", rows first; one of the 48 sizes, written as the plug-in takes it.
std::string symbolSize(const std::string& option, const std::string& text) {
    const std::vector<std::string> parts = split(text, 'x');
    if (parts.size() != 2) {
        throw UsageError("invalid --" + option + " '" + text +
                         "': expected ROWSxCOLUMNS, such as 26x26 or 16x48");
    }
    parseOptionNumber(parts[0], 1, 999, "--" + option + " rows");
    parseOptionNumber(parts[1], 1, 999, "--" + option + " columns");
    if (sizeIndexOf(text)) {
        return text;
    }
    throw UsageError("invalid --" + option + " '" + text +
                     "': not a Data Matrix size ('pmphost sizes' lists them)");
}

// "P/T/ID": symbol P of T, file identifier ID, each number as the plug-in takes it.
std::string structuredAppend(const std::string& text) {
    const std::vector<std::string> parts = split(text, '/');
    if (parts.size() != 3) {
        throw UsageError("invalid --structured-append '" + text +
                         "': expected POSITION/TOTAL/ID, such as 1/3/1000");
    }
    const int64_t total =
        parseOptionNumber(parts[1], fewestSymbolsInSequence, mostSymbolsInSequence, "number of symbols");
    parseOptionNumber(parts[0], 1, total, "symbol position");
    parseOptionNumber(parts[2], 1, largestFileId, "file identifier");
    return text;
}

// "c40,text": names of the one-scheme encodations, comma-separated, no spaces.
std::string schemeList(const std::string& text) {
    const auto first = dmx::values::encodations.begin() + dmx::values::firstOneSchemeEncodation;
    const std::vector<std::string> schemes(first, dmx::values::encodations.end());
    for (const std::string& name : split(text, ',')) {
        if (std::find(schemes.begin(), schemes.end(), name) == schemes.end()) {
            throw UsageError("invalid --schemes '" + text + "': a comma list of names among " +
                             choiceList(schemes));
        }
    }
    return text;
}

// The bounds of --min-size and --max-size: sizes of the shape, the minimum not above the maximum.
void checkSizeBounds(const std::optional<std::string>& smallest, const std::optional<std::string>& largest,
                     const std::string& shape) {
    for (const auto& [option, size] : {std::pair{"--min-size", smallest}, std::pair{"--max-size", largest}}) {
        if (size && !sizesOfShape(shape).holds(*sizeIndexOf(*size))) {
            throw UsageError(std::string(option) + " " + *size + " is not a size of --shape " + shape);
        }
    }
    using Table = dmx::DataMatrixSymbolTable;
    if (smallest && largest &&
        Table::dataCodewords[*sizeIndexOf(*smallest)] > Table::dataCodewords[*sizeIndexOf(*largest)]) {
        throw UsageError("--min-size " + *smallest + " holds more than --max-size " + *largest);
    }
}

}  // namespace

const std::vector<OptionSpec>& SymbolParameters::options() {
    static const std::vector<OptionSpec> accepted = {
        {0, "shape", true},
        {0, "size", true},
        {0, "encodation", true},
        {0, "eci", true},
        {0, "utf8", false},
        {0, "structured-append", true},
        {0, "reader-programming", false},
        {0, "schemes", true},
        {0, "min-size", true},
        {0, "max-size", true},
        {0, "interleave-144", true},
    };
    return accepted;
}

SymbolParameters SymbolParameters::fromCommandLine(const CommandLine& line, bool gs1) {
    SymbolParameters symbol;
    auto add = [&](const std::string& option, const std::string& shown, const char* name,
                   std::variant<int32_t, std::string> value) {
        symbol.parameters.push_back(
            {"--" + option + (shown.empty() ? "" : " " + shown), name, std::move(value)});
    };
    if (auto text = line.value("shape")) {
        add("shape", *text, "symbolShape", oneOf("shape", *text, dmx::values::symbolShapes));
    }
    if (auto text = line.value("size")) {
        add("size", *text, "symbolSize", symbolSize("size", *text));
    }
    if (auto text = line.value("encodation")) {
        add("encodation", *text, "encodation", oneOf("encodation", *text, dmx::values::encodations));
    }
    symbol.utf8 = line.has("utf8");
    const std::optional<std::string> eciText = line.value("eci");
    if (eciText) {
        const auto eci = static_cast<int32_t>(parseOptionNumber(*eciText, 0, largestEci, "ECI designator"));
        if (symbol.utf8 && eci != utf8Eci) {
            throw UsageError("--utf8 marks the message with ECI 26; --eci " + *eciText + " contradicts it");
        }
        add("eci", *eciText, "eci", eci);
    } else if (symbol.utf8) {
        add("utf8", "", "eci", utf8Eci);
    }
    const std::optional<std::string> sequence = line.value("structured-append");
    if (sequence) {
        add("structured-append", *sequence, "structuredAppend", structuredAppend(*sequence));
    }
    if (line.has("reader-programming")) {
        // ISO/IEC 16022: Reader Programming must be the first codeword, which FNC1 (GS1) and
        // Structured Append claim too.
        if (gs1 || sequence) {
            throw UsageError(std::string("--reader-programming cannot be combined with ") +
                             (gs1 ? "--gs1" : "--structured-append"));
        }
        add("reader-programming", "", "readerProgramming", 1);
    }
    if (auto text = line.value("schemes")) {
        const std::vector<std::string> schemes = split(schemeList(*text), ',');
        const std::optional<std::string> encodation = line.value("encodation");
        const auto first = dmx::values::encodations.begin() + dmx::values::firstOneSchemeEncodation;
        if (encodation &&
            std::find(first, dmx::values::encodations.end(), *encodation) != dmx::values::encodations.end() &&
            *encodation != "ascii" &&
            std::find(schemes.begin(), schemes.end(), *encodation) == schemes.end()) {
            throw UsageError("--encodation " + *encodation + " is not among --schemes " + *text);
        }
        add("schemes", *text, "encodationSchemes", *text);
    }
    const std::optional<std::string> smallest = line.value("min-size");
    const std::optional<std::string> largest = line.value("max-size");
    if (smallest) {
        add("min-size", *smallest, "symbolSizeMin", symbolSize("min-size", *smallest));
    }
    if (largest) {
        add("max-size", *largest, "symbolSizeMax", symbolSize("max-size", *largest));
    }
    checkSizeBounds(smallest, largest, line.value("shape").value_or("square"));
    if (auto text = line.value("interleave-144")) {
        add("interleave-144", *text, "interleave144",
            oneOf("interleave-144", *text, dmx::values::interleavings144));
    }
    return symbol;
}

}  // namespace pmphost
