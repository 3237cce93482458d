/*
 * Supplies the built-in defaults of the three parameter sets as compile-time tables and copies
 * them into the process-wide registries. The first init() calls the three overrides, and fill
 * turns each row of a table into a GenParam that carries the host name, the default and its kind.
 * Later lookups go by id, so one id can answer to a different host name in each set. The kind of
 * an optional default must suit the getter used for it, since that getter reads the default even
 * when the host gives a value.
 */
#include "params/DefaultEncoderGenParams.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace dmx {
namespace {

// A default value as a table cell: the kind and the one field that kind uses.
struct DefaultCell {
    GenParam::Kind kind;
    int32_t integer;
    double real;
    std::string_view text;
};

constexpr DefaultCell shortOf(int16_t value) {
    return {GenParam::Short, value, 0.0, {}};
}
constexpr DefaultCell longOf(int32_t value) {
    return {GenParam::Long, value, 0.0, {}};
}
constexpr DefaultCell intOf(int32_t value) {
    return {GenParam::Int, value, 0.0, {}};
}
constexpr DefaultCell doubleOf(double value) {
    return {GenParam::Double, 0, value, {}};
}
constexpr DefaultCell bytesOf(std::string_view value) {
    return {GenParam::Bytes, 0, 0.0, value};
}

struct Row {
    GenParamId id;
    // The name the host must use in this set, matched exactly: XSymWidth is "moduleWidth" in the
    // standard set and "XSymWidth" in the other two.
    std::string_view name;
    DefaultCell value;
    // Must be req or opt; with any other value, reading the parameter throws EGPInternalException.
    int32_t optional;
};

using Table = std::array<Row, 13>;
using Id = GenParamId;

constexpr int32_t req = ParamDefinition::REQUIRED_PARAM;
constexpr int32_t opt = ParamDefinition::OPTIONAL_PARAM;

// clang-format off
constexpr Table paperMetaDataRows = {{
    {Id::Symbology,    "Symbology",    bytesOf(""),  opt},
    {Id::Type,         "Type",         bytesOf(""),  opt},
    {Id::Version,      "Version",      intOf(1),     opt},
    {Id::Width,        "Width",        doubleOf(0.0), req},
    {Id::Height,       "Height",       doubleOf(0.0), req},
    {Id::Resolution,   "Resolution",   doubleOf(0.0), req},
    {Id::nCodeWordRow, "nCodeWordRow", intOf(0),     opt},
    {Id::nCodeWordCol, "nCodeWordCol", intOf(0),     opt},
    {Id::XSymWidth,    "XSymWidth",    intOf(4),     req},
    {Id::XSymHeight,   "XSymHeight",   intOf(8),     req},
    {Id::ECC,          "ECC",          intOf(0),     req},
    {Id::modelNumber,  "modelNumber",  intOf(2),     opt},
    {Id::gs1,          "gs1",          intOf(0),     opt},
}};

// The module sizes are lengths here, scaled by the resolution: at 300, the default width gives
// 0.01333333 x 300 + 0.5 = 4.499999, truncated to 4 pixels.
constexpr Table standardRows = {{
    {Id::Symbology,    "Symbology",            bytesOf(""),          opt},
    {Id::Type,         "type",                 bytesOf(""),          opt},
    {Id::Version,      "Version",              intOf(1),             opt},
    {Id::Width,        "Width",                doubleOf(0.0),        req},
    {Id::Height,       "Height",               doubleOf(0.0),        req},
    {Id::Resolution,   "Resolution",           doubleOf(0.0),        req},
    {Id::nCodeWordRow, "dataRowCount",         bytesOf("0"),         opt},
    {Id::nCodeWordCol, "dataColumnCount",      bytesOf("0"),         opt},
    {Id::XSymWidth,    "moduleWidth",          doubleOf(0.01333333), opt},
    {Id::XSymHeight,   "moduleHeight",         doubleOf(0.02666667), opt},
    {Id::ECC,          "errorCorrectionLevel", bytesOf("0"),         opt},
    {Id::modelNumber,  "modelNumber",          intOf(2),             opt},
    {Id::gs1,          "gs1",                  intOf(0),             opt},
}};

// Resolution may be left out only in this set, and 300 then passes the encoder's minimum of 1. The
// defaults of the required rows never replace a missing value: getInt and getDouble throw
// NOT_PRESENT instead.
constexpr Table codewordCountRows = {{
    {Id::Symbology,    "Symbology",    bytesOf(""),     opt},
    {Id::Type,         "Type",         bytesOf(""),     opt},
    {Id::Version,      "Version",      intOf(1),        opt},
    {Id::Width,        "Width",        longOf(0),       req},
    {Id::Height,       "Height",       longOf(0),       req},
    {Id::Resolution,   "Resolution",   doubleOf(300.0), opt},
    {Id::nCodeWordRow, "nCodeWordRow", shortOf(0),      opt},
    {Id::nCodeWordCol, "nCodeWordCol", shortOf(0),      opt},
    {Id::XSymWidth,    "XSymWidth",    shortOf(4),      req},
    {Id::XSymHeight,   "XSymHeight",   shortOf(8),      req},
    {Id::ECC,          "ECC",          shortOf(0),      req},
    {Id::modelNumber,  "modelNumber",  intOf(2),        opt},
    {Id::gs1,          "gs1",          intOf(0),        opt},
}};
// clang-format on

GenParam defaultValueOf(const Row& row) {
    const DefaultCell& cell = row.value;
    switch (cell.kind) {
        case GenParam::Short:
            // The cast loses nothing, because shortOf accepted the value as an int16_t.
            return GenParam::ofShort(row.name, static_cast<int16_t>(cell.integer));
        case GenParam::Long:
            return GenParam::ofLong(row.name, cell.integer);
        case GenParam::Int:
            return GenParam::ofInt(row.name, cell.integer);
        case GenParam::Double:
            return GenParam::ofDouble(row.name, cell.real);
        case GenParam::Bytes:
            break;
    }
    return GenParam::ofBytes(row.name, cell.text);
}

// Table fixes 13 rows: an extra one does not compile, but a missing one does, leaving a zeroed row
// with an empty name that would be inserted too.
void fill(ParamRegistry& registry, const Table& rows) {
    for (const Row& row : rows) {
        registry.insert(row.id, defaultValueOf(row), row.optional);
    }
}

}  // namespace

void DefaultEncoderGenParams::registerPaperMetaDataParams() {
    fill(paperMetaDataRegistry, paperMetaDataRows);
}

// Must be complete before init() takes the host names of this registry for its one-pass search.
void DefaultEncoderGenParams::registerStandardParams() {
    fill(standardRegistry, standardRows);
}

void DefaultEncoderGenParams::registerCodewordCountParams() {
    fill(codewordCountRegistry, codewordCountRows);
}

}  // namespace dmx
