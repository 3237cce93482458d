#include "compaction/Gs1ElementString.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gs1/BuiltInAiLengths.h"
#include "gs1/ElementString.h"

namespace dmx {

namespace {

// AIs whose data has a predefined length: no separator follows their field.
struct AiRange {
    int32_t firstAi;
    int32_t lastAi;
};
constexpr auto predefinedLengthAis = std::to_array<AiRange>({{0, 2}, {11, 20}, {3100, 3699}, {410, 415}});

constexpr uint8_t openParenthesis = '(';
constexpr uint8_t closeParenthesis = ')';
constexpr size_t minAiDigits = 2;
constexpr size_t maxAiDigits = 4;
constexpr ptrdiff_t noOpen = -1;

// What the parser does at each byte: most are plain data and skipped in a tight loop.
enum class ByteKind : uint8_t { Data, Open, Close, Refused };
constexpr std::array<ByteKind, 256> byteKinds = [] {
    std::array<ByteKind, 256> kinds{};
    for (size_t byte = 0; byte < kinds.size(); ++byte) {
        kinds[byte] = byte < 32 || byte > 127 ? ByteKind::Refused : ByteKind::Data;
    }
    kinds[openParenthesis] = ByteKind::Open;
    kinds[closeParenthesis] = ByteKind::Close;
    return kinds;
}();

// The first byte from position from on that is not plain data, or the message's length.
size_t nextMarkup(ByteView message, size_t from) {
    size_t i = from;
    while (i < message.size() && byteKinds[message[i]] == ByteKind::Data) {
        ++i;
    }
    return i;
}

// Copies the Word at source + at to target + at.
template <typename Word>
void copyWordAt(uint8_t* target, const uint8_t* source, size_t at) {
    Word word = 0;
    std::memcpy(&word, source + at, sizeof word);
    std::memcpy(target + at, &word, sizeof word);
}

// Copies count bytes, not a library call: AIs and fields are a few bytes each. Eight bytes at a
// time, the last eight overlapping those before them; four to seven as two overlapping fours; fewer
// a byte at a time.
void copyFew(uint8_t* target, const uint8_t* source, size_t count) {
    if (count >= sizeof(uint64_t)) {
        for (size_t at = 0; at + sizeof(uint64_t) < count; at += sizeof(uint64_t)) {
            copyWordAt<uint64_t>(target, source, at);
        }
        copyWordAt<uint64_t>(target, source, count - sizeof(uint64_t));
    } else if (count >= sizeof(uint32_t)) {
        copyWordAt<uint32_t>(target, source, 0);
        copyWordAt<uint32_t>(target, source, count - sizeof(uint32_t));
    } else {
        for (size_t k = 0; k < count; ++k) {
            target[k] = source[k];
        }
    }
}

bool isPredefinedLength(int32_t ai) {
    for (const AiRange& range : predefinedLengthAis) {
        if (ai >= range.firstAi && ai <= range.lastAi) {
            return true;
        }
    }
    return false;
}

// The numeric value of message[first, last) when it is an AI of two to four digits, else -1.
int32_t aiValue(ByteView message, size_t first, size_t last) {
    const size_t digits = last - first;
    if (digits < minAiDigits || digits > maxAiDigits) {
        return -1;
    }
    int32_t value = 0;
    for (size_t i = first; i < last; ++i) {
        const uint8_t c = message[i];
        if (c < '0' || c > '9') {
            return -1;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

// A field longer than any int32 is handed on as the largest int32, which no AI accepts either.
bool fieldLengthFits(int32_t ai, size_t length) {
    constexpr auto largest = static_cast<size_t>(std::numeric_limits<int32_t>::max());
    return length > 0 && checkAiDataLength(ai, static_cast<int32_t>(length < largest ? length : largest));
}

// Whether the elements break a rule of the dictionary that holds for the scope: a sequence part
// is not held to the mandatory associations, which the other parts may meet.
bool breaksARule(const gs1::Elements& elements, Gs1Scope scope) {
    const bool whole = scope == Gs1Scope::WholeMessage;
    const std::vector<gs1::Problem> problems = gs1::findProblems(elements, whole);
    return std::any_of(problems.begin(), problems.end(), [whole](const gs1::Problem& problem) {
        return whole || problem.kind != gs1::Problem::Kind::Requires;
    });
}

}  // namespace

bool checkAiDataLength(int32_t ai, int32_t length) {
    return gs1::builtin::takesLength(ai, length);
}

Gs1Parse parseGs1ElementString(ByteView message, std::span<uint8_t> out) {
    const size_t length = message.size();
    if (length == 0) {
        return {true, 0};
    }
    if (message[0] != openParenthesis || length == 1) {
        return {};
    }
    size_t written = 0;
    // Past the buffer the length still counts: the caller learns that the string did not fit. The
    // spans are taken by value: a copy through a byte pointer could alias them otherwise.
    const auto appendRange = [&written, out, message](size_t first, size_t last) {
        const size_t count = last - first;
        // No wrap: both are at most the message's length.
        if (written + count <= out.size()) {
            copyFew(out.data() + written, message.data() + first, count);
        }
        written += count;
    };
    const auto appendSeparator = [&written, out]() {
        if (written < out.size()) {
            out[written] = gs1Separator;
        }
        ++written;
    };
    // open: position of the pending opening parenthesis; 0 until the first AI is closed.
    ptrdiff_t open = 0;
    size_t dataStart = 0;
    int32_t current = 0;
    bool separatorDue = false;
    for (size_t i = nextMarkup(message, 1); i < length; i = nextMarkup(message, i + 1)) {
        const ByteKind kind = byteKinds[message[i]];
        if (kind == ByteKind::Refused) {
            return {};
        }
        if (kind == ByteKind::Open) {
            if (open == 0) {
                return {};
            }
            open = static_cast<ptrdiff_t>(i);
        } else if (open != noOpen) {
            const auto openAt = static_cast<size_t>(open);
            const int32_t ai = aiValue(message, openAt + 1, i);
            if (ai < 0) {
                if (open == 0) {
                    return {};
                }
                open = noOpen;  // the group is data of the current field
                continue;
            }
            if (open > 0) {
                // A group that would leave the current field with a length its AI refuses is data.
                if (!fieldLengthFits(current, openAt - dataStart)) {
                    open = noOpen;
                    continue;
                }
                appendRange(dataStart, openAt);
                if (separatorDue) {
                    appendSeparator();
                }
            }
            separatorDue = !isPredefinedLength(ai);
            appendRange(openAt + 1, i);
            current = ai;
            dataStart = i + 1;
            open = noOpen;
        }
    }
    if (open == 0 || !fieldLengthFits(current, length - dataStart)) {
        return {};
    }
    appendRange(dataStart, length);
    return {true, written};
}

bool parseGs1ElementString(ByteView message, ByteVector& out) {
    if (message.empty()) {
        return true;
    }
    // The rewritten string is never longer than the message: it drops at least the parentheses
    // of the first AI, and each separator stands in for the parentheses of the AI after it.
    ByteVector result(message.size());
    const Gs1Parse parsed = parseGs1ElementString(message, std::span<uint8_t>(result));
    if (!parsed.accepted) {
        return false;
    }
    result.resize(parsed.length);
    out = std::move(result);
    return true;
}

bool parseGs1ElementStringByDictionary(ByteView message, Gs1Scope scope, ByteVector& out) {
    const std::string_view text(reinterpret_cast<const char*>(message.data()), message.size());
    gs1::Elements elements;
    if (gs1::parseBracketed(text, elements) || breaksARule(elements, scope)) {
        return false;
    }
    const std::string rewritten = gs1::unbracketed(elements, static_cast<char>(gs1Separator));
    out.assign(rewritten.begin(), rewritten.end());
    return true;
}

}  // namespace dmx
