// Writes the seed corpora of the fuzz targets: representative requests of each parameter set,
// GS1 element strings, long and binary messages. Run from the build as
//   fuzz_seed_corpus <corpus folder>
// and commit what it writes; the targets read the inputs as EncodeInputFormat.h and the target
// sources describe.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "EncodeInputFormat.h"
#include "iso16022/DataMatrixSymbolTable.h"
#include "iso16022/OptionValues.h"
#include "iso16022/SymbolLimits.h"

namespace {

namespace fs = std::filesystem;
namespace format = dmxfuzz::format;
using Bytes = std::vector<uint8_t>;

Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

template <typename T>
void append(Bytes& out, T value) {
    uint8_t raw[sizeof value];
    std::memcpy(raw, &value, sizeof value);
    out.insert(out.end(), raw, raw + sizeof value);
}

// Composes one encode input record by record (EncodeInputFormat.h).
class EncodeInput {
  public:
    explicit EncodeInput(uint8_t flags = 0) : flags(flags) {}

    EncodeInput& real(std::string_view name, double value, format::NameStyle style = format::plain) {
        nameOf(name, style);
        records.push_back(format::doubleKind);
        selectOrRaw(format::specialDoubles, value,
                    [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; });
        return *this;
    }
    EncodeInput& integer(std::string_view name, format::KindChoice kind, int32_t value) {
        nameOf(name, format::plain);
        records.push_back(kind);
        selectOrRaw(format::specialInts, value, [](int32_t a, int32_t b) { return a == b; });
        return *this;
    }
    EncodeInput& text(std::string_view name, std::string_view value) {
        nameOf(name, format::plain);
        records.push_back(format::bytesKind);
        for (size_t i = 0; i < format::specialBytes.size(); ++i) {
            if (format::specialBytes[i] == value) {
                records.push_back(static_cast<uint8_t>(i));
                ++count;
                return *this;
            }
        }
        records.push_back(0xFF);
        append(records, static_cast<uint16_t>(value.size()));
        records.insert(records.end(), value.begin(), value.end());
        ++count;
        return *this;
    }
    // A record with an unknown kind code and raw value bytes.
    EncodeInput& rawKind(std::string_view name, uint32_t kind) {
        nameOf(name, format::plain);
        records.push_back(format::rawKind);
        append(records, kind);
        append(records, uint64_t{0x0123456789ABCDEF});
        append(records, uint32_t{77});
        ++count;
        return *this;
    }
    Bytes with(const Bytes& message) const {
        Bytes out = {flags, count};
        out.insert(out.end(), records.begin(), records.end());
        out.insert(out.end(), message.begin(), message.end());
        return out;
    }

  private:
    void nameOf(std::string_view name, format::NameStyle style) {
        uint8_t index = format::arbitraryName;
        for (size_t i = 0; i < format::hostNames.size(); ++i) {
            if (format::hostNames[i] == name) {
                index = static_cast<uint8_t>(i);
            }
        }
        records.push_back(static_cast<uint8_t>(index | style << format::nameStyleShift));
        if (index == format::arbitraryName) {
            records.push_back(static_cast<uint8_t>(name.size()));
            records.insert(records.end(), name.begin(), name.end());
        }
        if (style != format::plain) {
            records.push_back('#');
        }
    }
    template <typename Table, typename T, typename Same>
    void selectOrRaw(const Table& table, T value, Same same) {
        for (size_t i = 0; i < table.size(); ++i) {
            if (same(table[i], value)) {
                records.push_back(static_cast<uint8_t>(i));
                ++count;
                return;
            }
        }
        records.push_back(0xFF);
        append(records, value);
        ++count;
    }

    uint8_t flags;
    uint8_t count = 0;
    Bytes records;
};

EncodeInput standard(double resolution = 300.0, uint8_t flags = 0, double width = 0.0, double height = 0.0) {
    return EncodeInput(flags).real("Resolution", resolution).real("Width", width).real("Height", height);
}

Bytes repeated(std::string_view unit, size_t times) {
    Bytes out;
    for (size_t i = 0; i < times; ++i) {
        out.insert(out.end(), unit.begin(), unit.end());
    }
    return out;
}

Bytes allBytes(size_t length) {
    Bytes out(length);
    for (size_t i = 0; i < length; ++i) {
        out[i] = static_cast<uint8_t>(i * 37 + 11);
    }
    return out;
}

void write(const fs::path& folder, const std::string& name, const Bytes& input) {
    fs::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
}

void writeEncodeSeeds(const fs::path& folder) {
    const double nan = std::nan("");
    write(folder, "set1-hello", standard().real("moduleWidth", 4.0 / 300.0).with(bytesOf("Hello")));
    write(folder, "set1-default-module", standard().with(bytesOf("0123456789")));
    write(folder, "set1-sized", standard(300.0, 0, 0.35, 0.25).with(bytesOf("SIZED")));
    write(folder, "set0-paper",
          EncodeInput()
              .text("Type", "PaperMetaData")
              .real("Width", 0.0)
              .real("Height", 0.0)
              .real("Resolution", 600.0)
              .integer("XSymWidth", format::intKind, 3)
              .integer("XSymHeight", format::intKind, 3)
              .integer("ECC", format::intKind, 0)
              .with(bytesOf("PAPER META DATA 42")));
    write(folder, "set0-type-with-nul",
          EncodeInput()
              .text("Type", std::string_view("PaperMetaData\0", 14))
              .real("Width", 0.0)
              .real("Height", 0.0)
              .real("Resolution", 72.0)
              .integer("XSymWidth", format::intKind, 2)
              .with(bytesOf("typed")));
    write(folder, "set2-codeword-counts",
          EncodeInput()
              .integer("nCodeWordCol", format::shortKind, 0)
              .integer("nCodeWordRow", format::shortKind, 0)
              .real("Width", 0.0)
              .real("Height", 0.0)
              .real("XSymWidth", 4.0 / 300.0)
              .with(bytesOf("codeword counts")));
    write(folder, "gs1-element-string",
          standard(300.0, format::gs1Flag).with(bytesOf("(01)12345678901231(10)ABC123(21)X")));
    write(folder, "gs1-rejected", standard(300.0, format::gs1Flag).with(bytesOf("(01)1234")));
    write(folder, "gs1-empty", standard(300.0, format::gs1Flag | format::emptyMessagePointerFlag).with({}));
    write(folder, "long-text", standard(72.0).with(repeated("Data Matrix ", 120)));
    write(folder, "long-digits", standard(72.0).with(repeated("0123456789", 300)));
    write(folder, "binary", standard(72.0).with(allBytes(256)));
    write(folder, "binary-too-long", standard(72.0).with(allBytes(1600)));
    write(folder, "image-too-small", standard(300.0, 0, 0.05).with(bytesOf("small")));
    write(folder, "image-beyond-a-record", standard(300.0, 0, 1e5, 1e5).with(bytesOf("huge")));
    write(folder, "module-beyond-a-record",
          standard().real("moduleWidth", 1e5).real("Width", 1e9).with(bytesOf("huge")));
    write(folder, "resolution-below-one", standard(0.5).with(bytesOf("res")));
    write(folder, "module-below-pixel", standard().real("moduleWidth", 0.001).with(bytesOf("mod")));
    write(folder, "special-values",
          EncodeInput()
              .real("Resolution", nan)
              .real("Width", std::numeric_limits<double>::infinity())
              .real("Height", -std::numeric_limits<double>::infinity())
              .real("moduleWidth", std::numeric_limits<double>::denorm_min())
              .with(bytesOf("nan")));
    write(folder, "hostile-names",
          EncodeInput()
              .real("Resolution", 300.0, format::garbageAfterNul)
              .real("Width", 0.0, format::noNul)
              .real("Height", 0.0)
              .real("Resolution\x01", 300.0)
              .rawKind("Width", 0xFFFFFFFFu)
              .with(bytesOf("names")));
    write(folder, "duplicates-and-kinds",
          standard()
              .real("Width", 2.0)
              .integer("Resolution", format::intKind, 300)
              .text("Type", "papermetadata")
              .integer("gs1", format::moreInts, 2)
              .text("dataRowCount", "")
              .integer("Version", format::longKind, -1)
              .with(bytesOf("dup")));
    write(folder, "type-not-bytes", standard().integer("Type", format::intKind, 1).with(bytesOf("t")));
    write(folder, "options-rectangle", standard().text("symbolShape", "rectangle").with(bytesOf("Hello")));
    write(folder, "options-dmre-eci",
          standard()
              .text("symbolShape", "dmre")
              .integer("eci", format::intKind, 26)
              .with(bytesOf("Gr\xC3\xBC\xC3\x9F"
                            "e aus \xE6\x9D\xB1\xE4\xBA\xAC, 0123456789")));
    write(folder, "options-fixed-size-too-small",
          standard().text("symbolSize", "8x18").with(repeated("0123456789", 3)));
    write(folder, "options-largest-fixed-size",
          standard(72.0).text("symbolSize", "144x144").with(bytesOf("big")));
    write(folder, "options-gs1-sequence",
          standard(300.0, format::gs1Flag)
              .text("structuredAppend", "16/16/64516")
              .text("symbolShape", "any")
              .with(bytesOf("(01)12345678901231(10)ABC123(21)X")));
    write(folder, "options-reader-programming",
          standard().integer("readerProgramming", format::intKind, 1).with(bytesOf("configure")));
    write(folder, "options-forced-scheme",
          standard()
              .text("encodation", "edifact")
              .text("structuredAppend", "2/3/300")
              .integer("eci", format::intKind, 999999)
              .with(bytesOf("UNA:+.? 'UNB+UNOA:1")));
    write(folder, "options-bad-values",
          standard()
              .text("symbolShape", "round")
              .text("symbolSize", "26X26")
              .integer("eci", format::intKind, 1000000)
              .text("structuredAppend", "0/1/0")
              .with(bytesOf("bad")));
    write(folder, "options-forbidden-combination",
          standard(300.0, format::gs1Flag)
              .integer("readerProgramming", format::intKind, 1)
              .with(bytesOf("(01)12345678901231")));
}

void writeGs1Seeds(const fs::path& folder) {
    const std::string_view strings[] = {
        "(01)12345678901231",
        "(10)ABC(21)12",
        "(17)251231(10)LOT1",
        "(3103)000123(10)X",
        "(10)A(B(21)C",
        "(10)(21)X",
        "(000)123456789012345678",
        "",
        "(01)1234567890123",
        "(10)123456789012345678901",
        "(9999)X",
        "01)2",
        "(",
        "(10)X\x7f@Y(8005)123456(8200)Z",
        "(10)\tX",
        "(410)123456789012(21)1",
        "(8003)12345678901234(91)))(((",
    };
    int i = 0;
    for (std::string_view s : strings) {
        Bytes input = {0};
        input.insert(input.end(), s.begin(), s.end());
        write(folder, "raw-" + std::to_string(i++), input);
    }
    write(folder, "well-formed-short", {1, 4, 3, 'L', 'O', 'T'});
    write(folder, "well-formed-mixed", {1, 1, 0, 27, 0, 7, 8, 9, 0, 31, 60, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
}

void writeCompactorSeeds(const fs::path& folder) {
    const std::pair<const char*, Bytes> messages[] = {
        {"empty", {}},
        {"digits", bytesOf("123456")},
        {"capitals", bytesOf("ABCDEFG")},
        {"c40", bytesOf("AIMAIMAIM")},
        {"text", bytesOf("aimaimaim")},
        {"c40-ascii-end", bytesOf("ABCDEFGHIJ")},
        {"x12", bytesOf("*>\r0A B1*")},
        {"punctuation", bytesOf("Hello, World! (1+2)=3; #@~")},
        {"digit-space-700", repeated("1 ", 700)},
        {"digit-space-1000", repeated("1 ", 1000)},
        {"letters-1559", repeated("A", 1559)},
        {"binary", allBytes(256)},
        {"high-bytes", repeated("\xe9\x80\xff", 40)},
        {"zeros-1555", Bytes(1555, 0)},
        {"zeros-1556", Bytes(1556, 0)},
        {"high-779", Bytes(779, 0xFF)},
        {"edifact", bytesOf("UNH+1+ORDERS:D:96A:UN'BGM+220+42'")},
        {"macro-05", bytesOf("[)>\x1E"
                             "05\x1D"
                             "1JUN1234\x1E\x04")},
        {"gs1-separators", bytesOf("0109501101530003"
                                   "10ABC123@21XYZ@3712")},
        {"mixed-schemes", bytesOf("ABC*123>DEF\rabc def 0123456789 \xc3\xa9t\xc3\xa9 UNB+UNOA:1")},
    };
    for (const auto& [name, message] : messages) {
        write(folder, name, message);
    }
}

}  // namespace

// One seed for every value of every symbol option, each with a message its value suits: every
// shape, every encodation scheme, every symbol size, the ECI and sequence limits and the reader
// programming flag.
void writeOptionSeeds(const fs::path& folder) {
    const Bytes mixed = bytesOf("Data Matrix 0123456789 *>\r ABC abc");
    for (const char* shape : {"square", "rectangle", "any", "dmre"}) {
        write(folder, std::string("option-shape-") + shape,
              standard().text("symbolShape", shape).with(mixed));
    }
    for (const char* scheme : {"auto", "minimal", "ascii", "c40", "text", "x12", "edifact", "base256"}) {
        write(folder, std::string("option-encodation-") + scheme,
              standard().text("encodation", scheme).with(mixed));
    }
    using Table = dmx::DataMatrixSymbolTable;
    for (int32_t index = 0; index < Table::symbolCount; ++index) {
        const size_t rows = static_cast<size_t>(Table::rows[static_cast<size_t>(index)]);
        const size_t cols = static_cast<size_t>(Table::cols[static_cast<size_t>(index)]);
        const std::string size = std::to_string(rows) + "x" + std::to_string(cols);
        // As many digits as fill the symbol's data codewords, two a codeword.
        const Bytes digits =
            repeated("12", static_cast<size_t>(Table::dataCodewords[static_cast<size_t>(index)]));
        write(folder, "option-size-" + size, standard(72.0).text("symbolSize", size).with(digits));
    }
    for (const int32_t eci : {0, 3, dmx::limits::utf8Eci, 899, 900, dmx::limits::largestEci}) {
        write(folder, "option-eci-" + std::to_string(eci),
              standard().integer("eci", format::intKind, eci).with(bytesOf("\xC4\xD6\xDC text")));
    }
    for (const char* sequence : {"1/2/1", "2/2/64516", "16/16/254", "3/2/1", "1/17/1", "1/2/64517"}) {
        std::string name = std::string("option-sequence-") + sequence;
        for (char& c : name) {
            c = c == '/' ? '-' : c;
        }
        write(folder, name, standard().text("structuredAppend", sequence).with(mixed));
    }
    for (const int32_t programming : {0, 1}) {
        write(
            folder, "option-reader-programming-" + std::to_string(programming),
            standard().integer("readerProgramming", format::intKind, programming).with(bytesOf("configure")));
    }
}

// fuzz_host_parsers (HostParserFuzzer.cpp): data codewords of every kind, and an encode command
// line for every option of the generation parameters and the image style, each with a value it
// takes and one it refuses.
void writeHostParserSeeds(const fs::path& folder) {
    const std::pair<const char*, Bytes> streams[] = {
        {"ascii-digits-upper-shift-pads", {66, 142, 235, 106, 129, 175}},
        {"c40-shifts", {230, 91, 11, 8, 28, 254, 67}},
        {"text-shift3", {239, 12, 249, 254, 34}},
        {"x12-pair-0-0", {238, 0, 0, 2, 113, 250, 100}},
        {"edifact-unlatch", {240, 5, 240, 121}},
        {"base256-two-length-codewords", {231, 44, 150, 1, 2, 3}},
        {"eci-structured-append-reader-programming", {241, 27, 233, 30, 4, 238, 234}},
        {"macros-and-fnc1", {236, 237, 232, 140, 232}},
        {"invalid-codewords", {0, 242, 255}},
    };
    for (const auto& [name, codewords] : streams) {
        Bytes input = {0};
        input.insert(input.end(), codewords.begin(), codewords.end());
        write(folder, std::string("codewords-") + name, input);
    }
    const std::vector<std::vector<std::string_view>> commandLines = {
        {"--resolution", "600", "--width", "1.5", "--height", "0.5"},
        {"--resolution", "-1"},
        {"--width", "nan"},
        {"--module", "0.02"},
        {"--module-px", "3", "--resolution", "72"},
        {"--module-px", "0"},
        {"--param", "moduleWidth:double=0.02"},
        {"--param", "Type:bytes=Paper\\x4DetaData", "--raw-params"},
        {"--param", "broken"},
        {"--shape", "dmre"},
        {"--shape", "round"},
        {"--size", "16x48"},
        {"--size", "16X48"},
        {"--encodation", "edifact"},
        {"--encodation", "morse"},
        {"--eci", "26"},
        {"--eci", "1000000"},
        {"--utf8"},
        {"--structured-append", "2/3/1000"},
        {"--structured-append", "0/0/0"},
        {"--reader-programming"},
        {"--gs1", "--gs1-strict"},
        {"--gs1", "--reader-programming"},
        {"--fg", "#003366", "--bg", "ffffff00"},
        {"--fg", "gggggg"},
        {"--quiet-zone", "4"},
        {"--quiet-zone", "-1", "--width", "1"},
        {"--rotate", "90", "--invert"},
        {"--rotate", "45"},
    };
    int i = 0;
    for (const std::vector<std::string_view>& arguments : commandLines) {
        Bytes input = {1};
        for (size_t at = 0; at < arguments.size(); ++at) {
            if (at > 0) {
                input.push_back(0);
            }
            input.insert(input.end(), arguments[at].begin(), arguments[at].end());
        }
        write(folder, "options-" + std::to_string(i++), input);
    }
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const fs::path root = argv[1];
    writeEncodeSeeds(root / "encode");
    writeOptionSeeds(root / "encode");
    writeGs1Seeds(root / "gs1");
    writeCompactorSeeds(root / "compactors");
    writeHostParserSeeds(root / "host_parsers");
    return 0;
}
