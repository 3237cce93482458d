#include "image/MonoBitmap.h"

#include <limits>

#include "base/HostError.h"

namespace pmphost {

MonoBitmap::MonoBitmap(size_t width, size_t height, const uint8_t* pixels)
    : columns(width), rows(height), stride(width / 8 + (width % 8 != 0 ? 1 : 0)), bits(pixels) {}

MonoBitmap MonoBitmap::fromRecord(const ImageResultRecord& record) {
    // Sizes from the plug-in are checked in 64-bit arithmetic before they address memory.
    const int64_t width = record.width;
    const int64_t height = record.height;
    const uint64_t expected =
        width > 0 && height > 0 ? static_cast<uint64_t>((width + 7) / 8) * static_cast<uint64_t>(height) : 0;
    if (record.pixels == nullptr || expected == 0 || record.byteCount != expected || record.format != 1 ||
        expected > std::numeric_limits<size_t>::max()) {
        throw EncodeError("the plug-in returned a malformed image (" + std::to_string(width) + " x " +
                          std::to_string(height) + " pixels, " + std::to_string(record.byteCount) +
                          " bytes, format " + std::to_string(record.format) + ")");
    }
    return MonoBitmap(static_cast<size_t>(width), static_cast<size_t>(height), record.pixels);
}

}  // namespace pmphost
