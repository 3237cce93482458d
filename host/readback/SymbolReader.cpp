#include "readback/SymbolReader.h"

#include <string>

#include "base/HostError.h"
#include "image/SymbolGeometry.h"
#include "iso16022/DataMatrixSymbolTable.h"
#include "iso16022/PlacementRule.h"

namespace pmphost {
namespace {

using Table = dmx::DataMatrixSymbolTable;

[[noreturn]] void notASymbol(const std::string& why) {
    throw EncodeError("cannot read the symbol back from the image: " + why);
}

// The symbol's box (inclusive edges), checked to lie inside a quiet zone.
struct Box {
    size_t left;
    size_t top;
    size_t right;
    size_t bottom;
};

Box symbolBox(const MonoBitmap& image) {
    const PixelBox dark = darkBox(image);
    if (dark.isEmpty()) {
        notASymbol("it has no dark pixel");
    }
    if (dark.left == 0 || dark.top == 0 || dark.right == image.width() || dark.bottom == image.height()) {
        notASymbol("the dark pixels reach the edge: there is no quiet zone");
    }
    return {dark.left, dark.top, dark.right - 1, dark.bottom - 1};
}

// The number of runs of one colour between two pixels of a line, both included; a timing
// pattern has one per module.
template <typename Pixel>
int32_t runsAlong(size_t first, size_t last, Pixel darkAt) {
    int32_t runs = 1;
    for (size_t at = first + 1; at <= last; ++at) {
        runs += darkAt(at) != darkAt(at - 1) ? 1 : 0;
    }
    return runs;
}

struct Modules {
    int32_t rows = 0;
    int32_t cols = 0;
    std::vector<bool> dark;  // rows x cols, rows from the top

    bool at(int32_t r, int32_t c) const { return dark[static_cast<size_t>(r * cols + c)]; }
};

Modules sampleModules(const MonoBitmap& image) {
    const Box box = symbolBox(image);
    // The top left module is dark and the timing pattern goes on light.
    size_t module = 0;
    while (box.left + module <= box.right && image.isDark(box.left + module, box.top)) {
        ++module;
    }
    const size_t half = module / 2;
    Modules modules;
    modules.cols = runsAlong(box.left, box.right, [&](size_t x) { return image.isDark(x, box.top + half); });
    modules.rows =
        runsAlong(box.top, box.bottom, [&](size_t y) { return image.isDark(box.right - half, y); });
    if (box.right - box.left + 1 != module * static_cast<size_t>(modules.cols) ||
        box.bottom - box.top + 1 != module * static_cast<size_t>(modules.rows)) {
        notASymbol("its timing patterns do not count " + std::to_string(module) + "-pixel modules");
    }
    modules.dark.resize(static_cast<size_t>(modules.rows) * static_cast<size_t>(modules.cols));
    for (int32_t r = 0; r < modules.rows; ++r) {
        for (int32_t c = 0; c < modules.cols; ++c) {
            modules.dark[static_cast<size_t>(r * modules.cols + c)] =
                image.isDark(box.left + static_cast<size_t>(c) * module + half,
                             box.top + static_cast<size_t>(r) * module + half);
        }
    }
    for (int32_t c = 0; c < modules.cols; ++c) {
        for (int32_t r = 0; r < modules.rows; ++r) {
            if ((c == 0 || r == modules.rows - 1) && !modules.at(r, c)) {
                notASymbol("its left and bottom edges are not a solid finder pattern");
            }
        }
    }
    return modules;
}

size_t symbolIndexOf(const Modules& modules) {
    for (size_t index = 0; index < Table::rows.size(); ++index) {
        if (Table::rows[index] == modules.rows && Table::cols[index] == modules.cols) {
            return index;
        }
    }
    notASymbol(std::to_string(modules.rows) + " x " + std::to_string(modules.cols) +
               " modules is not a Data Matrix size");
}

}  // namespace

SymbolCodewords readSymbol(const MonoBitmap& image) {
    const Modules modules = sampleModules(image);
    const size_t index = symbolIndexOf(modules);
    std::vector<uint8_t> codewords(static_cast<size_t>(Table::totalCodewords[index]), 0);
    const std::vector<dmx::PlacementEntry> placement =
        dmx::PlacementRule::tableFor(modules.rows, modules.cols);
    for (size_t at = 0; at < placement.size(); ++at) {
        const dmx::PlacementEntry entry = placement[at];
        if (entry.codeword() >= 0 && modules.dark[at]) {
            codewords[static_cast<size_t>(entry.codeword())] |= static_cast<uint8_t>(1u << entry.bit());
        }
    }
    // Interleaving puts codeword i into block i mod blocks and sends the blocks' data codewords in
    // that order, so the data stays in the order it was encoded; the error correction follows.
    const auto dataCount = static_cast<std::ptrdiff_t>(Table::dataCodewords[index]);
    return {modules.rows, modules.cols,
            std::vector<uint8_t>(codewords.begin(), codewords.begin() + dataCount),
            std::vector<uint8_t>(codewords.begin() + dataCount, codewords.end())};
}

}  // namespace pmphost
