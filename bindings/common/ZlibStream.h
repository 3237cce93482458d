#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dmbind {

// A zlib stream (RFC 1950) of data: one deflate block (RFC 1951) with Huffman codes made for the
// data, or the fixed codes where they come out shorter, and matches at two distances only: 1 (runs
// of one byte) and rowLength (the same bytes one image row up). That suits the rows of a symbol
// image, which repeat once per pixel of a module, and needs no library (the WebAssembly build has
// none).
std::vector<uint8_t> zlibCompress(const std::vector<uint8_t>& data, size_t rowLength);

// CRC-32 of ISO 3309 as PNG uses it, continuing from crc (0 to start).
uint32_t crc32(const uint8_t* data, size_t length, uint32_t crc = 0);

}  // namespace dmbind
