#include "output/TerminalPreview.h"

#include "image/SymbolGeometry.h"

namespace pmphost {

std::string terminalPreview(const MonoBitmap& bitmap) {
    const PixelBox box = darkBox(bitmap);
    const size_t module = moduleSize(bitmap, box);
    // Module grid with one light module around the symbol.
    const auto columns = static_cast<long long>((box.right - box.left) / module) + 2;
    const auto rows = static_cast<long long>((box.bottom - box.top) / module) + 2;
    auto light = [&](long long column, long long row) {
        if (column < 1 || row < 1 || column > columns - 2 || row > rows - 2) {
            return true;
        }
        return !bitmap.isDark(box.left + static_cast<size_t>(column - 1) * module,
                              box.top + static_cast<size_t>(row - 1) * module);
    };
    std::string out;
    for (long long row = 0; row < rows; row += 2) {
        for (long long column = 0; column < columns; ++column) {
            const bool upper = light(column, row);
            const bool lower = row + 1 < rows ? light(column, row + 1) : false;
            out += upper ? (lower ? "\u2588" : "\u2580") : (lower ? "\u2584" : " ");
        }
        out += '\n';
    }
    return out;
}

}  // namespace pmphost
