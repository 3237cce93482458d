#include "plugin/ImageRecord.h"

namespace dmx {

void copyTo(const PmpImage& image, ImageResultRecord& record) {
    // PmpImage refuses any image whose byte count does not fit the record's 32 bits.
    record.pixels = image.pixels.get();
    record.byteCount = static_cast<uint32_t>(int64_t{image.bytesPerRow} * image.height);
    record.width = image.width;
    record.height = image.height;
    record.format = 1;
    record.reserved = 0;
}

}  // namespace dmx
