#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string_view>

// How the encode fuzz target reads its input as one host request. Front to back:
//
//   flags    1 byte   bit 0: GS1 mode, an Int "gs1" = 1 goes first in the list;
//                     bit 1: an empty message comes with a non-null data pointer
//   count    1 byte   number of records, modulo maxRecords
//   records  count x  name, kind, value (below)
//   message  the rest of the input
//
// name: 1 byte selector; its low 5 bits pick hostNames[i] or, past the table, an arbitrary name
//   (1 length byte, then that many bytes, NULs included); its high 3 bits the NameStyle. A style
//   other than plain reads 1 filler byte (0 stands for 'x').
// kind: 1 byte, modulo 8, a KindChoice.
// value: Short, Long, Int: 1 byte; below specialInts.size() it picks a special value, otherwise
//   4 raw bytes follow (a Short keeps the low 16 bits). Double: likewise with specialDoubles and
//   8 raw bytes. Bytes: 1 byte; below specialBytes.size() a special string (or the empty string
//   with a non-null pointer, emptyWithPointer), otherwise a 16-bit length and that many bytes.
//   A raw kind: 4 bytes of kind code; the code 11 continues as Bytes, any other reads 8 raw
//   value bytes and 4 raw size bytes.
namespace dmxfuzz::format {

inline constexpr uint8_t gs1Flag = 1;
inline constexpr uint8_t emptyMessagePointerFlag = 2;
inline constexpr uint8_t maxRecords = 24;

// The host names registered in the three parameter sets, each once, then the symbol options,
// which every set reads.
// clang-format off
inline constexpr std::array<std::string_view, 25> hostNames = {
    "Symbology",           "Type",         "type",         "Version",         "Width",       "Height",
    "Resolution",          "nCodeWordRow", "nCodeWordCol", "XSymWidth",       "XSymHeight",  "ECC",
    "modelNumber",         "gs1",          "dataRowCount", "dataColumnCount", "moduleWidth", "moduleHeight",
    "errorCorrectionLevel",
    "symbolShape",         "symbolSize",   "encodation",   "eci",             "structuredAppend",
    "readerProgramming"};
// clang-format on
inline constexpr uint8_t nameIndexMask = 0x1F;
inline constexpr uint8_t arbitraryName = hostNames.size();
static_assert(arbitraryName <= nameIndexMask, "a selector must be able to pick an arbitrary name");

enum NameStyle : uint8_t {
    plain = 0,            // NUL, then zeros up to 256 bytes
    garbageAfterNul = 1,  // NUL, then the filler byte up to 256 bytes
    noNul = 2,            // the filler byte up to 256 bytes: no NUL at all
};
inline constexpr int nameStyleShift = 5;

enum KindChoice : uint8_t {
    shortKind = 0,
    longKind = 1,
    intKind = 2,
    doubleKind = 3,
    bytesKind = 4,
    rawKind = 5,
    moreDoubles = 6,
    moreInts = 7,
};
inline constexpr uint8_t kindChoices = 8;

inline constexpr std::array<int32_t, 23> specialInts = {0,
                                                        1,
                                                        2,
                                                        3,
                                                        4,
                                                        5,
                                                        8,
                                                        10,
                                                        -1,
                                                        -2,
                                                        100,
                                                        1000,
                                                        65535,
                                                        std::numeric_limits<int32_t>::max(),
                                                        std::numeric_limits<int32_t>::min(),
                                                        std::numeric_limits<int16_t>::max(),
                                                        std::numeric_limits<int16_t>::min(),
                                                        40000,
                                                        26,  // ECI designators at the ends of their lengths
                                                        127,
                                                        16383,
                                                        999999,
                                                        1000000};

inline constexpr std::array<double, 38> specialDoubles = {
    0.0,
    -0.0,
    1.0,
    0.999,
    0.5,
    300.0,
    72.0,
    600.0,
    1200.0,
    0.01333333,
    4.0 / 300.0,
    0.001,
    0.1,
    -0.1,
    0.16,
    0.17,  // odd pixel counts: 51 at 300, 12 at 72
    0.35,
    0.5 / 300.0,
    2.0,
    10.0,
    -1.0,
    1e9,
    -1e9,
    1e308,
    -1e308,
    std::numeric_limits<double>::max(),
    std::numeric_limits<double>::lowest(),
    std::numeric_limits<double>::min(),
    std::numeric_limits<double>::denorm_min(),
    -std::numeric_limits<double>::denorm_min(),
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
    std::numeric_limits<double>::quiet_NaN(),
    -std::numeric_limits<double>::quiet_NaN(),
    2147483647.0,
    2147483648.0,
    -2147483648.5,
    2147483648.0 / 300.0,
};

inline constexpr std::array<std::string_view, 29> specialBytes = {
    "PaperMetaData", std::string_view("PaperMetaData\0", 14), "papermetadata", "PaperMetaDat", "", "0", "1",
    "Standard",
    // Values of the symbol options: shapes, sizes (the smallest, a DMRE, the largest), encodations,
    // Structured Append sequences at their limits.
    "square", "rectangle", "any", "dmre", "8x18", "26x26", "16x48", "8x144", "26x64", "144x144", "auto",
    "minimal", "ascii", "c40", "text", "x12", "edifact", "base256", "1/2/1", "16/16/64516", "2/3/300"};
// The selector after specialBytes: an empty string whose pointer is not null.
inline constexpr uint8_t emptyWithPointer = specialBytes.size();

}  // namespace dmxfuzz::format
