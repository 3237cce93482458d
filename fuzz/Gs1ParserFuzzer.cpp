// The GS1 element-string parser, alone and as the compaction manager uses it. The first input
// byte chooses the shape of the rest:
//   even: the rest is the message as it stands;
//   odd:  the rest builds a well-formed element string: per element 1 byte picks a sample AI,
//         1 byte its data length within the AI's range, then that many bytes the data (mapped to
//         printable bytes other than the parentheses). Such a string has one reading, so the
//         parser must accept it and give exactly the separators of the element-string rules.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "FuzzInput.h"
#include "compaction/DataMatrixAsciiCompactor.h"
#include "compaction/DataMatrixCompactorManager.h"
#include "compaction/Gs1ElementString.h"
#include "core/DataMatrixEncoderException.h"
#include "iso16022/DataMatrixSymbolTable.h"

namespace {

using dmx::ByteVector;
using dmx::DataMatrixEncoderException;
using dmx::DataMatrixSymbolTable;

[[noreturn]] void fail(const char* what, size_t value) {
    std::fprintf(stderr, "GS1 invariant broken: %s (%zu)\n", what, value);
    std::abort();
}

struct SampleAi {
    std::string_view digits;
    uint8_t minLength;
    uint8_t maxLength;
    bool predefined;  // no separator after its field
};

// Application Identifiers of every length rule, predefined-length ones and fixed-length ones that
// still take a separator (8005, 7003, 422), and one written with a leading zero.
constexpr std::array<SampleAi, 32> sampleAis = {{
    {"00", 18, 18, true},    {"01", 14, 14, true},  {"02", 14, 14, true},    {"000", 18, 18, true},
    {"10", 1, 20, false},    {"11", 6, 6, true},    {"17", 6, 6, true},      {"20", 2, 2, true},
    {"21", 1, 20, false},    {"22", 1, 29, false},  {"30", 1, 6, false},     {"37", 1, 8, false},
    {"90", 1, 30, false},    {"91", 1, 90, false},  {"99", 1, 90, false},    {"253", 13, 30, false},
    {"255", 13, 25, false},  {"3103", 6, 6, true},  {"3699", 6, 6, true},    {"3900", 1, 15, false},
    {"3910", 3, 18, false},  {"410", 13, 13, true}, {"415", 13, 13, true},   {"421", 3, 12, false},
    {"422", 3, 3, false},    {"423", 3, 15, false}, {"7003", 10, 10, false}, {"8005", 6, 6, false},
    {"8003", 14, 30, false}, {"8102", 1, 2, false}, {"8200", 1, 70, false},  {"8110", 1, 70, false},
}};

// Data bytes: 32 to 127 without the parentheses.
uint8_t dataByte(uint8_t raw) {
    const uint8_t b = static_cast<uint8_t>(32 + raw % 94);
    return b >= '(' ? static_cast<uint8_t>(b + 2) : b;
}

void checkWellFormed(dmxfuzz::FuzzInput& input) {
    ByteVector message;
    ByteVector expected;
    bool separatorDue = false;
    do {
        const SampleAi& ai = sampleAis[input.byte() % sampleAis.size()];
        const size_t length = ai.minLength + input.byte() % (ai.maxLength - ai.minLength + 1);
        if (separatorDue) {
            expected.push_back(dmx::gs1Separator);
        }
        message.push_back('(');
        message.insert(message.end(), ai.digits.begin(), ai.digits.end());
        message.push_back(')');
        expected.insert(expected.end(), ai.digits.begin(), ai.digits.end());
        for (size_t i = 0; i < length; ++i) {
            const uint8_t b = dataByte(input.byte());
            message.push_back(b);
            expected.push_back(b);
        }
        separatorDue = !ai.predefined;
    } while (input.remaining() > 0);

    const ByteVector exact(message);
    ByteVector out;
    if (!dmx::parseGs1ElementString(exact, out)) {
        fail("well-formed element string rejected, length", message.size());
    }
    if (out != expected) {
        fail("wrong rewriting of a well-formed element string, length", message.size());
    }
}

// Whatever the message, a rejection leaves the output alone and an acceptance gives printable
// bytes that start with the first AI and are shorter than the message.
bool checkAnyMessage(const ByteVector& message, ByteVector& out) {
    const ByteVector untouched = {0xEE, 0x00, 0xEE};
    out = untouched;
    const bool accepted = dmx::parseGs1ElementString(message, out);
    if (!accepted || message.empty()) {
        if (out != untouched) {
            fail("output changed although nothing was written, accepted", accepted);
        }
        out.clear();
        return accepted;
    }
    const auto close = std::find(message.begin(), message.end(), ')');
    const ByteVector firstAi(message.begin() + 1, close);
    if (message[0] != '(' || close == message.end() || out.size() >= message.size() ||
        !std::equal(firstAi.begin(), firstAi.end(), out.begin())) {
        fail("accepted output does not follow from the message, length", message.size());
    }
    if (std::any_of(out.begin(), out.end(), [](uint8_t b) { return b < 32 || b > 127; })) {
        fail("accepted output holds a byte outside 32 to 127, length", out.size());
    }
    return true;
}

// The manager reports exactly the parser's rejections as BAD_DATA, and a GS1 stream is the ASCII
// compaction of the parsed string with FNC1 first, filling its symbol.
void checkManager(const ByteVector& message, bool accepted, const ByteVector& parsed) {
    ByteVector codewords = {1, 2, 3};
    int32_t symbolIndex = -7;
    try {
        dmx::DataMatrixCompactorManager().compactGs1(message, codewords, symbolIndex);
    } catch (const DataMatrixEncoderException& e) {
        const int32_t expected =
            accepted ? DataMatrixEncoderException::MESSAGE_TOO_BIG : DataMatrixEncoderException::BAD_DATA;
        if (e.getErrorCode() != expected || codewords != ByteVector{1, 2, 3} || symbolIndex != -7) {
            fail("compactGs1 failure does not match the parser, error",
                 static_cast<size_t>(e.getErrorCode()));
        }
        return;
    }
    if (!accepted) {
        fail("compactGs1 accepted what the parser rejects, length", message.size());
    }
    dmx::DataMatrixAsciiCompactor ascii;
    ascii.gs1Mode = true;
    ascii.compact(parsed);
    ByteVector direct;
    ascii.getCodewords(direct);
    if (symbolIndex < 0 || symbolIndex > DataMatrixSymbolTable::largestSquare ||
        codewords.size() !=
            static_cast<size_t>(DataMatrixSymbolTable::dataCodewords[static_cast<size_t>(symbolIndex)]) ||
        (!parsed.empty() && codewords[0] != 232) || !ascii.isSuccessful() || direct != codewords) {
        fail("compactGs1 stream is not the GS1 ASCII compaction filling its symbol, index",
             static_cast<size_t>(symbolIndex));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dmxfuzz::FuzzInput input(data, size);
    if ((input.byte() & 1) != 0) {
        checkWellFormed(input);
        return 0;
    }
    // The message is a vector of exactly its length: a read past it is caught.
    const ByteVector message = input.rest();
    ByteVector parsed;
    const bool accepted = checkAnyMessage(message, parsed);
    checkManager(message, accepted, parsed);
    return 0;
}
