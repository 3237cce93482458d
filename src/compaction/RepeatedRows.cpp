#include "compaction/RepeatedRows.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <type_traits>

#include "compaction/EndOfData.h"

namespace dmx::encodation {

namespace {

// The first position from begin on, up to limit, of a byte that the search treats otherwise than
// the byte of kindAt; limit when there is none.
size_t runEnd(std::span<const uint8_t> message, const ByteProfiles& profiles, size_t kindAt, size_t begin,
              size_t limit) {
    const uint16_t kind = profiles[message[kindAt]].kind;
    for (size_t j = begin; j < limit; ++j) {
        if (profiles[message[j]].kind != kind) {
            return j;
        }
    }
    return limit;
}

bool shiftedBy(const Row& row, const Row& then, int32_t shift) {
    if (row.run != then.run) {
        return false;
    }
    for (uint8_t s = 0; s < stateCount; ++s) {
        if (row.cost[s] >= unreachable / 2 || row.cost[s] != then.cost[s] + shift) {
            return false;
        }
    }
    return true;
}

// The constant by which the rows exceed those of the earlier pair, when every state of both is
// reachable and exceeds it by the same, and the Base 256 fields are alike; nothing otherwise.
std::optional<int32_t> shiftSince(const RowPair& earlier, const Row& before, const Row& now) {
    const int32_t shift = now.cost[AsciiPlain] - earlier.now.cost[AsciiPlain];
    if (shift < 0 || !shiftedBy(before, earlier.before, shift) || !shiftedBy(now, earlier.now, shift)) {
        return std::nullopt;
    }
    return shift;
}

void addToCosts(Row& row, int32_t added) {
    for (int32_t& cost : row.cost) {
        cost += added;
    }
}

}  // namespace

size_t skipRepeats(size_t i, Row& before, Row& now, RowPair& earlier, std::span<const uint8_t> message,
                   const ByteProfiles& profiles, std::span<Decisions> decisions) {
    if (i <= repeatPeriod + 1) {
        return i;
    }
    // The steps compared read the bytes first to i - 1.
    const size_t first = i - repeatPeriod - 1;
    if (runEnd(message, profiles, first, first + 1, i) < i) {
        return i;
    }
    const std::optional<int32_t> shift =
        earlier.position + repeatPeriod == i ? shiftSince(earlier, before, now) : std::nullopt;
    earlier = {before, now, i};
    if (!shift) {
        return i;
    }
    const size_t n = message.size();
    const size_t limit = runEnd(message, profiles, first, i, n - std::min(n, MessageEnd::rowCount));
    if (limit <= i) {
        return i;
    }
    const size_t periods = (limit - i) / repeatPeriod;
    const size_t reached = i + periods * repeatPeriod;
    // Period by period, each a copy of the one before it.
    for (size_t begin = i + 1; begin <= reached; begin += repeatPeriod) {
        std::copy_n(&decisions[begin - repeatPeriod], repeatPeriod, &decisions[begin]);
    }
    const auto added = static_cast<int32_t>(periods) * *shift;
    addToCosts(before, added);
    addToCosts(now, added);
    earlier = {before, now, reached};
    return reached;
}

}  // namespace dmx::encodation
