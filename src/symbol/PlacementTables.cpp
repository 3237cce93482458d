#include "symbol/PlacementTables.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <utility>

#include "core/DataMatrixSymbolTable.h"
#include "symbol/PlacementRule.h"

namespace dmx {

namespace {

constexpr int32_t rowsOf(size_t index) {
    return DataMatrixSymbolTable::rows[index];
}

constexpr int32_t colsOf(size_t index) {
    return DataMatrixSymbolTable::cols[index];
}

constexpr size_t product(int32_t a, int32_t b) {
    return static_cast<size_t>(a) * static_cast<size_t>(b);
}

static_assert((*std::max_element(DataMatrixSymbolTable::totalCodewords.begin(),
                                 DataMatrixSymbolTable::totalCodewords.end()) +
               PlacementEntry::fixedSlots) *
                      8 <=
                  std::numeric_limits<uint16_t>::max() + 1,
              "every codeword bit of the largest symbol has a 16-bit entry");

// Sweep and frame are separate constant expressions, which keeps each within the compilers'
// default evaluation limits for the largest symbols.
template <size_t Index>
constexpr auto makeMapping() {
    std::array<int32_t, product(PlacementRule::mappingExtent(rowsOf(Index)),
                                PlacementRule::mappingExtent(colsOf(Index)))>
        mapping{};
    PlacementRule::sweep(rowsOf(Index), colsOf(Index), mapping);
    return mapping;
}

template <size_t Index>
constexpr auto mapping = makeMapping<Index>();

template <size_t Index>
constexpr auto makeTable() {
    std::array<PlacementEntry, product(rowsOf(Index), colsOf(Index))> table{};
    PlacementRule::frame(rowsOf(Index), colsOf(Index), mapping<Index>, table);
    return table;
}

template <size_t Index>
constexpr auto table = makeTable<Index>();

template <size_t... Index>
constexpr std::array<std::span<const PlacementEntry>, sizeof...(Index)> makeTables(
    std::index_sequence<Index...>) {
    return {std::span<const PlacementEntry>(table<Index>)...};
}

constexpr auto tables =
    makeTables(std::make_index_sequence<static_cast<size_t>(DataMatrixSymbolTable::symbolCount)>());

}  // namespace

std::span<const PlacementEntry> PlacementTables::tableFor(int32_t symbolIndex) {
    if (symbolIndex < 0 || symbolIndex >= DataMatrixSymbolTable::symbolCount) {
        return {};
    }
    return tables[static_cast<size_t>(symbolIndex)];
}

}  // namespace dmx
