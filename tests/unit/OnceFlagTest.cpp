// The once-only fill of the parameter registries: one run under a race, and a retry after a throw.
#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <thread>
#include <vector>

#include "core/OnceFlag.h"

namespace {

// Checks that callOnce runs a fill exactly once when sixteen threads race for it, and that a fill
// which throws leaves the flag open for another try. The threads spin on go until all have been
// started, then call together, and each one checks the result of the fill right after callOnce
// returns.
TEST(OnceFlag, RacingCallersRunTheFillOnceAndAllSeeItDone) {
    dmx::OnceFlag flag;
    std::atomic<int> runs{0};
    std::atomic<int> finished{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < 16; ++i) {
        threads.emplace_back([&] {
            while (!go.load()) {
                std::this_thread::yield();
            }
            flag.callOnce([&] {
                // Giving up the time slice before any result is stored widens the window in which
                // a caller that returned too early would see finished still at 0.
                std::this_thread::yield();
                runs.fetch_add(1);
                finished.store(runs.load());
            });
            // Whoever returns sees the fill complete.
            EXPECT_EQ(finished.load(), 1);
        });
    }
    go.store(true);
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(runs.load(), 1);
}

TEST(OnceFlag, AFillThatThrowsIsTriedAgain) {
    dmx::OnceFlag flag;
    int attempts = 0;
    const auto failingOnce = [&] {
        if (++attempts == 1) {
            throw std::bad_alloc();
        }
    };
    EXPECT_THROW(flag.callOnce(failingOnce), std::bad_alloc);
    EXPECT_NO_THROW(flag.callOnce(failingOnce));
    EXPECT_NO_THROW(flag.callOnce(failingOnce));
    // The first call throws, the second succeeds, and the third must skip the fill; a count of 3
    // would mean that success was not remembered.
    EXPECT_EQ(attempts, 2);
}

}  // namespace
