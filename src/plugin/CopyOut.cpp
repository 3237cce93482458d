#include "plugin/CopyOut.h"

#include <algorithm>
#include <cstring>

namespace dmx {

void copyOutString(const char* text, char* buffer, uint32_t bufferSize, uint32_t* lengthOut) {
    const uint64_t length = std::strlen(text);
    uint64_t reported = length + 1;
    if (buffer != nullptr && bufferSize > 0) {
        const uint64_t copied = std::min<uint64_t>(length, uint64_t{bufferSize} - 1);
        std::memcpy(buffer, text, static_cast<size_t>(copied));
        buffer[copied] = '\0';
        reported = copied + 1;
    }
    if (lengthOut != nullptr) {
        *lengthOut = static_cast<uint32_t>(reported);
    }
}

}  // namespace dmx
