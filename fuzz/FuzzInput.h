#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace dmxfuzz {

// Reads a fuzz input from the front. Past the end every read gives zero bytes, so every input,
// however short, describes a complete request.
class FuzzInput {
  public:
    FuzzInput(const uint8_t* data, size_t size) : data(data), size(size) {}

    uint8_t byte() { return position < size ? data[position++] : 0; }

    // sizeof(T) bytes in memory order, zero-filled past the end.
    template <typename T>
    T raw() {
        uint8_t buffer[sizeof(T)] = {};
        for (uint8_t& b : buffer) {
            b = byte();
        }
        T value;
        std::memcpy(&value, buffer, sizeof value);
        return value;
    }

    // Up to count bytes: fewer when the input ends first.
    std::vector<uint8_t> bytes(size_t count) {
        const size_t taken = count < remaining() ? count : remaining();
        std::vector<uint8_t> out(data + position, data + position + taken);
        position += taken;
        return out;
    }

    std::vector<uint8_t> rest() { return bytes(remaining()); }

    size_t remaining() const { return size - position; }

  private:
    const uint8_t* data;
    size_t size;
    size_t position = 0;
};

}  // namespace dmxfuzz
