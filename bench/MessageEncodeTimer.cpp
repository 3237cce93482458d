// The time of one whole encode through the function table for each message file given, for the
// comparison with the Python and WebAssembly bindings (scripts/time-bindings.sh):
//   dmx_encode_timer FILE...     prints "FILE microseconds-per-encode" per file
// Each message is encoded for about half a second after one warm-up encode; the request is
// TableEncoder's (4-pixel modules at 300 pixels a unit, the default symbol).
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "TableEncoder.h"

int main(int argc, char** argv) {
    using Clock = std::chrono::steady_clock;
    dmxbench::TableEncoder encoder;
    for (int at = 1; at < argc; ++at) {
        std::ifstream file(argv[at], std::ios::binary);
        const std::vector<uint8_t> message{std::istreambuf_iterator<char>(file),
                                           std::istreambuf_iterator<char>()};
        if (!file.good() && !file.eof()) {
            std::fprintf(stderr, "cannot read %s\n", argv[at]);
            return 2;
        }
        if (encoder.encodeAndFree(message) != PMP_OK) {
            std::fprintf(stderr, "%s does not encode\n", argv[at]);
            return 1;
        }
        long encodes = 0;
        const Clock::time_point start = Clock::now();
        Clock::duration spent{};
        while (spent < std::chrono::milliseconds(500)) {
            for (int repeat = 0; repeat < 100; ++repeat) {
                encoder.encodeAndFree(message);
            }
            encodes += 100;
            spent = Clock::now() - start;
        }
        std::printf("%s %.2f\n", argv[at],
                    std::chrono::duration<double, std::micro>(spent).count() / static_cast<double>(encodes));
    }
    return 0;
}
