#include "core/SymbolSizeChoice.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "iso16022/DataMatrixSymbolTable.h"

namespace dmx {

namespace {

using Table = DataMatrixSymbolTable;

constexpr int64_t areaOf(int32_t index) {
    const auto row = static_cast<size_t>(index);
    return int64_t{Table::rows[row]} * Table::cols[row];
}

constexpr bool isSquare(int32_t index) {
    return index < Table::squareCount;
}

// Smallest area first; on an equal area the square first, then the lower index.
constexpr bool preferred(int32_t a, int32_t b) {
    if (areaOf(a) != areaOf(b)) {
        return areaOf(a) < areaOf(b);
    }
    if (isSquare(a) != isSquare(b)) {
        return isSquare(a);
    }
    return a < b;
}

// The indices first to first + Count - 1 in order of preference.
template <size_t Count>
constexpr std::array<int32_t, Count> orderOf(int32_t first) {
    std::array<int32_t, Count> order{};
    for (size_t i = 0; i < Count; ++i) {
        order[i] = first + static_cast<int32_t>(i);
    }
    std::sort(order.begin(), order.end(), preferred);
    return order;
}

constexpr auto squares = orderOf<size_t{Table::squareCount}>(0);
constexpr auto rectangles = orderOf<size_t{Table::firstDmre - Table::firstRectangle}>(Table::firstRectangle);
constexpr auto squaresAndRectangles = orderOf<size_t{Table::firstDmre}>(0);
constexpr auto everySize = orderOf<size_t{Table::symbolCount}>(0);

// Every index once, so that a fixed choice is a span like the others.
constexpr std::array<int32_t, Table::symbolCount> identity = [] {
    std::array<int32_t, Table::symbolCount> indices{};
    for (size_t i = 0; i < indices.size(); ++i) {
        indices[i] = static_cast<int32_t>(i);
    }
    return indices;
}();

// Whether the last size of an order has the most codewords of all its sizes.
template <size_t Count>
constexpr bool lastHoldsMost(const std::array<int32_t, Count>& order) {
    const int32_t last = Table::totalCodewords[static_cast<size_t>(order.back())];
    return std::all_of(order.begin(), order.end(), [last](int32_t index) {
        return Table::totalCodewords[static_cast<size_t>(index)] <= last;
    });
}

static_assert(lastHoldsMost(squares) && lastHoldsMost(rectangles) && lastHoldsMost(squaresAndRectangles) &&
                  lastHoldsMost(everySize),
              "the largest total is that of the last candidate, also for a fixed size, its one candidate");
static_assert(squares[0] == 0 && squares[Table::largestSquare] == Table::largestSquare,
              "the squares are already in ascending area");

}  // namespace

std::span<const int32_t> SymbolSizeChoice::squareOrder() {
    return squares;
}

SymbolSizeChoice SymbolSizeChoice::ofShape(SymbolShape shape) {
    switch (shape) {
        case SymbolShape::Square:
            break;
        case SymbolShape::Rectangle:
            return SymbolSizeChoice(rectangles);
        case SymbolShape::Any:
            return SymbolSizeChoice(squaresAndRectangles);
        case SymbolShape::Dmre:
            return SymbolSizeChoice(everySize);
    }
    return SymbolSizeChoice(squares);
}

SymbolSizeChoice SymbolSizeChoice::fixed(int32_t symbolIndex) {
    return SymbolSizeChoice(std::span<const int32_t>(identity).subspan(static_cast<size_t>(symbolIndex), 1));
}

SymbolSizeChoice SymbolSizeChoice::bounded(int32_t fewest, int32_t most) const {
    SymbolSizeChoice choice = *this;
    choice.fewestData = fewest;
    choice.mostData = most;
    return choice;
}

bool SymbolSizeChoice::allows(int32_t symbolIndex) const {
    return std::find(allowed.begin(), allowed.end(), symbolIndex) != allowed.end() && admits(symbolIndex);
}

int32_t SymbolSizeChoice::select(int64_t count) const {
    for (const int32_t index : allowed) {
        if (count <= Table::dataCodewords[static_cast<size_t>(index)] && admits(index)) {
            return index;
        }
    }
    return -1;
}

int32_t SymbolSizeChoice::largestCapacity() const {
    int32_t largest = 0;
    for (const int32_t index : allowed) {
        if (admits(index)) {
            largest = std::max(largest, Table::dataCodewords[static_cast<size_t>(index)]);
        }
    }
    return largest;
}

int32_t SymbolSizeChoice::largestTotalCodewords() const {
    return Table::totalCodewords[static_cast<size_t>(allowed.back())];
}

bool SymbolSizeChoice::isSquaresOnly() const {
    return allowed.data() == squares.data() && fewestData == 0 &&
           mostData == std::numeric_limits<int32_t>::max();
}

}  // namespace dmx
