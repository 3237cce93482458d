// Times the first encode of a process through the function table (world, object, the encode with
// its one-time fills, the release of the result) and prints it in microseconds, then the minor page
// faults the process took meanwhile (first touches of code, tables and heap). Run it in many fresh
// processes and take the medians: scripts/time-first-encode.sh.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>

#include "MessageClasses.h"
#include "TableEncoder.h"

namespace {

long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

}  // namespace

int main() {
    const std::vector<uint8_t> message =
        dmxbench::makeMessage(dmxbench::MessageClass::Capitals, dmxbench::messageClasses[0].standardLength);
    const long faultsBefore = minorFaults();
    const auto start = std::chrono::steady_clock::now();
    dmxbench::TableEncoder encoder(false);
    const int32_t status = encoder.encodeAndFree(message);
    const auto end = std::chrono::steady_clock::now();
    const long faults = minorFaults() - faultsBefore;
    if (status != PMP_OK) {
        std::fprintf(stderr, "first encode: result %d\n", static_cast<int>(status));
        return 1;
    }
    std::printf("%.1f %ld\n", std::chrono::duration<double, std::micro>(end - start).count(), faults);
    return 0;
}
