#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace pmphost {

// The 48 sizes by their index in the ground's table, written "RxC" as the options take them.
std::string sizeText(size_t index);
std::optional<size_t> sizeIndexOf(const std::string& text);

// The indices of the sizes of a --shape value, first to end - 1: the squares, the rectangles of
// ISO/IEC 16022, both, or both and DMRE.
struct SizeRange {
    size_t first = 0;
    size_t end = 0;
    bool holds(size_t index) const { return index >= first && index < end; }
};
SizeRange sizesOfShape(const std::string& shape);

}  // namespace pmphost
