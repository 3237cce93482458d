// Encodes on many threads at once, each thread with its own encoder object, starting together with
// the first encode of the process so that the one-time filling of the parameter registries is
// raced as well. Every result must equal that of the same request encoded on one thread. This is
// its own executable: no other test may encode first. CI runs it under ThreadSanitizer.
#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <vector>

#include "LoadedPlugin.h"
#include "RequestMix.h"
#include "SymbolImageCheck.h"

namespace {

using dmxtest::EncodeOutcome;
using dmxtest::HostRequest;

constexpr int threadCount = 32;
constexpr int encodesPerThread = 400;

std::string imageFault(const EncodeOutcome& outcome) {
    ImageResultRecord record{const_cast<uint8_t*>(outcome.pixels.data()),
                             static_cast<uint32_t>(outcome.pixels.size()),
                             outcome.width,
                             outcome.height,
                             1,
                             0};
    return dmxtest::symbolImageFault(record);
}

TEST(ConcurrentEncode, ThreadsRacingFromTheFirstEncodeGetTheResultsOfOneThread) {
    const PMPFunctionTable& table = dmxtest::LoadedPlugin::instance().table();
    std::vector<std::vector<HostRequest>> requests(threadCount);
    for (int t = 0; t < threadCount; ++t) {
        for (int i = 0; i < encodesPerThread; ++i) {
            requests[t].push_back(dmxtest::mixedRequest(static_cast<uint64_t>(t * encodesPerThread + i)));
        }
    }

    std::vector<std::vector<EncodeOutcome>> raced(threadCount);
    std::latch start(threadCount);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            dmxtest::EncoderObject encoder;
            start.arrive_and_wait();
            for (const HostRequest& request : requests[t]) {
                raced[t].push_back(dmxtest::encodeThrough(table, encoder.get(), request));
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }

    dmxtest::EncoderObject single;
    int symbols = 0;
    for (int t = 0; t < threadCount; ++t) {
        ASSERT_EQ(raced[t].size(), requests[t].size());
        for (int i = 0; i < encodesPerThread; ++i) {
            const EncodeOutcome alone = dmxtest::encodeThrough(table, single.get(), requests[t][i]);
            ASSERT_EQ(raced[t][i], alone) << "thread " << t << ", request " << i << ": result codes "
                                          << raced[t][i].code << " and " << alone.code;
            if (alone.code == PMP_OK) {
                ASSERT_EQ(imageFault(alone), "") << "thread " << t << ", request " << i;
                ++symbols;
            }
        }
    }
    // The comparison means something only when the mix made symbols, not just failures.
    EXPECT_GT(symbols, threadCount * encodesPerThread / 2);
    std::printf("%d threads x %d encodes, %d symbols, all equal to one thread's\n", threadCount,
                encodesPerThread, symbols);
}

}  // namespace
