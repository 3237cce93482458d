#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pmphost {

// The offset of the first byte that breaks UTF-8 (RFC 3629: no overlong forms, no surrogates,
// nothing above U+10FFFF), or npos when the bytes are valid UTF-8.
size_t firstInvalidUtf8(std::string_view bytes);

// The code points of bytes that firstInvalidUtf8 has found valid.
std::u32string decodeValidUtf8(std::string_view bytes);

}  // namespace pmphost
