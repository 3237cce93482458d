#include "request/SymbolSizes.h"

#include "iso16022/DataMatrixSymbolTable.h"

namespace pmphost {

using Table = dmx::DataMatrixSymbolTable;

std::string sizeText(size_t index) {
    return std::to_string(Table::rows[index]) + "x" + std::to_string(Table::cols[index]);
}

std::optional<size_t> sizeIndexOf(const std::string& text) {
    for (size_t index = 0; index < Table::rows.size(); ++index) {
        if (sizeText(index) == text) {
            return index;
        }
    }
    return std::nullopt;
}

SizeRange sizesOfShape(const std::string& shape) {
    if (shape == "rectangle") {
        return {Table::firstRectangle, Table::firstDmre};
    }
    if (shape == "any") {
        return {0, Table::firstDmre};
    }
    if (shape == "dmre") {
        return {0, Table::rows.size()};
    }
    return {0, Table::firstRectangle};
}

}  // namespace pmphost
