#pragma once

#include <cstdint>

namespace dmx {

// Copies a NUL-terminated text out to the host. A null buffer asks for the size needed (length + 1);
// otherwise the text is cut to bufferSize - 1 characters and NUL-terminated, and the bytes written,
// NUL included, are stored through lengthOut. A zero-sized buffer receives nothing and a null
// lengthOut is never written through.
void copyOutString(const char* text, char* buffer, uint32_t bufferSize, uint32_t* lengthOut);

}  // namespace dmx
