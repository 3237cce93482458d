// A long run in one process: 200 000 encodes of mixed requests, successes and failures, through
// one encoder object. Each result must stay what the same request gave the first time, and the
// resident memory after the run may exceed that before it by a small fixed allowance only, so a
// leak on any path (a result, a failed request, a parameter copy) shows as growth.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

#include "LoadedPlugin.h"
#include "RequestMix.h"

namespace {

using dmxtest::EncodeOutcome;
using dmxtest::HostRequest;

constexpr int encodes = 200000;
constexpr int distinctRequests = 500;
constexpr long allowanceBytes = 4L << 20;

// Resident set size from /proc/self/statm (its second field, in pages).
long residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long sizePages = 0;
    long residentPages = 0;
    statm >> sizePages >> residentPages;
    return residentPages * sysconf(_SC_PAGESIZE);
}

TEST(Soak, MixedEncodesKeepTheirResultsAndTheResidentMemoryFlat) {
    const PMPFunctionTable& table = dmxtest::LoadedPlugin::instance().table();
    dmxtest::EncoderObject encoder;
    std::vector<HostRequest> requests;
    std::vector<EncodeOutcome> first;
    for (int i = 0; i < distinctRequests; ++i) {
        requests.push_back(dmxtest::mixedRequest(static_cast<uint64_t>(100000 + i)));
        first.push_back(dmxtest::encodeThrough(table, encoder.get(), requests.back()));
    }
    // Growth on the success path shows only if the mix makes symbols.
    const auto symbols =
        std::count_if(first.begin(), first.end(), [](const EncodeOutcome& o) { return o.code == PMP_OK; });
    ASSERT_GT(symbols, distinctRequests / 2);
    // A second pass settles the allocator before the measurement starts.
    for (const HostRequest& request : requests) {
        dmxtest::encodeThrough(table, encoder.get(), request);
    }

    const long before = residentBytes();
    ASSERT_GT(before, 0);
    for (int n = 0; n < encodes; ++n) {
        const size_t i = static_cast<size_t>(n % distinctRequests);
        const EncodeOutcome outcome = dmxtest::encodeThrough(table, encoder.get(), requests[i]);
        ASSERT_EQ(outcome, first[i]) << "encode " << n << " of request " << i;
    }
    const long after = residentBytes();

    std::printf("%d encodes: resident memory %ld KiB before, %ld KiB after (allowance %ld KiB)\n", encodes,
                before / 1024, after / 1024, allowanceBytes / 1024);
    EXPECT_LE(after, before + allowanceBytes);
}

}  // namespace
