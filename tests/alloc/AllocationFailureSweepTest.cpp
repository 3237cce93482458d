// Makes allocations inside the plug-in's calls fail, for every allocation that a fixed sequence of
// host calls reaches: each one alone, and each one with every later one of the same call; on a
// process's first thread, and on a second thread after the first has run the whole sequence.
// FailingAllocator.h says which functions fail. Each case runs in a child process of its own,
// since a failure may end a process, and so the one-time fills of the first encode are swept
// too. Every failure must come back as its result code with the output untouched and leave no
// memory behind, and the same call must succeed once allocations succeed again.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "FailingAllocator.h"
#include "LoadedPlugin.h"
#include "ParamRecords.h"
#include "corvane_pmp.h"

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

using dmxtest::allocationFigures;
using dmxtest::Failing;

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
    uint64_t byFunction[dmxtest::allocationFunctionCount] = {};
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
        allocationFigures().armed = true;
        struct Disarm {
            ~Disarm() { allocationFigures().armed = false; }
        } disarm;
        return call();
    }

    bool fail(const std::string& text) {
        std::snprintf(outcome.fault, sizeof outcome.fault, "%s", text.c_str());
        return false;
    }

    // Runs an armed call; when it returned failureCode after an injected failure, allocations
    // succeed from then on and the call runs again. Returns the last result.
    template <typename Call>
    int32_t withRetry(int32_t expected, int32_t failureCode, Call call, bool& retried) {
        const uint64_t injectedBefore = allocationFigures().injected;
        const int32_t result = armed(call);
        retried =
            result != expected && result == failureCode && allocationFigures().injected > injectedBefore;
        if (!retried) {
            return result;
        }
        allocationFigures().failAt = 0;
        return armed(call);
    }

    // A call that may only fail through an injected allocation failure, with failureCode.
    template <typename Call>
    bool step(const char* name, int32_t failureCode, Call call) {
        bool retried = false;
        const int32_t result = withRetry(PMP_OK, failureCode, call, retried);
        if (result != PMP_OK) {
            return fail(std::string(name) + (retried ? " failed again: " : " returned ") +
                        std::to_string(result));
        }
        return true;
    }

    bool encode(const PMPFunctionTable& table, PMPObject* encoder, const Request& request) {
        const MessageRecord message = {reinterpret_cast<const uint8_t*>(request.message.data()),
                                       static_cast<uint32_t>(request.message.size())};
        ImageResultRecord image;
        std::memset(&image, 0xA5, sizeof image);
        const ImageResultRecord untouched = image;
        bool wroteOnFailure = false;
        const auto call = [&] {
            const int32_t result =
                table.PMPEncode(encoder, request.params.data(), request.params.count(), &message, &image);
            wroteOnFailure |= result != PMP_OK && std::memcmp(&image, &untouched, sizeof image) != 0;
            return result;
        };
        bool retried = false;
        const int32_t result = withRetry(request.expected, PMP_INTERNAL_ERROR, call, retried);
        if (wroteOnFailure) {
            return fail(std::string(request.label) + ": a failed or refused encode wrote the result record");
        }
        if (result != request.expected) {
            return fail(std::string(request.label) + (retried ? ": the retry gave " : ": result ") +
                        std::to_string(result));
        }
        if (result == PMP_OK) {
            outcome.imageHash = outcome.imageHash * 31 + hashOf(image);
            armed([&] { return table.PMPFreeResult(encoder, &image); });
        }
        return true;
    }

    Outcome& outcome;
};

// One sweep: which allocation fails and how, and on which thread of the child the sequence runs.
struct Case {
    uint64_t failAt;  // 0: none
    Failing failing;
    bool onSecondThread;  // after the first thread has run the sequence with nothing failing
};

// The child's part: loads the plug-in, runs the case and returns what it saw.
Outcome runCase(const Case& sweepCase) {
    dmxtest::LoadedPlugin::instance();
#if defined(_WIN32)
    dmxtest::failPluginAllocations(GetModuleHandleA(DMX_PLUGIN_PATH));
#endif
    Outcome outcome;
    if (sweepCase.onSecondThread) {
        Outcome first;
        if (!Sequence(first).run()) {
            std::snprintf(outcome.fault, sizeof outcome.fault, "first thread: %.180s", first.fault);
            return outcome;
        }
        dmxtest::resetAllocationFigures();
    }
    allocationFigures().failAt = sweepCase.failAt;
    allocationFigures().failing = sweepCase.failing;
    if (sweepCase.onSecondThread) {
        std::thread([&] { Sequence(outcome).run(); }).join();
    } else {
        Sequence(outcome).run();
    }
    outcome.allocations = allocationFigures().count;
    std::memcpy(outcome.byFunction, allocationFigures().byFunction, sizeof outcome.byFunction);
    outcome.live = allocationFigures().live;
    return outcome;
}

#if defined(_WIN32)
// The child is this executable again, started with the case on its command line
// (runChildIfAsked), writing its outcome to a file.
std::string thisExecutable() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    return std::string(path, length);
}

Outcome runInChild(const Case& sweepCase) {
    Outcome outcome;
    char folder[MAX_PATH];
    char file[MAX_PATH];
    if (GetTempPathA(sizeof folder, folder) == 0 || GetTempFileNameA(folder, "dmx", 0, file) == 0) {
        std::snprintf(outcome.fault, sizeof outcome.fault, "no temporary file");
        return outcome;
    }
    char command[3 * MAX_PATH];
    std::snprintf(command, sizeof command, "\"%s\" --sweep-child %llu %d %d \"%s\"", thisExecutable().c_str(),
                  static_cast<unsigned long long>(sweepCase.failAt), static_cast<int>(sweepCase.failing),
                  sweepCase.onSecondThread ? 1 : 0, file);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        std::snprintf(outcome.fault, sizeof outcome.fault, "the child process could not be started");
        DeleteFileA(file);
        return outcome;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::FILE* stream = std::fopen(file, "rb");
    const size_t read = stream != nullptr ? std::fread(&outcome, sizeof outcome, 1, stream) : 0;
    if (stream != nullptr) {
        std::fclose(stream);
    }
    DeleteFileA(file);
    if (read != 1 || status != 0) {
        std::snprintf(outcome.fault, sizeof outcome.fault, "the child process ended with status %lu",
                      static_cast<unsigned long>(status));
    }
    return outcome;
}
#else
Outcome runInChild(const Case& sweepCase) {
    int channel[2];
    if (pipe(channel) != 0) {
        ADD_FAILURE() << "pipe failed";
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const Outcome outcome = runCase(sweepCase);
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
        if (WIFSIGNALED(status)) {
            std::snprintf(outcome.fault, sizeof outcome.fault, "the child process died of signal %d",
                          WTERMSIG(status));
        } else {
            std::snprintf(outcome.fault, sizeof outcome.fault, "the child process ended with status %d",
                          WIFEXITED(status) ? WEXITSTATUS(status) : status);
        }
    }
    return outcome;
}
#endif

struct SweepMode {
    const char* name;
    Failing failing;
    bool onSecondThread;
};

void PrintTo(const SweepMode& mode, std::ostream* stream) {
    *stream << mode.name;
}

class AllocationFailure : public testing::TestWithParam<SweepMode> {};

TEST_P(AllocationFailure, EveryAllocationOfEveryCallFailsCleanly) {
    const SweepMode mode = GetParam();
    const Outcome baseline = runInChild({0, mode.failing, mode.onSecondThread});
    ASSERT_STREQ(baseline.fault, "");
    ASSERT_GT(baseline.allocations, 0u) << "the plug-in's allocations are not seen by this executable";

    unsigned long long points[3] = {};  // by the outcome: clean, faulty, child died
    for (uint64_t failAt = 1; failAt <= baseline.allocations; ++failAt) {
        const Outcome outcome = runInChild({failAt, mode.failing, mode.onSecondThread});
        EXPECT_STREQ(outcome.fault, "") << "allocation " << failAt;
        // Every injected failure is retried, so each child ends in the state of the baseline.
        EXPECT_EQ(outcome.live, baseline.live) << "allocation " << failAt << " leaks";
        EXPECT_EQ(outcome.imageHash, baseline.imageHash) << "allocation " << failAt;
        ++points[outcome.fault[0] == '\0' ? 0 : std::strncmp(outcome.fault, "the child", 9) == 0 ? 2 : 1];
    }
    std::printf("%s: %llu allocation points (", mode.name,
                static_cast<unsigned long long>(baseline.allocations));
    for (int function = 0; function < dmxtest::allocationFunctionCount; ++function) {
        std::printf("%s%s %llu", function == 0 ? "" : ", ", dmxtest::allocationFunctionNames[function],
                    static_cast<unsigned long long>(baseline.byFunction[function]));
    }
    std::printf("): %llu clean, %llu faulty, %llu ended the process\n", points[0], points[1], points[2]);
}

const SweepMode sweepModes[] = {
    {"EachOnce", Failing::one, false},
    {"FromThereOn", Failing::fromThereOn, false},
    {"SecondThreadEachOnce", Failing::one, true},
    {"SecondThreadFromThereOn", Failing::fromThereOn, true},
};

INSTANTIATE_TEST_SUITE_P(Modes, AllocationFailure, testing::ValuesIn(sweepModes),
                         [](const testing::TestParamInfo<SweepMode>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

#if defined(_WIN32)
// A child started by runInChild runs its case instead of the tests.
int main(int argc, char** argv) {
    if (argc == 6 && std::strcmp(argv[1], "--sweep-child") == 0) {
        const Case sweepCase = {std::strtoull(argv[2], nullptr, 10), static_cast<Failing>(std::atoi(argv[3])),
                                std::atoi(argv[4]) != 0};
        const Outcome outcome = runCase(sweepCase);
        std::FILE* stream = std::fopen(argv[5], "wb");
        const bool written = stream != nullptr && std::fwrite(&outcome, sizeof outcome, 1, stream) == 1;
        return stream != nullptr && std::fclose(stream) == 0 && written ? 0 : 1;
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
#endif
