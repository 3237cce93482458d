// Makes the Nth heap allocation inside the plug-in fail, for every N that a fixed sequence of host
// calls reaches, each in a fresh child process so that the one-time fills of the first encode are
// swept too. Every failure must come back as its result code with the output untouched, leave no
// memory behind, and the same call must succeed once allocations succeed again.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "LoadedPlugin.h"
#include "ParamRecords.h"
#include "ReplacedGlobalAllocator.h"
#include "corvane_pmp.h"

namespace {

// The allocator of this executable, which the loaded plug-in binds to (the executable exports its
// operator new and delete). Only allocations made while armed are counted, failed and tracked.
struct AllocatorState {
    bool armed = false;
    uint64_t count = 0;   // armed allocations attempted
    uint64_t failAt = 0;  // 1-based; 0 never fails
    int64_t live = 0;     // armed allocations not yet released
    static constexpr size_t slots = size_t{1} << 16;
    void* tracked[slots] = {};
};

AllocatorState state;

size_t slotOf(const void* pointer) {
    return (reinterpret_cast<uintptr_t>(pointer) >> 4) & (AllocatorState::slots - 1);
}

void track(void* pointer) {
    for (size_t slot = slotOf(pointer);; slot = (slot + 1) & (AllocatorState::slots - 1)) {
        if (state.tracked[slot] == nullptr) {
            state.tracked[slot] = pointer;
            ++state.live;
            return;
        }
    }
}

// Linear probing with deletion by backward shift, so that lookups never stop at a hole.
void untrack(void* pointer) {
    size_t slot = slotOf(pointer);
    while (state.tracked[slot] != pointer) {
        if (state.tracked[slot] == nullptr) {
            return;  // allocated while not armed
        }
        slot = (slot + 1) & (AllocatorState::slots - 1);
    }
    --state.live;
    state.tracked[slot] = nullptr;
    for (size_t next = (slot + 1) & (AllocatorState::slots - 1); state.tracked[next] != nullptr;
         next = (next + 1) & (AllocatorState::slots - 1)) {
        void* moved = state.tracked[next];
        const size_t home = slotOf(moved);
        const bool stays = slot <= next ? (slot < home && home <= next) : (slot < home || home <= next);
        if (!stays) {
            state.tracked[slot] = moved;
            state.tracked[next] = nullptr;
            slot = next;
        }
    }
}

}  // namespace

void* replacedAllocate(size_t size) {
    if (state.armed && ++state.count == state.failAt) {
        return nullptr;
    }
    void* pointer = std::malloc(size == 0 ? 1 : size);
    if (pointer != nullptr && state.armed) {
        track(pointer);
    }
    return pointer;
}

void replacedRelease(void* pointer) {
    untrack(pointer);
    std::free(pointer);
}

namespace {

using dmxtest::ParamRecords;

struct Request {
    const char* label;
    ParamRecords params;
    std::string message;
    int32_t expected;  // the result once allocations succeed
};

std::string repeated(std::string_view unit, size_t length) {
    std::string text;
    while (text.size() < length) {
        text += unit;
    }
    text.resize(length);
    return text;
}

std::string randomBytes(size_t length) {
    std::string bytes(length, '\0');
    uint32_t seed = 12345;
    for (char& byte : bytes) {
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<char>(seed >> 24);
    }
    return bytes;
}

std::vector<Request> requestSet() {
    const ParamRecords set1 = dmxtest::standardSet(300.0).addDouble("moduleWidth", 4.0 / 300);
    ParamRecords gs1 = set1;
    gs1.addInt("gs1", 1);
    ParamRecords badResolution;
    badResolution.addBytes("Resolution", "300").addDouble("Width", 0.0).addDouble("Height", 0.0);
    return {
        {"capitals", set1, "HELLO WORLD 2026", PMP_OK},
        {"mixed text", set1, repeated("Mixed text, 42 digits & more. ", 100), PMP_OK},
        {"random bytes", set1, randomBytes(500), PMP_OK},
        {"digits", set1, repeated("0123456789", 1500), PMP_OK},
        {"gs1", gs1, "(01)09501101530003(17)251231(10)AB1", PMP_OK},
        {"bad gs1", gs1, "(01)0950110153000", PMP_BAD_DATA},
        {"paper metadata", dmxtest::paperMetaDataSet(300.0, 3), "Paper 123", PMP_OK},
        {"too big", set1, repeated("0123456789", 3200), PMP_MESSAGE_TOO_BIG},
        {"bad parameter", badResolution, "ABC", PMP_BAD_ARGUMENT},
    };
}

// What one child saw: the first fault found, if any, and the allocator's figures.
struct Outcome {
    char fault[200] = {};
    uint64_t allocations = 0;
    int64_t live = 0;
    uint64_t imageHash = 0;  // of every successful image, in order
};

uint64_t hashOf(const ImageResultRecord& image) {
    uint64_t hash = 1469598103934665603u;
    const auto mix = [&hash](uint64_t value) { hash = (hash ^ value) * 1099511628211u; };
    mix(static_cast<uint32_t>(image.width));
    mix(static_cast<uint32_t>(image.height));
    for (uint32_t i = 0; i < image.byteCount; ++i) {
        mix(image.pixels[i]);
    }
    return hash;
}

class Sequence {
  public:
    explicit Sequence(Outcome& outcome) : outcome(outcome) {}

    // Runs the fixed calls; returns false at the first fault, described in the outcome.
    bool run() {
        const PMPFunctionTable& table = dmxtest::LoadedPlugin::instance().table();
        if (!step("PMPCreateWorld", PMP_CANNOT_CREATE, [&] { return table.PMPCreateWorld(nullptr); })) {
            return false;
        }
        PMPObject* encoder = nullptr;
        PMPHostWrapper* wrapper = nullptr;
        if (!step("PMPCreateObject", PMP_CANNOT_CREATE,
                  [&] { return table.PMPCreateObject(nullptr, PMP_TYPE_ENCODER, &encoder, &wrapper); })) {
            return false;
        }
        for (const Request& request : requestSet()) {
            if (!encode(table, encoder, request)) {
                return false;
            }
        }
        armed([&] { table.PMPDestroyObject(encoder, wrapper); });
        armed([&] { table.PMPDestroyWorld(); });
        return true;
    }

  private:
    template <typename Call>
    static auto armed(Call call) -> decltype(call()) {
        state.armed = true;
        struct Disarm {
            ~Disarm() { state.armed = false; }
        } disarm;
        return call();
    }

    bool fail(const std::string& text) {
        std::snprintf(outcome.fault, sizeof outcome.fault, "%s", text.c_str());
        return false;
    }

    // A call that may only fail through the injected allocation failure, with failureCode.
    template <typename Call>
    bool step(const char* name, int32_t failureCode, Call call) {
        const uint64_t before = state.count;
        int32_t result = armed(call);
        if (result != PMP_OK) {
            if (result != failureCode || !injectedSince(before)) {
                return fail(std::string(name) + " returned " + std::to_string(result));
            }
            result = armed(call);
            if (result != PMP_OK) {
                return fail(std::string(name) + " failed again: " + std::to_string(result));
            }
        }
        return true;
    }

    bool encode(const PMPFunctionTable& table, PMPObject* encoder, const Request& request) {
        const MessageRecord message = {reinterpret_cast<const uint8_t*>(request.message.data()),
                                       static_cast<uint32_t>(request.message.size())};
        ImageResultRecord image;
        std::memset(&image, 0xA5, sizeof image);
        const ImageResultRecord untouched = image;
        const auto call = [&] {
            return table.PMPEncode(encoder, request.params.data(), request.params.count(), &message, &image);
        };
        const uint64_t before = state.count;
        int32_t result = armed(call);
        if (result != request.expected) {
            if (result != PMP_INTERNAL_ERROR || !injectedSince(before)) {
                return fail(std::string(request.label) + ": result " + std::to_string(result));
            }
            if (std::memcmp(&image, &untouched, sizeof image) != 0) {
                return fail(std::string(request.label) + ": the failed encode wrote the result record");
            }
            result = armed(call);
            if (result != request.expected) {
                return fail(std::string(request.label) + ": the retry gave " + std::to_string(result));
            }
        }
        if (result == PMP_OK) {
            outcome.imageHash = outcome.imageHash * 31 + hashOf(image);
            armed([&] { return table.PMPFreeResult(encoder, &image); });
        } else if (std::memcmp(&image, &untouched, sizeof image) != 0) {
            return fail(std::string(request.label) + ": the refused encode wrote the result record");
        }
        return true;
    }

    static bool injectedSince(uint64_t before) {
        return state.failAt > before && state.failAt <= state.count;
    }

    Outcome& outcome;
};

// Runs the sequence in a child process with the given allocation failing (0: none).
Outcome runInChild(uint64_t failAt) {
    int channel[2];
    if (pipe(channel) != 0) {
        ADD_FAILURE() << "pipe failed";
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        state.failAt = failAt;
        Outcome outcome;
        Sequence(outcome).run();
        outcome.allocations = state.count;
        outcome.live = state.live;
        const ssize_t written = write(channel[1], &outcome, sizeof outcome);
        _exit(written == static_cast<ssize_t>(sizeof outcome) ? 0 : 1);
    }
    close(channel[1]);
    Outcome outcome;
    const ssize_t read = ::read(channel[0], &outcome, sizeof outcome);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (read != static_cast<ssize_t>(sizeof outcome) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::snprintf(outcome.fault, sizeof outcome.fault, "the child process died (status %d)", status);
    }
    return outcome;
}

TEST(AllocationFailure, EveryAllocationOfEveryCallFailsCleanly) {
    const Outcome baseline = runInChild(0);
    ASSERT_STREQ(baseline.fault, "");
    ASSERT_GT(baseline.allocations, 0u) << "the plug-in's allocations are not seen by this executable";

    for (uint64_t failAt = 1; failAt <= baseline.allocations; ++failAt) {
        const Outcome outcome = runInChild(failAt);
        ASSERT_STREQ(outcome.fault, "") << "allocation " << failAt;
        // Every injected failure is retried, so each child ends in the state of the baseline.
        EXPECT_EQ(outcome.live, baseline.live) << "allocation " << failAt << " leaks";
        EXPECT_EQ(outcome.imageHash, baseline.imageHash) << "allocation " << failAt;
    }
    std::printf("%llu allocation points swept\n", static_cast<unsigned long long>(baseline.allocations));
}

}  // namespace
