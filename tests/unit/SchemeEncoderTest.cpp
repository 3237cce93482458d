// The chosen-scheme and minimal encodations compared with each other, with the automatic choice
// of today and with an exhaustive search over every encodation of short messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "MessageCorpus.h"
#include "RandomMessages.h"
#include "SearchPlan.h"
#include "TestBytes.h"
#include "compaction/DataMatrixAsciiCompactor.h"
#include "compaction/DataMatrixCompactorManager.h"
#include "compaction/EncodationSearch.h"
#include "compaction/EncodationWriter.h"
#include "compaction/Gs1ElementString.h"
#include "compaction/SchemeEncoder.h"
#include "core/DataMatrixEncoderException.h"
#include "iso16022/DataMatrixSymbolTable.h"

namespace {

using dmx::ByteVector;
using dmx::Encodation;
using dmx::SymbolSizeChoice;

// Minimal is left out, since the tests compare it with each of these six.
constexpr Encodation forcedSchemes[] = {Encodation::Ascii, Encodation::C40,     Encodation::Text,
                                        Encodation::X12,   Encodation::Edifact, Encodation::Base256};

// The place of the chosen symbol among the allowed sizes (for squares the same order as the
// padded stream length), or nothing when no allowed symbol fits.
std::optional<size_t> symbolPlace(Encodation encodation, const ByteVector& message, bool gs1,
                                  std::span<const uint8_t> prefix, SymbolSizeChoice sizes = {}) {
    ByteVector codewords;
    int32_t symbolIndex = -1;
    try {
        dmx::encodeInScheme(encodation, {message, gs1, prefix, sizes}, codewords, symbolIndex);
    } catch (const dmx::DataMatrixEncoderException&) {
        // Only the encoder's own exception means that nothing fits; an exception of another type
        // leaves the helper and fails the test.
        return std::nullopt;
    }
    // The output has to be padded up to the full data capacity of the chosen symbol, whatever the
    // length of the message.
    EXPECT_EQ(
        codewords.size(),
        static_cast<size_t>(dmx::DataMatrixSymbolTable::dataCodewords[static_cast<size_t>(symbolIndex)]));
    const std::span<const int32_t> order = sizes.candidates();
    // The place in the candidate list is returned rather than the table index, so that a smaller
    // result means an earlier candidate even when the list does not follow the table. An index
    // outside the list would give the list's size, which ranks behind every candidate.
    return static_cast<size_t>(std::find(order.begin(), order.end(), symbolIndex) - order.begin());
}

// Today's square symbol: the automatic choice, and ASCII with FNC1 first in GS1 mode.
std::optional<size_t> todaysSymbol(const ByteVector& message, bool gs1) {
    if (gs1) {
        dmx::DataMatrixAsciiCompactor ascii;
        ascii.gs1Mode = true;
        ascii.compact(message);
        return ascii.isSuccessful() ? std::optional<size_t>(ascii.getSymbolIndex()) : std::nullopt;
    }
    ByteVector codewords;
    int32_t symbolIndex = -1;
    try {
        dmx::DataMatrixCompactorManager().compactAuto(message, codewords, symbolIndex);
    } catch (const dmx::DataMatrixEncoderException&) {
        return std::nullopt;
    }
    // This is a raw table index, not a place in a candidate list. It can be compared with a result
    // of symbolPlace only for the square sizes, which is why the caller checks isSquaresOnly
    // first.
    return static_cast<size_t>(symbolIndex);
}

std::vector<dmxtest::MessageCorpus::Message> corpusWithRandomKinds() {
    std::vector<dmxtest::MessageCorpus::Message> messages = dmxtest::MessageCorpus(7).everyKind(25);
    dmxtest::RandomMessages random(8);
    for (auto& [bytes, label] : random.everyKind({1, 2, 3, 5, 8, 13, 40, 200, 900})) {
        // The random messages enter with the GS1 flag off, so they are encoded without the FNC1
        // prefix; GS1 input comes from the corpus alone.
        messages.push_back({bytes, false, label});
    }
    return messages;
}

TEST(SchemeEncoder, MinimalIsNeverLongerThanTodayOrAnySchemeAlone) {
    const uint8_t fnc1First[] = {232};
    for (const auto& [message, gs1, label] : corpusWithRandomKinds()) {
        // The span points into fnc1First, which therefore has to live outside the loop body's
        // temporaries. An empty span means that no codeword precedes the message.
        const std::span<const uint8_t> prefix =
            gs1 ? std::span<const uint8_t>(fnc1First) : std::span<const uint8_t>();
        for (const SymbolSizeChoice sizes :
             {SymbolSizeChoice(), SymbolSizeChoice::ofShape(dmx::SymbolShape::Dmre)}) {
            const std::optional<size_t> minimal =
                symbolPlace(Encodation::Minimal, message, gs1, prefix, sizes);
            if (sizes.isSquaresOnly()) {
                const std::optional<size_t> today = todaysSymbol(message, gs1);
                // Both have to refuse the same messages. If only one found a symbol, the
                // comparison of places below would have nothing to compare.
                ASSERT_EQ(minimal.has_value(), today.has_value()) << label;
                if (today) {
                    EXPECT_LE(*minimal, *today) << label;
                }
            }
            for (const Encodation forced : forcedSchemes) {
                const std::optional<size_t> alone = symbolPlace(forced, message, gs1, prefix, sizes);
                // The check runs one way: a scheme that fits alone obliges the minimal encodation
                // to fit as well, while a scheme that fits nowhere says nothing about the minimal
                // one.
                if (alone) {
                    ASSERT_TRUE(minimal.has_value()) << label;
                    EXPECT_LE(*minimal, *alone) << label << ", scheme " << static_cast<int>(forced);
                }
            }
        }
    }
}

// The codewords are compared one by one, pads included, and not just the symbol. In GS1 mode the
// compactor puts FNC1 first by itself, whereas encodeInScheme gets it as the prefix, so both
// routes must end in the same stream.
TEST(SchemeEncoder, ForcedAsciiIsTodaysAsciiCompactor) {
    for (const auto& [message, gs1, label] : dmxtest::MessageCorpus(3).everyKind(5)) {
        dmx::DataMatrixAsciiCompactor ascii;
        ascii.gs1Mode = gs1;
        ascii.compact(message);
        const uint8_t fnc1First[] = {232};
        ByteVector codewords;
        int32_t symbolIndex = -1;
        const dmx::SchemeInput input = {
            message, gs1, gs1 ? std::span<const uint8_t>(fnc1First) : std::span<const uint8_t>(), {}};
        // A message the compactor cannot place must be refused here too. There are no expected
        // codewords in that case, so the round ends.
        if (!ascii.isSuccessful()) {
            EXPECT_THROW(dmx::encodeInScheme(Encodation::Ascii, input, codewords, symbolIndex),
                         dmx::DataMatrixEncoderException)
                << label;
            continue;
        }
        ByteVector expected;
        ascii.getCodewords(expected);
        dmx::encodeInScheme(Encodation::Ascii, input, codewords, symbolIndex);
        EXPECT_EQ(codewords, expected) << label;
        EXPECT_EQ(symbolIndex, ascii.getSymbolIndex()) << label;
    }
}

// An alphanumeric lot and serial: C40 carries them at two thirds of a codeword a byte, and the
// separator between them as Shift 2 and FNC1.
TEST(SchemeEncoder, Gs1MinimalIsSmallerThanAsciiWhereC40Helps) {
    // In ASCII this takes 48 codewords: FNC1, 12 for the first 24 digits, 1 for "10", 16 letters,
    // the separator, 1 for "21" and 16 letters. That needs the symbol with 62 data codewords. With
    // C40 from the lot's first letter on, 16 + 2 + 2 + 16 = 36 values take 24 codewords; with
    // latch, unlatch and the 14 before them that makes 40, which fits the symbol with 44.
    const ByteVector elementString =
        dmxtest::bytes(std::string("0109501101530003") + "17261231" + "10ABCDEFGHKLMNPQRS" +
                       static_cast<char>(dmx::gs1Separator) + "21XYZWVUTSRQPONMLK");
    const uint8_t fnc1First[] = {232};
    const std::optional<size_t> minimal = symbolPlace(Encodation::Minimal, elementString, true, fnc1First);
    const std::optional<size_t> today = todaysSymbol(elementString, true);
    ASSERT_TRUE(minimal && today);
    EXPECT_LT(*minimal, *today);
}

// The outputs start with recognisable values, so a partial write before the exception would show.
// A 16 x 16 symbol has 12 data codewords, while 80 letters need more than 50 even in C40, so each
// of the three encodations has to fail.
TEST(SchemeEncoder, TooLongForTheAllowedSizesLeavesTheOutputs) {
    const ByteVector message = dmxtest::repeated("ABCDEFGH", 10);
    for (const Encodation encodation : {Encodation::Minimal, Encodation::C40, Encodation::Base256}) {
        ByteVector codewords = {1, 2, 3};
        int32_t symbolIndex = 77;
        try {
            dmx::encodeInScheme(encodation, {message, false, {}, SymbolSizeChoice::fixed(3)}, codewords,
                                symbolIndex);
            ADD_FAILURE() << "80 bytes fit 16 x 16 in scheme " << static_cast<int>(encodation);
        } catch (const dmx::DataMatrixEncoderException& e) {
            EXPECT_EQ(e.getErrorCode(), dmx::DataMatrixEncoderException::MESSAGE_TOO_BIG);
        }
        EXPECT_EQ(codewords, (ByteVector{1, 2, 3}));
        EXPECT_EQ(symbolIndex, 77);
    }
}

// Even a forced scheme must not write its latch when there is no data to carry. The two prefix
// codewords leave one free in the smallest symbol, which holds three, and the first pad is the
// plain value 129, so the expected stream is exact.
TEST(SchemeEncoder, EmptyMessageIsThePrefixAndPads) {
    const uint8_t eci26[] = {241, 27};
    const ByteVector empty;
    for (const Encodation encodation :
         {Encodation::Minimal, Encodation::Ascii, Encodation::C40, Encodation::Text, Encodation::X12,
          Encodation::Edifact, Encodation::Base256}) {
        ByteVector codewords;
        int32_t symbolIndex = -1;
        dmx::encodeInScheme(encodation, {empty, false, eci26, {}}, codewords, symbolIndex);
        EXPECT_EQ(codewords, (ByteVector{241, 27, 129})) << static_cast<int>(encodation);
        EXPECT_EQ(symbolIndex, 0);
    }
}

// The writer stores a plan's codewords in place, in room of the plan's data length: a plan whose
// codewords would end before or after it is refused as a fault, and the output is never longer.
TEST(SchemeEncoder, WriterRefusesAPlanWhoseCodewordsMissItsLength) {
    // The text does not suit every scheme throughout: '+' is outside X12, and 0xE9 is outside both
    // X12 and EDIFACT, so plans forced to these schemes have to leave them for part of the
    // message.
    const ByteVector message = dmxtest::bytes("ABC*DEF>GH 123+45 \xE9");
    const dmx::SchemeCharacters characters{};
    for (const dmx::Scheme scheme : {dmx::Scheme::Ascii, dmx::Scheme::C40, dmx::Scheme::Text,
                                     dmx::Scheme::X12, dmx::Scheme::Edifact, dmx::Scheme::Base256}) {
        const auto plan = dmxtest::searchPlan({message, characters, 0, {}, scheme});
        ASSERT_TRUE(plan.has_value()) << static_cast<int>(scheme);
        ByteVector exact;
        dmx::writeEncodation(*plan, message, characters, exact);
        // The unchanged plan must be written at exactly its planned length first; otherwise the
        // refusals below would prove nothing about the altered length.
        EXPECT_EQ(exact.size(), plan->dataLength) << static_cast<int>(scheme);
        for (const size_t length : {plan->dataLength - 1, plan->dataLength + 1}) {
            // Only the length is changed. The segments stay valid, so the mismatch in length is
            // the one reason left for the writer to throw.
            dmx::EncodationPlan wrong = *plan;
            wrong.dataLength = length;
            // Room of exactly that length: a codeword past it overflows the heap block, which the
            // sanitizers report.
            ByteVector out;
            out.reserve(length);
            EXPECT_THROW(dmx::writeEncodation(wrong, message, characters, out), std::logic_error)
                << static_cast<int>(scheme) << ", planned " << length;
            EXPECT_LE(out.size(), length) << static_cast<int>(scheme);
        }
    }
}

// --- Exhaustive search over the encodations of short messages ------------------------------

// The bytes of the small alphabet with their cost in each scheme, written out from ISO/IEC 16022.
struct Letter {
    uint8_t byte;
    // Codewords for the byte on its own; the saving for two adjacent digits is made in
    // ExhaustiveSearch::asciiLength.
    int asciiLength;
    bool digit;
    // Values, not codewords: three values fill a triplet of two codewords. A character of the
    // basic set costs 1 and one reached through a shift costs 2.
    int c40Values;
    int textValues;
    bool x12;
    bool edifact;
};
// Upper Shift itself takes two values, Shift 2 and its code, which is why 0xE9 costs 2 + 2 = 4
// values in C40 and 2 + 1 = 3 in Text.
constexpr std::array<Letter, 7> alphabet = {{
    {'A', 1, false, 1, 2, true, true},
    {'a', 1, false, 2, 1, false, false},
    {'1', 1, true, 1, 1, true, true},
    {'*', 1, false, 2, 2, true, true},
    {'\r', 1, false, 2, 2, true, false},
    {0xE9, 2, false, 4, 3, false, false},  // Upper Shift, then "i": Shift 3 in C40, basic in Text
    {' ', 1, false, 1, 1, true, true},
}};

// The order has to match the bit positions of dmx::SchemeSet, because assign() shifts 1 by the
// enumerator's value to test whether a scheme is allowed.
enum class S { Ascii, C40, Text, X12, Edifact, Base256 };

// A stretch of neighbouring bytes in one scheme, from begin up to but not including end.
struct Run {
    S scheme;
    size_t begin;
    size_t end;
};

// Every assignment of the allowed schemes to the bytes, measured by the rules of ISO/IEC 16022. With
// pads, two values left in a C40 or Text triplet may be closed by the padding value Shift 1 before
// an unlatch or the end of data.
class ExhaustiveSearch {
  public:
    // The letters are kept by reference, so the vector must outlive the search object. The prefix
    // is a number of codewords already used ahead of the data.
    ExhaustiveSearch(const std::vector<size_t>& letters, int32_t prefix,
                     dmx::SchemeSet schemes = dmx::everyScheme, bool pads = false)
        : letters(letters), prefix(prefix), schemes(schemes), pads(pads) {}

    // The first allowed symbol some encodation fits, and the fewest codewords in it.
    std::pair<int32_t, int32_t> best(SymbolSizeChoice sizes) {
        // The whole enumeration is repeated for each symbol, because the end-of-data rules depend
        // on how many codewords are left and an assignment can be valid in one capacity and not in
        // another. The search stops at the first symbol with any valid result, so a later symbol
        // never competes on length.
        for (const int32_t index : sizes.candidates()) {
            capacity = dmx::DataMatrixSymbolTable::dataCodewords[static_cast<size_t>(index)];
            fewest = -1;
            assign(0);
            if (fewest >= 0) {
                return {index, fewest};
            }
        }
        return {-1, -1};
    }

  private:
    const Letter& at(size_t i) const { return alphabet[letters[i]]; }

    // ASCII, C40 and Text reach all byte values through shifts and Base 256 takes bytes as they
    // are; only X12 and EDIFACT have a limited character set.
    bool carries(S scheme, const Letter& letter) const {
        switch (scheme) {
            case S::X12:
                return letter.x12;
            case S::Edifact:
                return letter.edifact;
            default:
                return true;
        }
    }

    // Depth-first over the bytes, one scheme per level, with evaluate() at the leaves. Seven bytes
    // give up to 6^7 = 279,936 assignments for each symbol tried, so every further letter
    // multiplies the work by up to six. Messages may have at most 8 letters, the size of assigned.
    void assign(size_t i) {
        if (i == letters.size()) {
            evaluate();
            return;
        }
        for (const S scheme : {S::Ascii, S::C40, S::Text, S::X12, S::Edifact, S::Base256}) {
            if (carries(scheme, at(i)) && (schemes & (1U << static_cast<unsigned>(scheme))) != 0) {
                assigned[i] = scheme;
                assign(i + 1);
            }
        }
    }

    int32_t asciiLength(const Run& run) const {
        int32_t length = 0;
        for (size_t i = run.begin; i < run.end; ++i) {
            // Digits pair only inside the run, since a pair shares one codeword and cannot span a
            // change of scheme. For "111" the first two make one codeword and the third another,
            // so the result is 2.
            if (at(i).digit && i + 1 < run.end && at(i + 1).digit) {
                ++i;
                ++length;
            } else {
                length += at(i).asciiLength;
            }
        }
        return length;
    }

    void evaluate() {
        std::vector<Run> runs;
        for (size_t i = 0; i < letters.size(); ++i) {
            // Equal neighbours are merged, so no scheme is ever left and entered again without
            // another one in between.
            if (runs.empty() || runs.back().scheme != assigned[i]) {
                runs.push_back({assigned[i], i, i + 1});
            } else {
                runs.back().end = i + 1;
            }
        }
        // Before a last ASCII run, the previous run may end without its unlatch.
        for (const bool implied : {false, true}) {
            if (const std::optional<int32_t> length = lengthOf(runs, implied);
                length && *length <= capacity) {
                fewest = fewest < 0 ? *length : std::min(fewest, *length);
            }
        }
    }

    // The data codewords of the runs in a symbol of the capacity, or nothing when a rule is broken.
    std::optional<int32_t> lengthOf(const std::vector<Run>& runs, bool implied) const {
        int32_t length = prefix;
        // The implied reading needs a run to leave and an ASCII run after it. This check also
        // keeps runs.back() from being called on an empty list.
        if (implied && (runs.size() < 2 || runs.back().scheme != S::Ascii)) {
            return std::nullopt;
        }
        for (size_t k = 0; k < runs.size(); ++k) {
            const Run& run = runs[k];
            const bool last = k + 1 == runs.size();
            // Only the run directly before the last one can drop its unlatch.
            const bool unlatchImplied = implied && k + 2 == runs.size();
            // The length of the final run, used only when the unlatch is implied, where that run
            // is known to be ASCII.
            const int32_t tail = last ? 0 : asciiLength(runs.back());
            // In X12 and EDIFACT each byte is one value; C40 and Text take their counts from the
            // alphabet table.
            int32_t values = 0;
            for (size_t i = run.begin; i < run.end; ++i) {
                values += run.scheme == S::C40    ? at(i).c40Values
                          : run.scheme == S::Text ? at(i).textValues
                                                  : 1;
            }
            switch (run.scheme) {
                case S::Ascii:
                    length += asciiLength(run);
                    break;
                case S::C40:
                case S::Text:
                case S::X12:
                    // One codeword for the latch and two for each full triplet; the branches below
                    // settle the values left over and the unlatch.
                    length += 1 + 2 * (values / 3);
                    if (pads && values % 3 == 2 && run.scheme != S::X12 && !unlatchImplied) {
                        length += 2;  // Shift 1 closes the triplet
                        // A following run always needs the unlatch. At the end of the data it is
                        // counted only if more than one codeword is left in the symbol.
                        length += !last || capacity - length > 1 ? 1 : 0;
                    } else if (!last) {
                        // A run that is followed by another must end on a full triplet. Its
                        // unlatch may be dropped only if a single ASCII codeword follows and fills
                        // the symbol: with a prefix of 1, three basic letters in C40 reach 1 + 1 +
                        // 2 = 4, and one more letter in ASCII makes exactly 5.
                        if (values % 3 != 0 || (unlatchImplied && (tail != 1 || length + 1 != capacity))) {
                            return std::nullopt;
                        }
                        length += unlatchImplied ? 0 : 1;
                    } else if (values % 3 == 2 && run.scheme != S::X12 && length + 2 == capacity) {
                        length = capacity;  // a Shift 1 completes the last triplet
                    } else if (values % 3 != 0) {
                        // Nothing is lost by refusing leftover values here, because the assignment
                        // with the last byte in ASCII is tried separately.
                        return std::nullopt;
                    } else {
                        // "ABC" in C40 therefore counts 3 codewords in a symbol of 3, but 4 in a
                        // symbol of 5, where two are left and the unlatch has to be written.
                        length += capacity - length <= 1 ? 0 : 1;
                    }
                    break;
                case S::Edifact: {
                    // Every group of three codewords must begin with three left in the symbol.
                    const int32_t lastGroup = length + 1 + 3 * (values / 4);
                    const int pending = values % 4;
                    const int32_t left = capacity - lastGroup;
                    // The unlatch is a 6-bit value as well: alone it takes 1 codeword, after one
                    // value 12 bits take 2, and after two or three values the group fills 3.
                    const int32_t unlatched = lastGroup + (pending == 0 ? 1 : pending == 1 ? 2 : 3);
                    // With no value pending, the unlatch can be left out if at most two codewords
                    // remain. Four characters take 1 + 3 = 4 codewords: in a symbol of 5 that is
                    // the whole length, in a symbol of 8 the unlatch makes it 5. If an ASCII run
                    // follows, it must also fit in what remains.
                    if (pending == 0 && (last ? left <= 2 : unlatchImplied)) {
                        if (!last && (left > 2 || tail > left)) {
                            return std::nullopt;
                        }
                        length = lastGroup;
                    } else if (left >= 3) {
                        length = unlatched;
                    } else {
                        return std::nullopt;
                    }
                    // Pending values need a group that contains the unlatch, so it cannot be
                    // implied; the same assignment is counted in the other reading.
                    if (!last && pending != 0 && unlatchImplied) {
                        return std::nullopt;
                    }
                    break;
                }
                case S::Base256:
                    // The length byte already tells where the run ends, so there is no unlatch to
                    // leave out. The reading without the implied unlatch covers this case.
                    if (unlatchImplied) {
                        return std::nullopt;
                    }
                    length += 2 + static_cast<int32_t>(run.end - run.begin);  // latch, one length byte
                    break;
            }
        }
        return length;
    }

    const std::vector<size_t>& letters;
    int32_t prefix;
    dmx::SchemeSet schemes;
    bool pads;
    // Working state of the recursion: assign() fills one entry per byte, and evaluate() reads as
    // many entries as there are letters.
    std::array<S, 8> assigned{};
    // Set by best() for each symbol before the recursion and read by the end-of-data rules.
    int32_t capacity = 0;
    // The shortest length found so far for the current symbol; -1 means that no encodation has
    // fitted yet.
    int32_t fewest = -1;
};

TEST(SchemeEncoder, MinimalMatchesAnExhaustiveSearchOnShortMessages) {
    dmxtest::RandomMessages random(42);
    for (int round = 0; round < 160; ++round) {
        const auto length = static_cast<size_t>(round < 130 ? random.uniform(1, 6) : 7);
        std::vector<size_t> letters(length);
        ByteVector message(length);
        for (size_t i = 0; i < length; ++i) {
            letters[i] = static_cast<size_t>(random.uniform(0, static_cast<int>(alphabet.size()) - 1));
            message[i] = alphabet[letters[i]].byte;
        }
        // One codeword ahead of the data in every fourth round shifts the remaining capacity by
        // one, which changes which endings are allowed.
        const int32_t prefix = round % 4 == 3 ? 1 : 0;
        // Every third message in one fixed symbol a little larger than needed: the end-of-data
        // rules then meet other remaining capacities.
        const SymbolSizeChoice sizes = round % 3 == 1
                                           ? SymbolSizeChoice::fixed(static_cast<int32_t>(length / 3 + 1))
                                           : SymbolSizeChoice();
        const auto [symbol, fewest] = ExhaustiveSearch(letters, prefix).best(sizes);
        const std::optional<dmx::EncodationPlan> plan =
            dmxtest::searchPlan({message, {}, static_cast<size_t>(prefix), sizes, std::nullopt});
        // Agreement on whether anything fits comes first, since the symbol and length below have
        // no meaning without a plan.
        ASSERT_EQ(plan.has_value(), symbol >= 0) << ::testing::PrintToString(message);
        if (!plan) {
            continue;
        }
        EXPECT_EQ(plan->symbolIndex, symbol) << ::testing::PrintToString(message) << ", prefix " << prefix;
        EXPECT_EQ(static_cast<int32_t>(plan->dataLength), fewest)
            << ::testing::PrintToString(message) << ", prefix " << prefix;
    }
}

}  // namespace

namespace {

// A short message of the alphabet, as letters and as bytes.
struct ShortMessage {
    // Both vectors have the same length, and bytes[i] is the byte of alphabet[letters[i]]. The
    // exhaustive search works on the letters and the planner on the bytes, so they must stay in
    // step.
    std::vector<size_t> letters;
    ByteVector bytes;
};

ShortMessage shortMessage(dmxtest::RandomMessages& random, size_t length) {
    ShortMessage out{std::vector<size_t>(length), ByteVector(length)};
    for (size_t i = 0; i < length; ++i) {
        out.letters[i] = static_cast<size_t>(random.uniform(0, static_cast<int>(alphabet.size()) - 1));
        out.bytes[i] = alphabet[out.letters[i]].byte;
    }
    return out;
}

// A plan without segments passes, as there is no scheme in it to object to.
bool usesOnly(const dmx::EncodationPlan& plan, dmx::SchemeSet schemes) {
    return std::all_of(plan.segments.begin(), plan.segments.end(), [schemes](const dmx::Segment& segment) {
        return (dmx::schemeBit(segment.scheme) & schemes) != 0;
    });
}

// Minimal under a list of schemes is the exhaustive minimum over those schemes, with the padded
// endings unless the list has all six; a scheme forced alone is one of those encodations (never shorter than
// the minimum over ASCII and it) and is refused only where no encodation of ASCII and it fits.
TEST(SchemeEncoder, ConstrainedAndForcedSearchesAgainstAnExhaustiveSearch) {
    constexpr dmx::Scheme forcedAlone[] = {dmx::Scheme::C40, dmx::Scheme::Text, dmx::Scheme::X12,
                                           dmx::Scheme::Edifact, dmx::Scheme::Base256};
    constexpr dmx::SchemeSet ascii = dmx::schemeBit(dmx::Scheme::Ascii);
    dmxtest::RandomMessages random(19);
    for (int round = 0; round < 400; ++round) {
        const ShortMessage message =
            shortMessage(random, static_cast<size_t>(round < 340 ? random.uniform(1, 6) : 7));
        const std::string label = ::testing::PrintToString(message.bytes);
        const SymbolSizeChoice sizes =
            round % 3 == 1 ? SymbolSizeChoice::fixed(static_cast<int32_t>(message.letters.size() / 3 + 1))
                           : SymbolSizeChoice();
        // ASCII is always added, whatever the random bits say. A narrow list can make a message
        // unencodable: five times 0xE9 with ASCII alone takes 10 codewords, too many for the fixed
        // symbol of 8 chosen for five letters, and then both searches must refuse.
        const auto schemes = static_cast<dmx::SchemeSet>(ascii | random.uniform(0, dmx::everyScheme));
        const auto [symbol, fewest] =
            ExhaustiveSearch(message.letters, 0, schemes, schemes != dmx::everyScheme).best(sizes);
        const auto constrained = dmxtest::searchPlan({message.bytes, {}, 0, sizes, std::nullopt, schemes});
        ASSERT_EQ(constrained.has_value(), symbol >= 0) << label << ", schemes " << int{schemes};
        if (constrained) {
            EXPECT_EQ(constrained->symbolIndex, symbol) << label << ", schemes " << int{schemes};
            EXPECT_EQ(static_cast<int32_t>(constrained->dataLength), fewest)
                << label << ", schemes " << int{schemes};
            EXPECT_TRUE(usesOnly(*constrained, schemes)) << label << ", schemes " << int{schemes};
        }
        for (const dmx::Scheme scheme : forcedAlone) {
            // ASCII belongs to the forced scheme's allowance, because bytes the scheme cannot
            // carry and leftovers at the end may go there.
            const dmx::SchemeSet pair = ascii | dmx::schemeBit(scheme);
            const auto [pairSymbol, pairFewest] =
                ExhaustiveSearch(message.letters, 0, pair, true).best(sizes);
            const auto forced = dmxtest::searchPlan({message.bytes, {}, 0, sizes, scheme});
            const std::string forcedLabel = label + ", forced " + std::to_string(static_cast<int>(scheme));
            ASSERT_EQ(forced.has_value(), pairSymbol >= 0) << forcedLabel;
            if (!forced) {
                continue;
            }
            EXPECT_TRUE(usesOnly(*forced, pair)) << forcedLabel;
            const std::span<const int32_t> order = sizes.candidates();
            // Symbols are ranked by their place in the candidate list, the order in which best()
            // tries them, not by table index.
            const auto rankOf = [&order](int32_t index) {
                return std::find(order.begin(), order.end(), index) - order.begin();
            };
            ASSERT_GE(rankOf(forced->symbolIndex), rankOf(pairSymbol)) << forcedLabel;
            // Lengths are compared only within the same symbol, because the codewords an ending
            // needs depend on the capacity. If the forced plan landed in a later symbol, the rank
            // check above is all that applies.
            if (forced->symbolIndex == pairSymbol) {
                EXPECT_GE(static_cast<int32_t>(forced->dataLength), pairFewest) << forcedLabel;
            }
        }
    }
}

}  // namespace
