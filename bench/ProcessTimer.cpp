// Starts one or more programs RUNS times each and prints, for each in the order given, the median
// and the lowest wall time and processor time (user + system, from wait4) of one run, in
// milliseconds:
//   dmx_process_timer RUNS COMMAND [--then COMMAND]...
//   COMMAND: [--fresh FILE] PROGRAM [ARGUMENT]...
// Several commands are interleaved run by run (the first of a round goes round too), so that all
// meet the same load. --fresh removes FILE before each run of its command, outside the timed span:
// the program then creates its output instead of writing over it, with no shell or rm in the figure.
// The programs' standard output and error go to /dev/null. The processor time is the steadier
// figure on a shared machine: other work stretches the wall time, far less the time spent in the
// program itself.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace {

struct Command {
    const char* fresh = nullptr;   // removed before each run
    std::vector<char*> arguments;  // PROGRAM [ARGUMENT]..., then a null pointer
    std::vector<double> wall;
    std::vector<double> processor;
};

double milliseconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3;
}

double nowMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The commands of argv[first...], split at each --then; empty when one has no program.
std::vector<Command> parseCommands(int argc, char** argv, int first) {
    std::vector<Command> commands(1);
    for (int index = first; index < argc; ++index) {
        Command& current = commands.back();
        if (std::strcmp(argv[index], "--then") == 0) {
            commands.emplace_back();
        } else if (current.arguments.empty() && std::strcmp(argv[index], "--fresh") == 0 &&
                   index + 1 < argc) {
            current.fresh = argv[++index];
        } else {
            current.arguments.push_back(argv[index]);
        }
    }
    for (Command& command : commands) {
        if (command.arguments.empty()) {
            return {};
        }
        command.arguments.push_back(nullptr);
    }
    return commands;
}

// Runs the command once and records its times; false (with a message) when it did not succeed.
bool runOnce(Command& command, const posix_spawn_file_actions_t& actions) {
    if (command.fresh != nullptr && unlink(command.fresh) != 0 && errno != ENOENT) {
        std::perror(command.fresh);
        return false;
    }
    const double start = nowMilliseconds();
    pid_t child = 0;
    if (posix_spawn(&child, command.arguments[0], &actions, nullptr, command.arguments.data(), environ) !=
        0) {
        std::perror(command.arguments[0]);
        return false;
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s did not succeed\n", command.arguments[0]);
        return false;
    }
    command.wall.push_back(nowMilliseconds() - start);
    command.processor.push_back(milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const long runs = argc >= 3 ? std::strtol(argv[1], nullptr, 10) : 0;
    std::vector<Command> commands = runs > 0 ? parseCommands(argc, argv, 2) : std::vector<Command>{};
    if (commands.empty()) {
        std::fprintf(stderr, "usage: %s RUNS [--fresh FILE] PROGRAM [ARGUMENT]... [--then COMMAND]...\n",
                     argv[0]);
        return 2;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    for (long run = 0; run < runs; ++run) {
        for (std::size_t turn = 0; turn < commands.size(); ++turn) {
            if (!runOnce(commands[(static_cast<std::size_t>(run) + turn) % commands.size()], actions)) {
                return 1;
            }
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    for (const Command& command : commands) {
        std::printf("wall median %.3f ms (lowest %.3f), processor median %.3f ms (lowest %.3f)\n",
                    median(command.wall), *std::min_element(command.wall.begin(), command.wall.end()),
                    median(command.processor),
                    *std::min_element(command.processor.begin(), command.processor.end()));
    }
    return 0;
}
