#include "compaction/StepCache.h"

namespace dmx::encodation {

StepCache::ShapeId StepCache::shapeOf(const std::array<int32_t, stateCount>& cost) {
    const int32_t base = cost[AsciiPlain] - shapeBias;
    // In loops without branches, so that they run on whole vectors. A state not reached lies
    // about unreachable above the base.
    std::array<int32_t, stateCount> offset;
    for (size_t s = 0; s < stateCount; ++s) {
        offset[s] = cost[s] - base;
    }
    int32_t far = 0;
    for (const int32_t o : offset) {
        far |= static_cast<int32_t>(o < 0) |
               (static_cast<int32_t>(o >= noneAbove) & static_cast<int32_t>(o < unreachable / 2));
    }
    if (far != 0) {
        return noShape;
    }
    Shape shape;
    for (size_t s = 0; s < stateCount; ++s) {
        shape[s] = static_cast<uint8_t>(std::min(offset[s], int32_t{noneAbove}));
    }
    return intern(shape);
}

void StepCache::restore(ShapeId id, int32_t ascii, std::array<int32_t, stateCount>& cost) const {
    const Shape& shape = shapes[id];
    const int32_t base = ascii - shapeBias;
    for (size_t s = 0; s < stateCount; ++s) {
        cost[s] = shape[s] == noneAbove ? unreachable : base + shape[s];
    }
}

StepCache::ShapeId StepCache::intern(const Shape& shape) {
    uint64_t low = 0;
    uint64_t high = 0;
    std::memcpy(&low, shape.data(), sizeof(low));
    std::memcpy(&high, shape.data() + sizeof(low), sizeof(high));
    const uint64_t mixed = (low * 0x9E3779B97F4A7C15u) ^ (high * 0xC2B2AE3D27D4EB4Fu) ^ shape[stateCount - 1];
    for (size_t slot = static_cast<size_t>(mixed >> 55);; slot = (slot + 1) % shapeSlotCount) {
        // A slot holds the number of its shape plus one; 0: empty.
        const uint8_t held = shapeSlots[slot];
        if (held == 0) {
            const auto id = static_cast<ShapeId>(shapeCount++);
            shapes[id] = shape;
            lowest[id] = *std::min_element(shape.begin(), shape.end()) - shapeBias;
            shapeSlots[slot] = static_cast<uint8_t>(id + 1);
            return id;
        }
        if (shapes[held - 1] == shape) {
            return static_cast<ShapeId>(held - 1);
        }
    }
}

size_t StepCache::replay(size_t i, size_t limit, std::span<const uint8_t> message,
                         const ByteProfiles& profiles, std::span<Decisions> decisions,
                         Standing& standing) const {
    // In locals, which the stores of decisions cannot alias.
    Standing at = standing;
    size_t j = i;
    for (; j < limit; ++j) {
        const uint16_t kind = profiles[message[j - 1]].kind;
        const bool pair = (kind & digitKind) != 0 && (profiles[message[j - 2]].kind & digitKind) != 0;
        uint64_t key = 0;
        if (!keyOf(at.shape, at.run, kind, at.earlierShape, at.ascii - at.earlierAscii, pair, key)) {
            break;
        }
        const Step* const known = find(key);
        if (known == nullptr) {
            break;
        }
        decisions[j] = known->decided;
        at.earlierShape = at.shape;
        at.earlierAscii = at.ascii;
        at.shape = known->shape;
        at.ascii += known->asciiIncrease;
        // Without a branch: one more byte, or none.
        at.run = (at.run + 1) * static_cast<int32_t>(known->runGoesOn);
    }
    standing = at;
    return j;
}

}  // namespace dmx::encodation
