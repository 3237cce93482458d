// The five compactors and the automatic choice of the compaction manager, on the fuzz input as the
// message. Each successful stream must fill its symbol exactly; where ISO/IEC 16022 fixes the
// outcome from the message alone (lengths that always fit, streams that must coincide between
// encodations with the same values) the compactors must agree with it. Then every chosen scheme
// and the minimal encodation, with and without GS1, in a choice of symbol sizes taken from the
// input: each stream fills an allowed symbol, and minimal needs no later symbol than any of them
// (nor than the automatic choice among the squares).
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>

#include "compaction/DataMatrixAsciiCompactor.h"
#include "compaction/DataMatrixByteCompactor.h"
#include "compaction/DataMatrixC40Compactor.h"
#include "compaction/DataMatrixCompactorManager.h"
#include "compaction/DataMatrixTextCompactor.h"
#include "compaction/DataMatrixX12Compactor.h"
#include "compaction/SchemeEncoder.h"
#include "core/DataMatrixEncoderException.h"
#include "core/SymbolSizeChoice.h"
#include "iso16022/DataMatrixSymbolTable.h"

namespace {

using dmx::ByteVector;
using dmx::DataMatrixSymbolTable;

[[noreturn]] void fail(const char* compactor, const char* what, size_t value) {
    std::fprintf(stderr, "%s compactor: %s (%zu)\n", compactor, what, value);
    std::abort();
}

constexpr uint8_t pad = 129;
constexpr uint8_t fnc1 = 232;

int64_t capacity(int32_t symbolIndex) {
    return DataMatrixSymbolTable::dataCodewords[static_cast<size_t>(symbolIndex)];
}

// The smallest square symbol for count codewords, or -1.
int32_t smallestSymbolFor(int64_t count) {
    for (int32_t i = 0; i <= DataMatrixSymbolTable::largestSquare; ++i) {
        if (count <= capacity(i)) {
            return i;
        }
    }
    return -1;
}

struct Outcome {
    const char* name = "";
    bool successful = false;
    int32_t symbolIndex = -1;
    ByteVector codewords;
};

// Runs one compactor and checks the frame every compactor shares.
Outcome run(const char* name, dmx::DataMatrixCompactor& compactor, const ByteVector& message) {
    compactor.compact(message);
    Outcome outcome;
    outcome.name = name;
    outcome.successful = compactor.isSuccessful();
    if (!outcome.successful) {
        return outcome;
    }
    outcome.symbolIndex = compactor.getSymbolIndex();
    if (outcome.symbolIndex < 0 || outcome.symbolIndex > DataMatrixSymbolTable::largestSquare) {
        fail(name, "symbol index outside the squares", static_cast<size_t>(outcome.symbolIndex));
    }
    outcome.codewords = {7, 7, 7};  // getCodewords replaces whatever is there
    compactor.getCodewords(outcome.codewords);
    if (static_cast<int64_t>(outcome.codewords.size()) != capacity(outcome.symbolIndex)) {
        fail(name, "stream is not the capacity of its symbol, length", outcome.codewords.size());
    }
    return outcome;
}

// ASCII data codewords are never 129 (byte 128 is Upper Shift and 1), so the first 129 is the first
// pad: what comes before it is the data, and the symbol must be the smallest that holds it.
void checkAscii(const Outcome& ascii, const ByteVector& message, bool gs1) {
    const size_t n = message.size();
    if (!ascii.successful) {
        if (2 * n + (gs1 ? 1 : 0) <= 1558) {
            fail(ascii.name, "failed although two codewords per byte fit, length", n);
        }
        return;
    }
    const auto firstPad = std::find(ascii.codewords.begin(), ascii.codewords.end(), pad);
    const auto data = static_cast<int64_t>(firstPad - ascii.codewords.begin());
    if (smallestSymbolFor(data) != ascii.symbolIndex) {
        fail(ascii.name, "not the smallest symbol for its data codewords", static_cast<size_t>(data));
    }
    if (2 * data < static_cast<int64_t>(n) || (gs1 && !message.empty() && ascii.codewords[0] != fnc1)) {
        fail(ascii.name, "data codewords do not match the message, data", static_cast<size_t>(data));
    }
}

// Base 256 carries every byte: latch, one or two length bytes, the message.
void checkBase256(const Outcome& base256, const ByteVector& message) {
    const size_t n = message.size();
    const bool fits = n >= 1 && n <= 1555;
    if (base256.successful != fits) {
        fail(base256.name, "success does not follow the message length", n);
    }
    if (fits && (base256.codewords[0] != 231 ||
                 base256.symbolIndex != smallestSymbolFor(static_cast<int64_t>(n) + (n <= 249 ? 2 : 3)))) {
        fail(base256.name, "latch or symbol size wrong for length", n);
    }
}

// Two encodations that give every byte of the message the same values write the same stream but
// for the latch.
void checkSameValues(const Outcome& a, const Outcome& b) {
    if (a.successful != b.successful) {
        fail(a.name, "success differs from the encodation with the same values", b.successful);
    }
    if (a.successful && (a.symbolIndex != b.symbolIndex ||
                         !std::equal(a.codewords.begin() + 1, a.codewords.end(), b.codewords.begin() + 1))) {
        fail(a.name, "stream differs beyond the latch from the one with the same values, index",
             static_cast<size_t>(b.symbolIndex));
    }
}

bool isX12(uint8_t b) {
    return b == 13 || b == '*' || b == '>' || b == ' ' || (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z');
}
bool isLetter(uint8_t b) {
    const auto low = static_cast<uint8_t>(b & 0x7F);
    return (low >= 'A' && low <= 'Z') || (low >= 'a' && low <= 'z');
}
bool isC40Basic(uint8_t b) {
    return b == ' ' || (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z');
}

void checkLatch(const Outcome& outcome, uint8_t latch) {
    if (outcome.successful && outcome.codewords[0] != latch) {
        fail(outcome.name, "stream does not start with the latch", outcome.codewords[0]);
    }
}

void checkX12(const Outcome& x12, const ByteVector& message) {
    const bool allX12 = std::all_of(message.begin(), message.end(), isX12);
    // Latch, two codewords per triplet, at most unlatch and two ASCII codewords.
    const bool surelyFits = allX12 && message.size() >= 3 && 1 + 2 * (message.size() / 3) + 3 <= 1558;
    if ((x12.successful && !allX12) || (surelyFits && !x12.successful)) {
        fail(x12.name, "success does not follow the X12 set, length", message.size());
    }
}

// The automatic choice: the smallest symbol of any successful compactor, ASCII on every tie it is
// in, otherwise one of the streams at that size; MESSAGE_TOO_BIG with untouched outputs when none.
void checkManager(const ByteVector& message, const std::array<Outcome, 5>& outcomes) {
    const Outcome& ascii = outcomes[0];
    int32_t best = -1;
    for (const Outcome& o : outcomes) {
        if (o.successful && (best < 0 || o.symbolIndex < best)) {
            best = o.symbolIndex;
        }
    }
    ByteVector codewords = {9};
    int32_t symbolIndex = -9;
    try {
        dmx::DataMatrixCompactorManager().compactAuto(message, codewords, symbolIndex);
    } catch (const dmx::DataMatrixEncoderException& e) {
        if (best >= 0 || e.getErrorCode() != dmx::DataMatrixEncoderException::MESSAGE_TOO_BIG ||
            codewords != ByteVector{9} || symbolIndex != -9) {
            fail("manager", "failure although a compactor fits, or outputs changed", message.size());
        }
        return;
    }
    if (symbolIndex != best) {
        fail("manager", "did not choose the smallest symbol, index", static_cast<size_t>(symbolIndex));
    }
    const bool isOneOfThem = std::any_of(outcomes.begin(), outcomes.end(), [&](const Outcome& o) {
        return o.successful && o.symbolIndex == best && o.codewords == codewords;
    });
    if (!isOneOfThem || (ascii.successful && ascii.symbolIndex == best && codewords != ascii.codewords)) {
        fail("manager", "stream is not the tie-break winner's, index", static_cast<size_t>(best));
    }
}

// The allowed sizes, from the input's first and last bytes: one of the shapes or one fixed size.
dmx::SymbolSizeChoice sizesFor(const ByteVector& message) {
    if (message.empty()) {
        return {};
    }
    const auto pick = static_cast<uint8_t>(message.front() ^ message.size());
    switch (pick % 5) {
        case 1:
            return dmx::SymbolSizeChoice::ofShape(dmx::SymbolShape::Rectangle);
        case 2:
            return dmx::SymbolSizeChoice::ofShape(dmx::SymbolShape::Any);
        case 3:
            return dmx::SymbolSizeChoice::ofShape(dmx::SymbolShape::Dmre);
        case 4:
            return dmx::SymbolSizeChoice::fixed(message.back() % DataMatrixSymbolTable::symbolCount);
        default:
            return {};
    }
}

// The chosen symbol's place among the allowed sizes, or -1 when none holds the message.
int64_t placeIn(dmx::Encodation encodation, const ByteVector& message, bool gs1,
                dmx::SymbolSizeChoice sizes) {
    static constexpr uint8_t fnc1First[] = {fnc1};
    const std::span<const uint8_t> prefix =
        gs1 ? std::span<const uint8_t>(fnc1First) : std::span<const uint8_t>();
    ByteVector codewords = {7};
    int32_t symbolIndex = -9;
    try {
        dmx::encodeInScheme(encodation, {message, gs1, prefix, sizes}, codewords, symbolIndex);
    } catch (const dmx::DataMatrixEncoderException& e) {
        if (e.getErrorCode() != dmx::DataMatrixEncoderException::MESSAGE_TOO_BIG ||
            codewords != ByteVector{7} || symbolIndex != -9) {
            fail("scheme encoder", "failure other than too big, or outputs changed", message.size());
        }
        return -1;
    }
    if (!sizes.allows(symbolIndex) || static_cast<int64_t>(codewords.size()) != capacity(symbolIndex) ||
        (!prefix.empty() && codewords.front() != fnc1)) {
        fail("scheme encoder", "stream does not fill an allowed symbol after the prefix, index",
             static_cast<size_t>(symbolIndex));
    }
    const std::span<const int32_t> order = sizes.candidates();
    return std::find(order.begin(), order.end(), symbolIndex) - order.begin();
}

void checkSchemes(const ByteVector& message, const std::array<Outcome, 5>& outcomes) {
    const dmx::SymbolSizeChoice sizes = sizesFor(message);
    for (const bool gs1 : {false, true}) {
        const int64_t minimal = placeIn(dmx::Encodation::Minimal, message, gs1, sizes);
        for (const dmx::Encodation scheme :
             {dmx::Encodation::Ascii, dmx::Encodation::C40, dmx::Encodation::Text, dmx::Encodation::X12,
              dmx::Encodation::Edifact, dmx::Encodation::Base256}) {
            const int64_t alone = placeIn(scheme, message, gs1, sizes);
            if (alone >= 0 && (minimal < 0 || minimal > alone)) {
                fail("minimal", "later symbol than a scheme alone, scheme", static_cast<size_t>(scheme));
            }
        }
    }
    // Among the squares the automatic choice is one of the ways minimal considers.
    int32_t best = -1;
    for (const Outcome& o : outcomes) {
        if (o.successful && (best < 0 || o.symbolIndex < best)) {
            best = o.symbolIndex;
        }
    }
    const int64_t minimal = placeIn(dmx::Encodation::Minimal, message, false, {});
    if (best >= 0 && (minimal < 0 || minimal > best)) {
        fail("minimal", "larger square than the automatic choice, index", static_cast<size_t>(best));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A vector of exactly the message's length: a read past it is caught.
    const ByteVector message(data, data + size);

    dmx::DataMatrixAsciiCompactor asciiCompactor;
    dmx::DataMatrixByteCompactor base256Compactor;
    dmx::DataMatrixC40Compactor c40Compactor;
    dmx::DataMatrixTextCompactor textCompactor;
    dmx::DataMatrixX12Compactor x12Compactor;
    const std::array<Outcome, 5> outcomes = {
        run("ASCII", asciiCompactor, message), run("Base 256", base256Compactor, message),
        run("C40", c40Compactor, message), run("Text", textCompactor, message),
        run("X12", x12Compactor, message)};
    const auto& [ascii, base256, c40, text, x12] = outcomes;

    checkAscii(ascii, message, false);
    checkBase256(base256, message);
    checkLatch(c40, 230);
    checkLatch(text, 239);
    checkLatch(x12, 238);
    checkX12(x12, message);
    if (std::none_of(message.begin(), message.end(), isLetter)) {
        checkSameValues(text, c40);
    }
    if (std::all_of(message.begin(), message.end(), isC40Basic)) {
        checkSameValues(x12, c40);
    }
    checkManager(message, outcomes);
    checkSchemes(message, outcomes);

    dmx::DataMatrixAsciiCompactor gs1Compactor;
    gs1Compactor.gs1Mode = true;
    checkAscii(run("ASCII in GS1 mode", gs1Compactor, message), message, true);
    return 0;
}
