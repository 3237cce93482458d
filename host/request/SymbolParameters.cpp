#include "request/SymbolParameters.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "base/ChoiceList.h"
#include "base/HostError.h"
#include "base/NumberParsing.h"
#include "iso16022/DataMatrixSymbolTable.h"
#include "iso16022/OptionValues.h"
#include "iso16022/SymbolLimits.h"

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

// "RxC", rows first; one of the 48 sizes.
std::string symbolSize(const std::string& text) {
    const std::vector<std::string> parts = split(text, 'x');
    const auto isNumber = [](const std::string& part) {
        return !part.empty() && part.size() <= 3 &&
               std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (parts.size() != 2 || !isNumber(parts[0]) || !isNumber(parts[1])) {
        throw UsageError("invalid --size '" + text + "': expected ROWSxCOLUMNS, such as 26x26 or 16x48");
    }
    const int32_t rows = std::stoi(parts[0]);
    const int32_t cols = std::stoi(parts[1]);
    using Table = dmx::DataMatrixSymbolTable;
    for (size_t index = 0; index < Table::rows.size(); ++index) {
        if (Table::rows[index] == rows && Table::cols[index] == cols) {
            return std::to_string(rows) + "x" + std::to_string(cols);
        }
    }
    throw UsageError("invalid --size '" + text + "': not a Data Matrix size ('pmphost sizes' lists them)");
}

// "P/T/ID": symbol P of T, file identifier ID.
std::string structuredAppend(const std::string& text) {
    const std::vector<std::string> parts = split(text, '/');
    if (parts.size() != 3) {
        throw UsageError("invalid --structured-append '" + text +
                         "': expected POSITION/TOTAL/ID, such as 1/3/1000");
    }
    const int64_t total =
        parseInteger(parts[1], fewestSymbolsInSequence, mostSymbolsInSequence, "number of symbols");
    const int64_t position = parseInteger(parts[0], 1, total, "symbol position");
    const int64_t identifier = parseInteger(parts[2], 1, largestFileId, "file identifier");
    return std::to_string(position) + "/" + std::to_string(total) + "/" + std::to_string(identifier);
}

}  // namespace

void SymbolParameter::appendTo(ParameterList& list) const {
    if (const auto* number = std::get_if<int32_t>(&value)) {
        list.addInt(name, *number);
    } else {
        list.addBytes(name, std::get<std::string>(value));
    }
}

const std::vector<OptionSpec>& SymbolParameters::options() {
    static const std::vector<OptionSpec> accepted = {
        {0, "shape", true},
        {0, "size", true},
        {0, "encodation", true},
        {0, "eci", true},
        {0, "utf8", false},
        {0, "structured-append", true},
        {0, "reader-programming", false},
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
        add("size", *text, "symbolSize", symbolSize(*text));
    }
    if (auto text = line.value("encodation")) {
        add("encodation", *text, "encodation", oneOf("encodation", *text, dmx::values::encodations));
    }
    symbol.utf8 = line.has("utf8");
    const std::optional<std::string> eciText = line.value("eci");
    if (eciText) {
        const auto eci = static_cast<int32_t>(parseInteger(*eciText, 0, largestEci, "ECI designator"));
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
    return symbol;
}

size_t firstInvalidUtf8(const std::string& bytes) {
    size_t at = 0;
    while (at < bytes.size()) {
        const auto lead = static_cast<uint8_t>(bytes[at]);
        if (lead < 0x80) {
            ++at;
            continue;
        }
        // The length of the sequence and the range its second byte must be in (RFC 3629, table 3-7
        // of the Unicode standard), which rules out overlong forms, surrogates and code points past
        // U+10FFFF.
        size_t length = 0;
        uint8_t low = 0x80;
        uint8_t high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return at;
        }
        for (size_t next = 1; next < length; ++next) {
            if (at + next >= bytes.size()) {
                return at;
            }
            const auto byte = static_cast<uint8_t>(bytes[at + next]);
            if (byte < (next == 1 ? low : 0x80) || byte > (next == 1 ? high : 0xBF)) {
                return at;
            }
        }
        at += length;
    }
    return std::string::npos;
}

}  // namespace pmphost
