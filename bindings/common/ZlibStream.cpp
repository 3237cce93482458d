#include "ZlibStream.h"

#include <array>

namespace dmbind {
namespace {

constexpr size_t minimumMatch = 3;
constexpr size_t maximumMatch = 258;
constexpr size_t maximumDistance = 32768;

// Writes bits least significant first, as deflate packs them.
class BitWriter {
  public:
    explicit BitWriter(std::vector<uint8_t>& out) : out(out) {}

    void bits(uint32_t value, unsigned count) {
        for (unsigned bit = 0; bit < count; ++bit) {
            pending |= ((value >> bit) & 1u) << used;
            if (++used == 8) {
                flush();
            }
        }
    }
    // Huffman codes go most significant bit first.
    void code(uint32_t value, unsigned count) {
        for (unsigned bit = count; bit-- > 0;) {
            bits((value >> bit) & 1u, 1);
        }
    }
    void finish() {
        if (used > 0) {
            flush();
        }
    }

  private:
    void flush() {
        out.push_back(static_cast<uint8_t>(pending));
        pending = 0;
        used = 0;
    }

    std::vector<uint8_t>& out;
    uint32_t pending = 0;
    unsigned used = 0;
};

// The fixed literal/length code of RFC 1951, 3.2.6.
void writeSymbol(BitWriter& writer, uint32_t symbol) {
    if (symbol < 144) {
        writer.code(0x30 + symbol, 8);
    } else if (symbol < 256) {
        writer.code(0x190 + symbol - 144, 9);
    } else if (symbol < 280) {
        writer.code(symbol - 256, 7);
    } else {
        writer.code(0xC0 + symbol - 280, 8);
    }
}

constexpr std::array<uint16_t, 29> lengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                 15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<uint8_t, 29> lengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<uint16_t, 30> distanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<uint8_t, 30> distanceExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                   6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

template <typename Table>
uint32_t lastAtMost(const Table& bases, size_t value) {
    uint32_t index = 0;
    while (index + 1 < bases.size() && bases[index + 1] <= value) {
        ++index;
    }
    return index;
}

void writeMatch(BitWriter& writer, size_t length, size_t distance) {
    const uint32_t lengthCode = lastAtMost(lengthBase, length);
    writeSymbol(writer, 257 + lengthCode);
    writer.bits(static_cast<uint32_t>(length - lengthBase[lengthCode]), lengthExtra[lengthCode]);
    const uint32_t distanceCode = lastAtMost(distanceBase, distance);
    writer.code(distanceCode, 5);
    writer.bits(static_cast<uint32_t>(distance - distanceBase[distanceCode]), distanceExtra[distanceCode]);
}

size_t matchLength(const std::vector<uint8_t>& data, size_t at, size_t distance) {
    if (distance == 0 || distance > at || distance > maximumDistance) {
        return 0;
    }
    size_t length = 0;
    while (length < maximumMatch && at + length < data.size() &&
           data[at + length] == data[at + length - distance]) {
        ++length;
    }
    return length;
}

uint32_t adler32(const std::vector<uint8_t>& data) {
    uint32_t low = 1;
    uint32_t high = 0;
    for (const uint8_t byte : data) {
        low = (low + byte) % 65521;
        high = (high + low) % 65521;
    }
    return (high << 16) | low;
}

}  // namespace

std::vector<uint8_t> zlibCompress(const std::vector<uint8_t>& data, size_t rowLength) {
    std::vector<uint8_t> out = {0x78, 0x01};  // deflate, 32 KB window, no dictionary
    BitWriter writer(out);
    writer.bits(1, 1);  // the last block
    writer.bits(1, 2);  // fixed Huffman codes
    for (size_t at = 0; at < data.size();) {
        const size_t run = matchLength(data, at, 1);
        const size_t rowAbove = matchLength(data, at, rowLength);
        const size_t length = rowAbove >= run ? rowAbove : run;
        if (length >= minimumMatch) {
            writeMatch(writer, length, rowAbove >= run ? rowLength : 1);
            at += length;
        } else {
            writeSymbol(writer, data[at]);
            ++at;
        }
    }
    writeSymbol(writer, 256);
    writer.finish();
    const uint32_t check = adler32(data);
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>(check >> shift));
    }
    return out;
}

uint32_t crc32(const uint8_t* data, size_t length, uint32_t crc) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> entries{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            entries[n] = c;
        }
        return entries;
    }();
    crc = ~crc;
    for (size_t i = 0; i < length; ++i) {
        crc = table[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
    }
    return ~crc;
}

}  // namespace dmbind
