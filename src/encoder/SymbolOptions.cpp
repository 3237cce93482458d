#include "encoder/SymbolOptions.h"

#include <array>
#include <cstddef>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "core/DataMatrixEncoderException.h"
#include "iso16022/DataMatrixSymbolTable.h"
#include "iso16022/OptionValues.h"
#include "iso16022/SymbolLimits.h"
#include "params/NameSet.h"

namespace dmx {

namespace {

template <typename Value>
using NamedValue = std::pair<std::string_view, Value>;

constexpr std::array<NamedValue<SymbolShape>, 4> shapes = {{
    {values::symbolShapes[0], SymbolShape::Square},
    {values::symbolShapes[1], SymbolShape::Rectangle},
    {values::symbolShapes[2], SymbolShape::Any},
    {values::symbolShapes[3], SymbolShape::Dmre},
}};

constexpr std::array<NamedValue<bool>, 2> gs1Syntaxes = {{
    {values::gs1Syntaxes[values::legacyGs1Syntax], false},
    {values::gs1Syntaxes[values::dictionaryGs1Syntax], true},
}};

constexpr std::array<NamedValue<Encodation>, 8> encodations = {{
    {values::encodations[0], Encodation::Auto},
    {values::encodations[1], Encodation::Minimal},
    {values::encodations[2], Encodation::Ascii},
    {values::encodations[3], Encodation::C40},
    {values::encodations[4], Encodation::Text},
    {values::encodations[5], Encodation::X12},
    {values::encodations[6], Encodation::Edifact},
    {values::encodations[7], Encodation::Base256},
}};
static_assert(values::encodations.size() == encodations.size() &&
              values::symbolShapes.size() == shapes.size());

// The names of "encodationSchemes" are those of the one-scheme encodations, in the order of Scheme.
constexpr std::array<NamedValue<Scheme>, 6> schemeNames = {{
    {values::encodations[values::firstOneSchemeEncodation + 0], Scheme::Ascii},
    {values::encodations[values::firstOneSchemeEncodation + 1], Scheme::C40},
    {values::encodations[values::firstOneSchemeEncodation + 2], Scheme::Text},
    {values::encodations[values::firstOneSchemeEncodation + 3], Scheme::X12},
    {values::encodations[values::firstOneSchemeEncodation + 4], Scheme::Edifact},
    {values::encodations[values::firstOneSchemeEncodation + 5], Scheme::Base256},
}};

constexpr std::array<NamedValue<bool>, 2> interleavings = {{
    {values::interleavings144[0], false},
    {values::interleavings144[1], true},
}};
static_assert(values::interleavings144.size() == interleavings.size());

using limits::fewestSymbolsInSequence;
using limits::largestEci;
using limits::largestFileId;
using limits::mostSymbolsInSequence;
// No number of an option has more digits; longer ones are refused before they could overflow.
constexpr size_t longestNumber = 6;

[[noreturn]] void refuse() {
    throw DataMatrixEncoderException(DataMatrixEncoderException::BAD_OPTION);
}

// The names in the slots of NamedRecord; the options are checked in this order.
constexpr NameSet recordNames = {"symbolShape",   "symbolSize",        "encodation",
                                 "eci",           "structuredAppend",  "readerProgramming",
                                 "gs1Syntax",     "encodationSchemes", "symbolSizeMin",
                                 "symbolSizeMax", "interleave144",     "profile"};
static_assert(recordNames.size() == namedRecordCount && namedRecordCount <= EncoderGenParams::othersCapacity);
// The symbol options' slots: all before "profile".
constexpr uint32_t optionSlots = (1u << ProfileRecord) - 1;

// The value of a Bytes option as text; another kind throws PMPGenParamException.
std::string_view textOf(const GenParam& option) {
    const std::span<const uint8_t> bytes = option.asBytes();
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

template <typename Value, size_t Count>
Value valueNamed(const std::array<NamedValue<Value>, Count>& table, std::string_view text) {
    for (const auto& [name, value] : table) {
        if (name == text) {
            return value;
        }
    }
    refuse();
}

// Decimal digits only, no sign, space or leading zero, at most longestNumber of them.
int32_t numberOf(std::string_view text) {
    if (text.empty() || text.size() > longestNumber || text[0] == '0') {
        refuse();
    }
    int32_t number = 0;
    for (const char digit : text) {
        if (digit < '0' || digit > '9') {
            refuse();
        }
        number = number * 10 + (digit - '0');
    }
    return number;
}

// The text before the first separator, which is taken off text with it; the whole rest when there
// is none.
std::string_view takeField(std::string_view& text, char separator) {
    const size_t end = text.find(separator);
    const std::string_view field = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    return field;
}

// "RxC", rows first, as the size tables write it.
int32_t symbolIndexOf(std::string_view text) {
    const int32_t rows = numberOf(takeField(text, 'x'));
    const int32_t cols = numberOf(text);
    for (int32_t index = 0; index < DataMatrixSymbolTable::symbolCount; ++index) {
        const auto row = static_cast<size_t>(index);
        if (DataMatrixSymbolTable::rows[row] == rows && DataMatrixSymbolTable::cols[row] == cols) {
            return index;
        }
    }
    refuse();
}

// "ascii,c40": one or more scheme names, ASCII always among them.
SchemeSet schemeSetOf(std::string_view text) {
    SchemeSet schemes = schemeBit(Scheme::Ascii);
    for (;;) {
        // Every name before a comma and after the last one: an empty one is refused.
        const size_t comma = text.find(',');
        schemes |= schemeBit(valueNamed(schemeNames, text.substr(0, comma)));
        if (comma == std::string_view::npos) {
            return schemes;
        }
        text.remove_prefix(comma + 1);
    }
}

// The forced scheme of an encodation, or nothing for the automatic and the minimal one.
std::optional<Scheme> forcedSchemeOf(Encodation encodation) {
    const auto index = static_cast<size_t>(encodation);
    if (index < values::firstOneSchemeEncodation) {
        return std::nullopt;
    }
    return static_cast<Scheme>(index - values::firstOneSchemeEncodation);
}

// "P/T/ID".
StructuredAppend structuredAppendOf(std::string_view text) {
    StructuredAppend sequence;
    sequence.position = numberOf(takeField(text, '/'));
    sequence.total = numberOf(takeField(text, '/'));
    sequence.fileId = numberOf(text);
    if (sequence.total < fewestSymbolsInSequence || sequence.total > mostSymbolsInSequence ||
        sequence.position > sequence.total || sequence.fileId > largestFileId) {
        refuse();
    }
    return sequence;
}

// The sizes of the shape between the data capacities of the smallest and the largest size, both
// of the shape; a fixed size must lie between them.
SymbolSizeChoice boundedSizes(SymbolShape shape, std::optional<int32_t> smallest,
                              std::optional<int32_t> largest, std::optional<int32_t> fixedSize) {
    const SymbolSizeChoice family = SymbolSizeChoice::ofShape(shape);
    const auto capacityOf = [&family](std::optional<int32_t> index, int32_t otherwise) {
        if (!index) {
            return otherwise;
        }
        if (!family.allows(*index)) {
            refuse();
        }
        return DataMatrixSymbolTable::dataCodewords[static_cast<size_t>(*index)];
    };
    const int32_t fewest = capacityOf(smallest, 0);
    const int32_t most = capacityOf(largest, std::numeric_limits<int32_t>::max());
    if (fewest > most) {
        refuse();
    }
    const SymbolSizeChoice sizes = fixedSize ? SymbolSizeChoice::fixed(*fixedSize) : family;
    if (fixedSize && !sizes.bounded(fewest, most).admits(*fixedSize)) {
        refuse();
    }
    return sizes.bounded(fewest, most);
}

}  // namespace

const NameSet& namedRecordNames() {
    return recordNames;
}

NamedRecords findNamedRecords(const EncoderGenParams& params) {
    NamedRecords records;
    records.found = params.othersFound();
    for (size_t slot = 0; slot < records.first.size(); ++slot) {
        records.first[slot] = params.firstOfOther(slot);
    }
    return records;
}

SymbolOptions readSymbolOptions(const EncoderGenParams& params, const NamedRecords& records, bool gs1Mode) {
    SymbolOptions options;
    if ((records.found & optionSlots) == 0) {
        return options;  // the defaults, which no check below refuses
    }
    const GenParamList& list = params.all();
    const auto& first = records.first;
    SymbolShape shape = SymbolShape::Square;
    std::optional<int32_t> fixedSize;
    const auto read = [&list, &first, &options](NamedRecord name, auto take) {
        if (first[name] < list.size()) {
            options.named = true;
            take(list[first[name]]);
        }
    };
    read(ShapeRecord, [&shape](const GenParam& option) { shape = valueNamed(shapes, textOf(option)); });
    read(SizeRecord, [&fixedSize](const GenParam& option) { fixedSize = symbolIndexOf(textOf(option)); });
    read(EncodingRecord, [&options](const GenParam& option) {
        options.encodation = valueNamed(encodations, textOf(option));
    });
    read(EciRecord, [&options](const GenParam& option) {
        const int32_t designator = option.asInt();
        if (designator < 0 || designator > largestEci) {
            refuse();
        }
        options.prefix.eci = designator;
    });
    read(SequenceRecord, [&options](const GenParam& option) {
        options.prefix.structuredAppend = structuredAppendOf(textOf(option));
    });
    read(ProgrammingRecord, [&options](const GenParam& option) {
        const int32_t flag = option.asInt();
        if (flag != 0 && flag != 1) {
            refuse();
        }
        options.prefix.readerProgramming = flag == 1;
    });
    read(Gs1SyntaxRecord, [&options](const GenParam& option) {
        options.gs1Dictionary = valueNamed(gs1Syntaxes, textOf(option));
    });
    std::optional<SchemeSet> schemes;
    std::optional<int32_t> smallest;
    std::optional<int32_t> largest;
    read(SchemesRecord, [&schemes](const GenParam& option) { schemes = schemeSetOf(textOf(option)); });
    read(SizeMinRecord, [&smallest](const GenParam& option) { smallest = symbolIndexOf(textOf(option)); });
    read(SizeMaxRecord, [&largest](const GenParam& option) { largest = symbolIndexOf(textOf(option)); });
    read(InterleaveRecord, [&options](const GenParam& option) {
        options.compatInterleave144 = valueNamed(interleavings, textOf(option));
    });

    // ISO/IEC 16022: Reader Programming stands first and alone, so neither FNC1 in first position
    // nor Structured Append goes with it. GS1: element strings are read in the default character
    // set, so a GS1 symbol carries no ECI.
    if (options.prefix.readerProgramming && (gs1Mode || options.prefix.structuredAppend)) {
        refuse();
    }
    if (options.prefix.eci && gs1Mode) {
        refuse();
    }
    if (schemes) {
        // A scheme list is a rule for the minimal search; a scheme forced alone must be on it.
        const std::optional<Scheme> forced = forcedSchemeOf(options.encodation);
        if (forced && (schemeBit(*forced) & *schemes) == 0) {
            refuse();
        }
        if (options.encodation == Encodation::Auto) {
            options.encodation = Encodation::Minimal;
        }
        options.schemes = *schemes;
    }
    options.sizes = fixedSize ? SymbolSizeChoice::fixed(*fixedSize) : SymbolSizeChoice::ofShape(shape);
    if (smallest || largest) {
        options.sizes = boundedSizes(shape, smallest, largest, fixedSize);
    }
    return options;
}

}  // namespace dmx
