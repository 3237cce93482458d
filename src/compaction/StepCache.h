#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "compaction/EncodationStates.h"

// How the encodation search remembers its steps. A step of the search (every position but the
// first and the last) compares sums of the row before it and constants only, so it is the same
// function of the costs against one of them (the row's shape), the byte's profile and a few facts
// beside them; in a message whose bytes are of few kinds the same steps recur, and are looked up
// instead of computed.
namespace dmx::encodation {

class StepCache {
  public:
    // The shapes of rows seen, by a small number.
    using ShapeId = uint8_t;
    static constexpr ShapeId noShape = UINT8_MAX;

    // The outcome of one step: the shape of the row after it, and how the search came there.
    struct Step {
        uint64_t key;
        ShapeId shape;
        // The row's AsciiPlain cost less that of the row before: at most 2 (a byte in two ASCII
        // codewords), and no less than about -shapeBias (an unlatch from a state of the shape
        // before, or a digit pair from the one before that).
        int8_t asciiIncrease;
        // Whether the Base 256 field of the row before goes on (its run grows by one); else a new
        // one begins here (run 0), or no field reaches the state.
        bool runGoesOn;
        Decisions decided;
    };

    // Forgets every shape and step; also what makes a new cache ready, which costs a search that
    // does not remember its steps nothing.
    void clear() {
        shapeCount = 0;
        shapeSlots.fill(0);
        filled.fill(false);
    }

    // Whether no more shapes fit: the search clears the cache before it asks for another.
    bool full() const { return shapeCount == shapeCapacity; }

    // The number of the row's shape: its costs against that of AsciiPlain (which every way to
    // the position can reach in an unrestricted search); noShape when some state it reaches lies
    // too far from it to recur. Not full.
    ShapeId shapeOf(const std::array<int32_t, stateCount>& cost);

    // The costs of a row of that shape whose AsciiPlain state costs ascii: a state no way reaches
    // at unreachable, as the search starts it.
    void restore(ShapeId id, int32_t ascii, std::array<int32_t, stateCount>& cost) const;

    // The least cost of a row of that shape whose AsciiPlain state costs ascii.
    int32_t leastOf(ShapeId id, int32_t ascii) const { return ascii + lowest[id]; }

    // What a step's outcome depends on: the shape before it, the class of the row's Base 256
    // field (see Row::run: none, one that does not reach 250 bytes with this byte, one that
    // reaches it, one past it), the byte's kind and, where the byte ends a digit pair, the shape
    // of the row before that and by how much its AsciiPlain state is cheaper. False when a shape
    // is missing.
    static bool keyOf(ShapeId before, int32_t run, uint16_t kind, ShapeId pairBefore, int32_t pairLower,
                      bool pair, uint64_t& key) {
        if (before == noShape) {
            return false;
        }
        const uint64_t runClass =
            (run > 0 ? 1U : 0U) + (run >= longBase256Run - 1 ? 1U : 0U) + (run >= longBase256Run ? 1U : 0U);
        key = before | uint64_t{kind} << kindShift | runClass << runClassShift;
        if (pair) {
            const auto lower = static_cast<uint32_t>(pairLower + shapeBias);
            if (pairBefore == noShape || lower > UINT8_MAX) {
                return false;
            }
            key |= (uint64_t{pairBefore} + 1) << pairShift | uint64_t{lower} << pairLowerShift;
        }
        return true;
    }

    // Where the search stands before a position j: the shapes and AsciiPlain costs of the rows
    // of positions j - 2 and j - 1, and the Base 256 run of j - 1.
    struct Standing {
        ShapeId earlierShape;
        ShapeId shape;
        int32_t earlierAscii;
        int32_t ascii;
        int32_t run;
    };

    // The steps from position i on, up to limit, that the cache holds, one after another: stores
    // their decisions (index: position) and moves standing on. Returns the first position whose
    // step it does not hold. Positions from 2 on only, as it reads the byte before each byte.
    size_t replay(size_t i, size_t limit, std::span<const uint8_t> message, const ByteProfiles& profiles,
                  std::span<Decisions> decisions, Standing& standing) const;

    const Step* find(uint64_t key) const {
        const size_t slot = stepSlotOf(key);
        return filled[slot] && steps[slot].key == key ? &steps[slot] : nullptr;
    }

    // Replaces the step in its slot.
    void store(const Step& step) {
        const size_t slot = stepSlotOf(step.key);
        steps[slot] = step;
        filled[slot] = true;
    }

  private:
    using Shape = std::array<uint8_t, stateCount>;
    // A shape holds each state's cost less that of AsciiPlain plus shapeBias, from 0 to
    // noneAbove - 1: no state lies far below AsciiPlain, to which each unlatch leads. A state
    // further from it leaves its row without a shape: a triplet pending under a run of bytes of
    // three values drifts on, and its rows would never recur.
    static constexpr int32_t shapeBias = 32;
    // The offset of a state that no way reaches.
    static constexpr uint8_t noneAbove = UINT8_MAX;
    static constexpr size_t shapeCapacity = noShape;
    // Twice the shapes, so that a search for one ends soon at an empty slot.
    static constexpr size_t shapeSlotCount = 512;
    static constexpr size_t stepSlotCount = 1024;

    static constexpr int kindShift = 8;
    static constexpr int runClassShift = 24;
    static constexpr int pairShift = 32;
    static constexpr int pairLowerShift = 40;
    static_assert(sizeof(ShapeId) * 8 <= kindShift &&
                  sizeof(ByteProfile::kind) * 8 <= runClassShift - kindShift);

    static size_t stepSlotOf(uint64_t key) {
        return static_cast<size_t>((key * 0x9E3779B97F4A7C15u) >> 54) % stepSlotCount;
    }

    // The number of the shape, a new one if the cache has none for it.
    ShapeId intern(const Shape& shape);

    // Not initialised: a shape or step is read only once stored.
    std::array<Shape, shapeCapacity> shapes;
    // The least of each shape's costs less that of AsciiPlain.
    std::array<int32_t, shapeCapacity> lowest;
    size_t shapeCount;
    std::array<uint8_t, shapeSlotCount> shapeSlots;
    std::array<Step, stepSlotCount> steps;
    // Bytes rather than bits: tested at every step found, set at every step stored.
    std::array<bool, stepSlotCount> filled;
};

}  // namespace dmx::encodation
