#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace dmx {

// The placement of one symbol size as the matrix builder writes it, all positions as offsets into
// the rows x cols module matrix (rows from the top). The builder writes the regular codewords,
// then the irregular ones, then the fixed modules; the order of the regular codewords and of the
// three steps lets a regular codeword write four modules of each of its rows (below).
struct SymbolPlacement {
    // One codeword's modules: modules[k] shows its bit 7 - k.
    struct Codeword {
        uint16_t index;
        std::array<uint16_t, 8> modules;
    };

    // The module matrix with its fixed modules (finder and alignment patterns, corner fill) and 0
    // at every codeword module: the source of the fixed modules.
    std::span<const uint8_t> fixedModules;
    // The codewords in the regular shape: two modules from modules[0] on in one row, then three
    // from the same column in each of the two rows below. By their column, left to right: the
    // module right of each of a codeword's rows belongs to a codeword further right, to an
    // irregular codeword or to the fixed modules, so the builder may write it ahead.
    std::span<const Codeword> regular;
    // The others: the corner shapes, and shapes wrapped around the mapping matrix or split by an
    // alignment pattern.
    std::span<const Codeword> irregular;
    // The fixed modules, in pieces of 8 (where they run that far in the matrix's order) and of 2
    // consecutive modules, which may overlap; every run of fixed modules is at least 2 long.
    std::span<const uint16_t> fixedEights;
    std::span<const uint16_t> fixedPairs;
};

// The placements of the 48 symbol sizes, each built from PlacementRule at the first use of its size
// into static storage (so the library file carries no tables) and shared read-only after.
class PlacementTables {
  public:
    // The placement of a symbol index 0 to 47.
    static const SymbolPlacement& placementOf(int32_t symbolIndex);
};

}  // namespace dmx
