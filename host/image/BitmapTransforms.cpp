#include "image/BitmapTransforms.h"

#include <cstdint>
#include <limits>
#include <new>
#include <string>

#include "base/HostError.h"
#include "image/SymbolGeometry.h"

namespace pmphost {
namespace {

// An all-light buffer, its size checked first: on a 32-bit system a large image's byte count
// does not fit size_t.
std::vector<uint8_t> lightPixels(size_t stride, size_t width, size_t height) {
    const auto tooLarge = [&] {
        return InputOutputError("cannot hold an image of " + std::to_string(width) + " x " +
                                std::to_string(height) + " pixels in memory");
    };
    if (height != 0 && stride > std::numeric_limits<size_t>::max() / height) {
        throw tooLarge();
    }
    try {
        return std::vector<uint8_t>(stride * height, 0xFF);
    } catch (const std::bad_alloc&) {
        throw tooLarge();
    }
}

}  // namespace

OwnedBitmap::OwnedBitmap(size_t width, size_t height)
    : columns(width),
      rows(height),
      stride(MonoBitmap(width, height, nullptr).bytesPerRow()),
      bits(lightPixels(stride, width, height)) {}

// In 64 bits: the margin of a large module may not fit a 32-bit size. Each factor is checked
// before it is multiplied, so that nothing wraps even for sizes beyond any image.
std::optional<size_t> quietZoneMargin(size_t moduleSize, size_t modules, size_t symbolWidth,
                                      size_t symbolHeight) {
    const uint64_t limit = std::numeric_limits<int32_t>::max();
    if (moduleSize > limit || modules > limit || symbolWidth > limit || symbolHeight > limit) {
        return std::nullopt;
    }
    const uint64_t margin = uint64_t{moduleSize} * modules;
    if (margin > limit || symbolWidth + 2 * margin > limit || symbolHeight + 2 * margin > limit) {
        return std::nullopt;
    }
    return static_cast<size_t>(margin);
}

OwnedBitmap withQuietZone(const MonoBitmap& bitmap, size_t modules) {
    const PixelBox symbol = darkBox(bitmap);
    if (symbol.isEmpty()) {
        throw EncodeError("the plug-in's image holds no symbol to put a quiet zone around");
    }
    const std::optional<size_t> margin =
        quietZoneMargin(moduleSize(bitmap, symbol), modules, symbol.width(), symbol.height());
    if (!margin) {
        throw UsageError("a quiet zone of " + std::to_string(modules) +
                         " modules makes the image larger than 2147483647 pixels a side");
    }
    const size_t offset = *margin;
    OwnedBitmap result(symbol.width() + 2 * offset, symbol.height() + 2 * offset);
    for (size_t y = symbol.top; y < symbol.bottom; ++y) {
        for (size_t x = symbol.left; x < symbol.right; ++x) {
            if (bitmap.isDark(x, y)) {
                result.setDark(x - symbol.left + offset, y - symbol.top + offset);
            }
        }
    }
    return result;
}

OwnedBitmap rotatedClockwise(const MonoBitmap& bitmap, unsigned degrees) {
    const size_t width = bitmap.width();
    const size_t height = bitmap.height();
    const bool quarter = degrees == 90 || degrees == 270;
    OwnedBitmap result(quarter ? height : width, quarter ? width : height);
    for (size_t y = 0; y < height; ++y) {
        for (size_t x = 0; x < width; ++x) {
            if (!bitmap.isDark(x, y)) {
                continue;
            }
            switch (degrees) {
                case 90:
                    result.setDark(height - 1 - y, x);
                    break;
                case 180:
                    result.setDark(width - 1 - x, height - 1 - y);
                    break;
                case 270:
                    result.setDark(y, width - 1 - x);
                    break;
                default:
                    result.setDark(x, y);
                    break;
            }
        }
    }
    return result;
}

OwnedBitmap inverted(const MonoBitmap& bitmap) {
    OwnedBitmap result(bitmap.width(), bitmap.height());
    for (size_t y = 0; y < bitmap.height(); ++y) {
        for (size_t x = 0; x < bitmap.width(); ++x) {
            if (!bitmap.isDark(x, y)) {
                result.setDark(x, y);
            }
        }
    }
    return result;
}

}  // namespace pmphost
