#include "PmphostProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace clitest {
namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::vector<std::string> childEnvironment(const ProcessOptions& options) {
    std::vector<std::pair<std::string, std::optional<std::string>>> changes = {
        {"PMPHOST_PLUGIN", std::nullopt}};
    changes.insert(changes.end(), options.environment.begin(), options.environment.end());
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        variables.emplace_back(*entry);
    }
    for (const auto& change : changes) {
        const std::string prefix = change.first + "=";
        std::erase_if(variables, [&](const std::string& variable) { return variable.rfind(prefix, 0) == 0; });
        if (change.second) {
            variables.push_back(prefix + *change.second);
        }
    }
    return variables;
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> result;
    for (std::string& text : texts) {
        result.push_back(text.data());
    }
    result.push_back(nullptr);
    return result;
}

}  // namespace

PmphostProcess::PmphostProcess(const std::vector<std::string>& arguments, const ProcessOptions& options) {
    char pattern[] = "/tmp/pmphost-run-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    scratch = pattern;
    const std::string inPath = (scratch / "in").string();
    const std::string outPath = (scratch / "out").string();
    const std::string errPath = (scratch / "err").string();
    std::ofstream(inPath, std::ios::binary) << options.standardInput;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
    int brokenPipe[2] = {-1, -1};
    if (options.standardOutputBrokenPipe && pipe2(brokenPipe, O_CLOEXEC) == 0) {
        close(brokenPipe[0]);
        posix_spawn_file_actions_adddup2(&actions, brokenPipe[1], 1);
        posix_spawn_file_actions_addclose(&actions, brokenPipe[1]);
    } else if (options.standardOutputPath) {
        posix_spawn_file_actions_addopen(&actions, 1, options.standardOutputPath->c_str(), O_WRONLY, 0);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    if (options.standardErrorPath) {
        posix_spawn_file_actions_addopen(&actions, 2, options.standardErrorPath->c_str(), O_WRONLY, 0);
    } else {
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }

    if (options.workingDirectory) {
        posix_spawn_file_actions_addchdir_np(&actions, options.workingDirectory->c_str());
    }
    // A test run in the background of a shell inherits ignored SIGINT, one run by some runners
    // ignored SIGPIPE; the program must not.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    // A spawned program inherits the signals ignored here: this process ignores them while it
    // starts one that must begin with them ignored.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous[2]{};
    if (options.interruptionsIgnored) {
        sigaction(SIGINT, &ignore, &previous[0]);
        sigaction(SIGTERM, &ignore, &previous[1]);
    } else {
        sigaddset(&defaults, SIGINT);
        sigaddset(&defaults, SIGTERM);
    }
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    const std::string program = options.program.value_or(PMPHOST_PATH);
    std::vector<std::string> argumentTexts = {program};
    argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environmentTexts = childEnvironment(options);
    std::vector<char*> argv = pointers(argumentTexts);
    std::vector<char*> envp = pointers(environmentTexts);

    const int spawned = posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), envp.data());
    if (options.interruptionsIgnored) {
        sigaction(SIGINT, &previous[0], nullptr);
        sigaction(SIGTERM, &previous[1], nullptr);
    }
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (brokenPipe[1] >= 0) {
        close(brokenPipe[1]);
    }
    if (spawned != 0) {
        child = 0;
        startError = "cannot start " + program + ": " + std::strerror(spawned);
    }
}

PmphostProcess::~PmphostProcess() {
    if (child != 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
}

ProcessResult PmphostProcess::finish(std::chrono::seconds limit) {
    ProcessResult result;
    if (child == 0) {
        result.err = startError;
        return result;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    rusage usage{};
    for (;;) {
        const pid_t ended = wait4(child, &status, WNOHANG, &usage);
        if (ended == child || (ended < 0 && errno != EINTR)) {
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    child = 0;
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    result.peakResidentKilobytes = usage.ru_maxrss;
    result.out = readFile(scratch / "out");
    result.err = readFile(scratch / "err");
    return result;
}

ProcessResult runPmphost(const std::vector<std::string>& arguments, const ProcessOptions& options) {
    return PmphostProcess(arguments, options).finish();
}

}  // namespace clitest
