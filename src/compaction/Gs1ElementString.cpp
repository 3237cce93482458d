#include "compaction/Gs1ElementString.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <utility>

namespace dmx {

namespace {

// AIs firstAi..lastAi (numeric values) carry minLength..maxLength data bytes.
struct AiLengthRule {
    int32_t firstAi;
    int32_t lastAi;
    int32_t minLength;
    int32_t maxLength;
};

// clang-format off
constexpr auto aiLengthRules = std::to_array<AiLengthRule>({
    {20, 20, 2, 2},
    {422, 422, 3, 3}, {424, 426, 3, 3},
    {11, 13, 6, 6}, {15, 17, 6, 6}, {3100, 3699, 6, 6}, {8005, 8005, 6, 6}, {8100, 8100, 6, 6},
    {7003, 7003, 10, 10}, {8101, 8101, 10, 10},
    {410, 415, 13, 13}, {7001, 7001, 13, 13},
    {1, 2, 14, 14}, {8001, 8001, 14, 14},
    {0, 0, 18, 18}, {8017, 8018, 18, 18},
    {8102, 8102, 1, 2},
    {7004, 7004, 1, 4},
    {30, 30, 1, 6}, {242, 242, 1, 6},
    {37, 37, 1, 8},
    {8019, 8019, 1, 10},
    {8011, 8011, 1, 12},
    {3900, 3909, 1, 15}, {3920, 3929, 1, 15},
    {402, 402, 1, 17},
    {10, 10, 1, 20}, {21, 21, 1, 20}, {254, 254, 1, 20}, {420, 420, 1, 20}, {710, 713, 1, 20},
    {8002, 8002, 1, 20},
    {8020, 8020, 1, 25},
    {22, 22, 1, 29},
    {90, 90, 1, 30}, {240, 241, 1, 30}, {250, 251, 1, 30}, {400, 401, 1, 30}, {403, 403, 1, 30},
    {7002, 7002, 1, 30}, {8004, 8004, 1, 30}, {8007, 8007, 1, 30},
    {8110, 8110, 1, 70}, {8200, 8200, 1, 70},
    {91, 99, 1, 90},
    {421, 421, 3, 12},
    {423, 423, 3, 15},
    {3910, 3919, 3, 18}, {3930, 3939, 3, 18},
    {8006, 8006, 8, 12}, {8008, 8008, 8, 12},
    {255, 255, 13, 25},
    {253, 253, 13, 30},
    {8003, 8003, 14, 30},
});
// clang-format on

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

}  // namespace

bool checkAiDataLength(int32_t ai, int32_t length) {
    for (const AiLengthRule& rule : aiLengthRules) {
        if (ai >= rule.firstAi && ai <= rule.lastAi) {
            return length >= rule.minLength && length <= rule.maxLength;
        }
    }
    return false;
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
    // Past the buffer the length still counts: the caller learns that the string did not fit.
    const auto appendRange = [&written, &out, &message](size_t first, size_t last) {
        const size_t count = last - first;
        if (count <= out.size() && written <= out.size() - count) {
            std::copy(message.begin() + static_cast<ptrdiff_t>(first),
                      message.begin() + static_cast<ptrdiff_t>(last),
                      out.begin() + static_cast<ptrdiff_t>(written));
        }
        written += count;
    };
    const auto appendSeparator = [&written, &out]() {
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
    for (size_t i = 1; i < length; ++i) {
        const uint8_t c = message[i];
        if (c < 32 || c > 127) {
            return {};
        }
        if (c == openParenthesis) {
            if (open == 0) {
                return {};
            }
            open = static_cast<ptrdiff_t>(i);
        } else if (c == closeParenthesis && open != noOpen) {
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

}  // namespace dmx
