#include "readback/DataCodewordReader.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <tuple>
#include <utility>

#include "iso16022/Codewords.h"

namespace pmphost {
namespace {

using dmx::codeword::digitPairBase;
using dmx::codeword::eci;
using dmx::codeword::edifactUnlatch;
using dmx::codeword::fnc1;
using dmx::codeword::lastCharacter;
using dmx::codeword::lastDigitPair;
using dmx::codeword::latchToBase256;
using dmx::codeword::latchToC40;
using dmx::codeword::latchToEdifact;
using dmx::codeword::latchToText;
using dmx::codeword::latchToX12;
using dmx::codeword::macro05;
using dmx::codeword::macro06;
using dmx::codeword::pad;
using dmx::codeword::readerProgramming;
using dmx::codeword::structuredAppend;
using dmx::codeword::unlatch;
using dmx::codeword::upperShift;

// The 253-state randomising of the pads undone; position counts from 1.
int unrandomise253(int codeword, size_t position) {
    const int pseudoRandom = static_cast<int>(149 * position % 253) + 1;
    const int value = codeword - pseudoRandom;
    return value >= 1 ? value : value + 254;
}

// The 255-state randomising of Base 256 undone; position counts from 1.
int unrandomise255(int codeword, size_t position) {
    const int pseudoRandom = static_cast<int>(149 * position % 255) + 1;
    const int value = codeword - pseudoRandom;
    return value >= 0 ? value : value + 256;
}

// What a reader passes on for FNC1 after the first position: the GS1 field separator.
constexpr char groupSeparator = '\x1D';

// One message byte as it is shown between quotes.
std::string shown(int byte) {
    if (byte == '"' || byte == '\\') {
        return std::string("\\") + static_cast<char>(byte);
    }
    if (byte >= 32 && byte < 127) {
        return std::string(1, static_cast<char>(byte));
    }
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(byte));
    return escaped;
}

std::string counted(size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Message data of one scheme, collected until the next control codeword.
struct DataRun {
    size_t first = 0;
    size_t end = 0;
    Scheme scheme = Scheme::Ascii;
    std::string text;
    // The bytes as a reader passes them on.
    std::string bytes;
    size_t characters = 0;
    size_t digitPairs = 0;
    size_t upperShifts = 0;
    size_t shifts = 0;
    size_t paddingValues = 0;

    // One message byte: shown in the text, passed on as it is.
    void add(int byte) {
        text += shown(byte);
        bytes += static_cast<char>(byte);
        ++characters;
    }

    std::string meaning() const {
        std::string notes = counted(characters, "character", "characters");
        const std::tuple<size_t, const char*, const char*> extras[] = {
            {digitPairs, "digit pair", "digit pairs"},
            {upperShifts, "Upper Shift", "Upper Shifts"},
            {shifts, "shift", "shifts"},
            {paddingValues, "padding value", "padding values"}};
        for (const auto& [count, one, many] : extras) {
            if (count > 0) {
                notes += ", " + counted(count, one, many);
            }
        }
        return "\"" + text + "\" (" + notes + ")";
    }
};

// The values 0 to 39 of C40, Text and X12, three to a pair of codewords (ISO/IEC 16022, 5.2.5).
class TripletCharacters {
  public:
    explicit TripletCharacters(Scheme scheme) : scheme(scheme) {}

    // Takes one value into the run.
    void take(int value, DataRun& run) {
        const int set = shiftSet;
        shiftSet = 0;
        if (scheme != Scheme::X12 && set == 0 && value <= 2) {
            shiftSet = value + 1;
            ++run.shifts;
            return;
        }
        if (scheme != Scheme::X12 && set == 2 && value == 27) {
            run.text += "<FNC1>";
            run.bytes += groupSeparator;
            return;
        }
        if (scheme != Scheme::X12 && set == 2 && value == 30) {
            pendingHigh = 128;
            ++run.upperShifts;
            return;
        }
        const int byte = byteOf(set, value);
        if (byte < 0) {
            run.text += "<invalid value " + std::to_string(value) + ">";
            return;
        }
        run.add(byte + pendingHigh);
        pendingHigh = 0;
    }

    // A shift with nothing after it fills the last pair: it stands for no character.
    void finish(DataRun& run) {
        if (shiftSet != 0) {
            --run.shifts;
            ++run.paddingValues;
            shiftSet = 0;
        }
    }

  private:
    // The byte of a value in the basic set (0) or a shift set (1 to 3); -1 when it has none.
    int byteOf(int set, int value) const {
        if (value >= 40) {
            return -1;
        }
        if (scheme == Scheme::X12) {
            constexpr int firstFour[] = {'\r', '*', '>', ' '};
            return value < 4 ? firstFour[value] : value <= 13 ? '0' + value - 4 : 'A' + value - 14;
        }
        switch (set) {
            case 0:
                return value == 3    ? ' '
                       : value <= 13 ? '0' + value - 4
                                     : (scheme == Scheme::C40 ? 'A' : 'a') + value - 14;
            case 1:
                return value <= 31 ? value : -1;
            case 2:
                return value <= 14   ? 33 + value
                       : value <= 21 ? 58 + value - 15
                       : value <= 26 ? 91 + value - 22
                                     : -1;
            default:
                if (value > 31) {
                    return -1;
                }
                if (scheme == Scheme::C40) {
                    return 96 + value;
                }
                return value == 0 ? '`' : value <= 26 ? 'A' + value - 1 : 123 + value - 27;
        }
    }

    Scheme scheme;
    int shiftSet = 0;     // 1 to 3 after a shift value
    int pendingHigh = 0;  // 128 after Upper Shift
};

class Reader {
  public:
    explicit Reader(std::span<const uint8_t> codewords) : data(codewords) {}

    std::vector<CodewordSegment> readAll() {
        while (at < data.size()) {
            asciiCodeword();
        }
        flush();
        return segments;
    }

    // After readAll: the message bytes as a reader passes them on.
    std::string transmitted() const { return macro.empty() ? bytes : macro + bytes + "\x1E\x04"; }

  private:
    size_t left() const { return data.size() - at; }

    void add(size_t first, size_t count, Scheme scheme, std::string meaning, bool padding = false) {
        flush();
        segments.push_back({first, count, scheme, std::move(meaning), padding});
    }

    // The open run of the scheme, or a new one that starts at codeword first.
    DataRun& runOf(Scheme scheme, size_t first) {
        if (!run || run->scheme != scheme) {
            flush();
            run = DataRun{};
            run->first = first;
            run->scheme = scheme;
        }
        return *run;
    }

    void flush() {
        if (run) {
            const DataRun finished = *run;
            run.reset();
            segments.push_back(
                {finished.first, finished.end - finished.first, finished.scheme, finished.meaning()});
            bytes += finished.bytes;
        }
    }

    void asciiCodeword() {
        const size_t first = at;
        const int codeword = data[at++];
        if (codeword <= lastCharacter && codeword >= 1) {
            DataRun& ascii = runOf(Scheme::Ascii, first);
            ascii.add(codeword - 1);
            ascii.end = at;
        } else if (codeword >= digitPairBase && codeword <= lastDigitPair) {
            DataRun& ascii = runOf(Scheme::Ascii, first);
            const int pair = codeword - digitPairBase;
            ascii.add('0' + pair / 10);
            ascii.add('0' + pair % 10);
            ++ascii.digitPairs;
            ascii.end = at;
        } else if (codeword == upperShift && at < data.size()) {
            DataRun& ascii = runOf(Scheme::Ascii, first);
            ascii.add(data[at++] - 1 + 128);
            ++ascii.upperShifts;
            ascii.end = at;
        } else if (codeword == pad) {
            pads(first);
        } else if (codeword == latchToC40 || codeword == latchToText || codeword == latchToX12) {
            const Scheme scheme = codeword == latchToC40    ? Scheme::C40
                                  : codeword == latchToText ? Scheme::Text
                                                            : Scheme::X12;
            add(first, 1, Scheme::Ascii, std::string("latch to ") + schemeName(scheme));
            triplets(scheme);
        } else if (codeword == latchToEdifact) {
            add(first, 1, Scheme::Ascii, "latch to EDIFACT");
            edifact();
        } else if (codeword == latchToBase256) {
            add(first, 1, Scheme::Ascii, "latch to Base 256");
            base256();
        } else if (codeword == fnc1) {
            // The first data position follows a Structured Append header when there is one.
            const bool firstPosition = first == 0 || (first == 4 && data[0] == structuredAppend);
            add(first, 1, Scheme::Ascii,
                firstPosition ? "FNC1 in first position: GS1 data" : "FNC1: GS1 field separator");
            if (!firstPosition) {
                bytes += groupSeparator;
            }
        } else if (codeword == structuredAppend && left() >= 3) {
            const int sequence = data[at];
            const int high = data[at + 1];
            const int low = data[at + 2];
            at += 3;
            add(first, 4, Scheme::Ascii,
                "Structured Append: symbol " + std::to_string(sequence / 16 + 1) + " of " +
                    std::to_string(17 - sequence % 16) + ", file identifier " +
                    std::to_string((high - 1) * 254 + low) + " (" + std::to_string(high) + ", " +
                    std::to_string(low) + ")");
        } else if (codeword == readerProgramming) {
            add(first, 1, Scheme::Ascii, "Reader Programming");
        } else if (codeword == macro05 || codeword == macro06) {
            macro = std::string("[)>\x1E") + (codeword == macro05 ? "05" : "06") + "\x1D";
            add(first, 1, Scheme::Ascii,
                std::string("Macro ") + (codeword == macro05 ? "05" : "06") + ": the reader adds \"[)>\\x1E" +
                    (codeword == macro05 ? "05" : "06") +
                    "\\x1D\" before the data and \"\\x1E\\x04\" after it");
        } else if (codeword == eci) {
            eciDesignator(first);
        } else {
            add(first, 1, Scheme::Ascii, "codeword " + std::to_string(codeword) + ": not valid here");
        }
    }

    // ECI: one to three codewords after 241 (ISO/IEC 16022, 5.4.1).
    void eciDesignator(size_t first) {
        const int c1 = at < data.size() ? data[at] : 0;
        const size_t length = c1 == 0 ? 0 : c1 <= 127 ? 1 : c1 <= 191 ? 2 : 3;
        if (length == 0 || left() < length) {
            add(first, 1 + left(), Scheme::Ascii, "ECI without its designator");
            at = data.size();
            return;
        }
        const int c2 = length > 1 ? data[at + 1] : 0;
        const int c3 = length > 2 ? data[at + 2] : 0;
        const int32_t designator = length == 1   ? c1 - 1
                                   : length == 2 ? (c1 - 128) * 254 + (c2 - 1) + 127
                                                 : (c1 - 192) * 64516 + (c2 - 1) * 254 + (c3 - 1) + 16383;
        at += length;
        char number[16];
        std::snprintf(number, sizeof number, "%06d", static_cast<int>(designator));
        add(first, 1 + length, Scheme::Ascii,
            std::string("ECI ") + number +
                (designator == 26  ? " (UTF-8)"
                 : designator == 3 ? " (ISO/IEC 8859-1)"
                                   : ""));
    }

    void pads(size_t first) {
        size_t wrong = 0;
        for (size_t position = at; position < data.size(); ++position) {
            wrong += unrandomise253(data[position], position + 1) != pad ? 1u : 0u;
        }
        at = data.size();
        add(first, at - first, Scheme::Ascii,
            counted(at - first, "pad", "pads") +
                (wrong > 0 ? " (" + counted(wrong, "codeword is", "codewords are") + " not a pad)" : ""),
            true);
    }

    // C40, Text and X12: pairs of codewords, each three values; back to ASCII at 254 or when fewer
    // than two codewords remain (no unlatch needed then).
    void triplets(Scheme scheme) {
        TripletCharacters characters(scheme);
        while (left() >= 2 && data[at] != unlatch) {
            const int packed = data[at] * 256 + data[at + 1] - 1;
            DataRun& values = runOf(scheme, at);
            // Three values of 0 to 39 pack into 0 to 63999; a pair outside that (0 0 among them)
            // stands for no values at all.
            if (packed < 0 || packed >= 40 * 40 * 40) {
                values.text +=
                    "<invalid pair " + std::to_string(data[at]) + " " + std::to_string(data[at + 1]) + ">";
            } else {
                for (const int value : {packed / 1600, packed / 40 % 40, packed % 40}) {
                    characters.take(value, values);
                }
            }
            at += 2;
            values.end = at;
        }
        if (run && run->scheme == scheme) {
            characters.finish(*run);
        }
        if (left() >= 1 && data[at] == unlatch) {
            add(at, 1, scheme, "unlatch to ASCII");
            ++at;
        }
    }

    // EDIFACT: four 6-bit values in three codewords, until the value 31 or until two or fewer
    // codewords remain, which are ASCII without an unlatch.
    static size_t codewordsFor(int values) { return static_cast<size_t>(6 * values + 7) / 8; }

    void edifact() {
        while (left() > 2) {
            const size_t group = at;
            const uint32_t bits = static_cast<uint32_t>(data[at]) << 16 |
                                  static_cast<uint32_t>(data[at + 1]) << 8 | data[at + 2];
            for (int index = 0; index < 4; ++index) {
                const auto value = static_cast<int>(bits >> (18 - 6 * index) & 63);
                if (value == edifactUnlatch) {
                    // The data ends in the codeword of its last bit, which may hold the unlatch too;
                    // ASCII resumes after the codeword of the unlatch's last bit.
                    if (run && run->scheme == Scheme::Edifact && index > 0) {
                        run->end = group + codewordsFor(index);
                    }
                    at = group + codewordsFor(index + 1);
                    add(at - 1, 1, Scheme::Edifact, "unlatch to ASCII");
                    return;
                }
                DataRun& values = runOf(Scheme::Edifact, group);
                values.add((value & 32) != 0 ? value : value | 64);
                values.end = group + 3;
            }
            at = group + 3;
        }
    }

    // Base 256: a length field of one or two randomised codewords (0: to the end of the symbol),
    // then that many randomised bytes; ASCII follows.
    void base256() {
        if (left() == 0) {
            return;
        }
        const size_t field = at;
        const int first = unrandomise255(data[at], at + 1);
        ++at;
        size_t length = 0;
        std::string meaning;
        if (first == 0) {
            length = left();
            meaning = "length field: to the end of the symbol";
        } else if (first <= 249) {
            length = static_cast<size_t>(first);
        } else if (left() >= 1) {
            length = static_cast<size_t>(250 * (first - 249) + unrandomise255(data[at], at + 1));
            ++at;
        }
        if (meaning.empty()) {
            meaning = "length field: " + counted(length, "byte", "bytes");
        }
        add(field, at - field, Scheme::Base256,
            meaning + (length > left() ? ", more than the symbol holds" : ""));
        length = std::min(length, left());
        for (size_t index = 0; index < length; ++index, ++at) {
            DataRun& values = runOf(Scheme::Base256, at);
            values.add(unrandomise255(data[at], at + 1));
            values.end = at + 1;
        }
        flush();
    }

    std::span<const uint8_t> data;
    size_t at = 0;
    std::vector<CodewordSegment> segments;
    std::optional<DataRun> run;
    std::string bytes;
    // The header a Macro codeword stands for, once one is read.
    std::string macro;
};

}  // namespace

const char* schemeName(Scheme scheme) {
    switch (scheme) {
        case Scheme::Ascii:
            return "ASCII";
        case Scheme::C40:
            return "C40";
        case Scheme::Text:
            return "Text";
        case Scheme::X12:
            return "X12";
        case Scheme::Edifact:
            return "EDIFACT";
        case Scheme::Base256:
            return "Base 256";
    }
    return "?";
}

std::vector<CodewordSegment> readDataCodewords(std::span<const uint8_t> data) {
    return Reader(data).readAll();
}

std::string transmittedData(std::span<const uint8_t> data) {
    Reader reader(data);
    reader.readAll();
    return reader.transmitted();
}

}  // namespace pmphost
