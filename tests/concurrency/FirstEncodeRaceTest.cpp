// The first encodes of a process racing on many threads. This executable has no other tests that encode, so
// the parameter registries are still empty when the threads start.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <latch>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "LoadedPlugin.h"
#include "ParamRecords.h"
#include "RequestMix.h"
#include "params/DefaultEncoderGenParams.h"
#include "params/GenParamList.h"

namespace {

using dmxtest::EncodeOutcome;
using dmxtest::HostRequest;
using dmxtest::ParamRecords;

constexpr int threadCount = 16;

HostRequest request(ParamRecords params, std::string_view message) {
    HostRequest made;
    made.params = std::move(params);
    made.message.assign(message.begin(), message.end());
    return made;
}

// One request of each parameter set, GS1 and automatic mode, and failures; every thread starts with another
// one, so each is among the very first encodes.
std::vector<HostRequest> requests() {
    const ParamRecords standard = dmxtest::standardSet(300.0);
    const ParamRecords paperMetaData = dmxtest::paperMetaDataSet(600.0, 3);
    ParamRecords codewordCounts = dmxtest::codewordCountSet(0.5, 0.5);
    codewordCounts.addDouble("XSymWidth", 0.01);
    ParamRecords gs1 = standard;
    gs1.addInt("gs1", 1);
    ParamRecords badResolution;
    badResolution.addDouble("Resolution", 0.5);

    std::vector<HostRequest> all;
    all.push_back(request(paperMetaData, "First call: paper metadata"));
    all.push_back(request(standard, "Hello, world 0123456789"));
    all.push_back(request(codewordCounts, "CODEWORD COUNTS 12345"));
    all.push_back(request(gs1, "(01)09501101530003(17)250101(10)ABC123"));
    all.push_back(request(standard, std::string(300, '\xE9')));
    all.push_back(request(gs1, "123"));
    all.push_back(request(badResolution, "x"));
    all.push_back(request(ParamRecords(), "no parameters"));
    return all;
}

TEST(FirstEncodeRace, ThreadsWithTheirOwnObjectsAgreeWithOneThread) {
    const PMPFunctionTable& table = dmxtest::LoadedPlugin::instance().table();
    const std::vector<HostRequest> all = requests();
    const size_t count = all.size();
    std::vector<std::vector<EncodeOutcome>> raced(threadCount);
    std::latch start(threadCount);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            const dmxtest::EncoderObject encoder;
            start.arrive_and_wait();
            for (size_t i = 0; i < count; ++i) {
                raced[t].push_back(dmxtest::encodeThrough(table, encoder.get(), all[(t + i) % count]));
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }

    const dmxtest::EncoderObject single;
    std::vector<EncodeOutcome> expected;
    for (const HostRequest& one : all) {
        expected.push_back(dmxtest::encodeThrough(table, single.get(), one));
    }
    for (size_t t = 0; t < threadCount; ++t) {
        for (size_t i = 0; i < count; ++i) {
            EXPECT_TRUE(raced[t][i] == expected[(t + i) % count])
                << "thread " << t << ", request " << (t + i) % count;
        }
    }
    // Successes and each kind of failure are among them, so the comparison is not of failures only.
    EXPECT_EQ(expected[0].code, PMP_OK);
    EXPECT_EQ(expected[3].code, PMP_OK);
    EXPECT_EQ(expected[5].code, PMP_BAD_DATA);
    EXPECT_EQ(expected[6].code, PMP_BAD_RESOLUTION);
    EXPECT_EQ(expected[7].code, PMP_BAD_ARGUMENT);
}

// Records the order of the fill and fails the very first fill part-way, as memory exhaustion would. These are
// the registries of this executable's own copy of the library, untouched by the plug-in loaded in the other
// test.
class RecordingParams : public dmx::DefaultEncoderGenParams {
  public:
    using DefaultEncoderGenParams::DefaultEncoderGenParams;

    static inline std::mutex logMutex;
    static inline std::string log;

  protected:
    void registerPaperMetaDataParams() override {
        note('P');
        DefaultEncoderGenParams::registerPaperMetaDataParams();
    }
    void registerStandardParams() override {
        note('S');
        DefaultEncoderGenParams::registerStandardParams();
    }
    void registerCodewordCountParams() override {
        if (note('C') == 1) {
            throw std::bad_alloc();
        }
        DefaultEncoderGenParams::registerCodewordCountParams();
    }

  private:
    // How many times call has been noted, this one included.
    static size_t note(char call) {
        const std::lock_guard<std::mutex> lock(logMutex);
        log += call;
        return static_cast<size_t>(std::count(log.begin(), log.end(), call));
    }
};

TEST(FirstEncodeRace, RacingFirstFillRunsOnceInOrderAndRetriesAfterAFailure) {
    const dmx::GenParamList empty;
    std::latch start(threadCount);
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&] {
            RecordingParams params(empty);
            start.arrive_and_wait();
            try {
                params.init();
                EXPECT_EQ(params.getDouble(dmx::GenParamId::XSymWidth), 0.01333333);
            } catch (const std::bad_alloc&) {
                failures.fetch_add(1);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures.load(), 1);
    EXPECT_EQ(RecordingParams::log, "PSCPSC");
    for (dmx::GenParamSet set :
         {dmx::GenParamSet::PaperMetaData, dmx::GenParamSet::Standard, dmx::GenParamSet::CodewordCounts}) {
        EXPECT_EQ(dmx::EncoderGenParams::registryFor(set).size(), 13u);
    }
}

}  // namespace
