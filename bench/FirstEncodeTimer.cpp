// Times the first encode of a process through the function table (world, object, the encode with
// its one-time fills, the release of the result) and prints it in microseconds. Run it in many
// fresh processes and take the median: scripts/time-first-encode.sh.
#include <chrono>
#include <cstdio>

#include "MessageClasses.h"
#include "TableEncoder.h"

int main() {
    const std::vector<uint8_t> message =
        dmxbench::makeMessage(dmxbench::MessageClass::Capitals, dmxbench::messageClasses[0].standardLength);
    const auto start = std::chrono::steady_clock::now();
    dmxbench::TableEncoder encoder(false);
    const int32_t status = encoder.encodeAndFree(message);
    const auto end = std::chrono::steady_clock::now();
    if (status != PMP_OK) {
        std::fprintf(stderr, "first encode: result %d\n", static_cast<int>(status));
        return 1;
    }
    std::printf("%.1f\n", std::chrono::duration<double, std::micro>(end - start).count());
    return 0;
}
