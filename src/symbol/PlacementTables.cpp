#include "symbol/PlacementTables.h"

#include <array>
#include <cstddef>
#include <utility>

#include "symbol/DataMatrixSymbolTable.h"
#include "symbol/PlacementRule.h"

namespace dmx {

namespace {

constexpr int32_t sideOf(size_t index) {
    return DataMatrixSymbolTable::rows[index];
}

constexpr size_t squareOf(int32_t side) {
    return static_cast<size_t>(side) * static_cast<size_t>(side);
}

// Sweep and frame are separate constant expressions, which keeps each within the compilers'
// default evaluation limits for the largest symbols.
template <size_t Index>
constexpr auto makeMapping() {
    std::array<int32_t, squareOf(PlacementRule::mappingSide(sideOf(Index)))> mapping{};
    PlacementRule::sweep(sideOf(Index), mapping);
    return mapping;
}

template <size_t Index>
constexpr auto mapping = makeMapping<Index>();

template <size_t Index>
constexpr auto makeTable() {
    std::array<PlacementEntry, squareOf(sideOf(Index))> table{};
    PlacementRule::frame(sideOf(Index), mapping<Index>, table);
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
    makeTables(std::make_index_sequence<static_cast<size_t>(DataMatrixSymbolTable::squareCount)>());

}  // namespace

std::span<const PlacementEntry> PlacementTables::tableFor(int32_t symbolIndex) {
    if (symbolIndex < 0 || symbolIndex >= DataMatrixSymbolTable::squareCount) {
        return {};
    }
    return tables[static_cast<size_t>(symbolIndex)];
}

}  // namespace dmx
