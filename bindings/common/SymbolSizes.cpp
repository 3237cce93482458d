#include "SymbolSizes.h"

#include <cstddef>

#include "iso16022/DataMatrixSymbolTable.h"

namespace dmbind {

// From the ground's header-only size table, as pmphost reads it; nothing of the plug-in is linked.
std::vector<SymbolSize> symbolSizes() {
    using Table = dmx::DataMatrixSymbolTable;
    std::vector<SymbolSize> sizes;
    for (size_t index = 0; index < static_cast<size_t>(Table::symbolCount); ++index) {
        const char* shape = index < static_cast<size_t>(Table::firstRectangle) ? "square"
                            : index < static_cast<size_t>(Table::firstDmre)    ? "rectangle"
                                                                               : "dmre";
        sizes.push_back({Table::rows[index], Table::cols[index], shape, Table::dataCodewords[index]});
    }
    return sizes;
}

}  // namespace dmbind
