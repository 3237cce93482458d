#include "output/PbmWriter.h"

#include <string>
#include <vector>

#include "base/HostError.h"

namespace pmphost {

void PbmWriter::write(const MonoBitmap& bitmap, const std::string&, std::optional<double>,
                      ByteSink& out) const {
    out.write("P4\n" + std::to_string(bitmap.width()) + ' ' + std::to_string(bitmap.height()) + '\n');
    // The padding bits past the width are written as 0 (white), as Netpbm itself does.
    const unsigned tailBits = static_cast<unsigned>(bitmap.width() % 8);
    const auto lastMask = static_cast<uint8_t>(tailBits == 0 ? 0xFFu : (0xFFu << (8 - tailBits)) & 0xFFu);
    std::vector<char> line(bitmap.bytesPerRow());
    for (size_t y = 0; y < bitmap.height(); ++y) {
        const uint8_t* row = bitmap.row(y);
        for (size_t at = 0; at < line.size(); ++at) {
            auto inverted = static_cast<uint8_t>(~row[at]);
            if (at + 1 == line.size()) {
                inverted = static_cast<uint8_t>(inverted & lastMask);
            }
            line[at] = static_cast<char>(inverted);
        }
        out.write(line.data(), line.size());
    }
    if (!out.good()) {
        throw InputOutputError("cannot write the PBM image");
    }
}

}  // namespace pmphost
