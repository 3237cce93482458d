// Starts a program RUNS times, one after the other, and prints the median and the lowest wall time
// and processor time (user + system, from wait4) of one run, in milliseconds:
//   dmx_process_timer RUNS PROGRAM [ARGUMENT]...
// The program's standard output and error go to /dev/null. The processor time is the steadier
// figure on a shared machine: other work stretches the wall time, far less the time spent in the
// program itself.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

extern char** environ;

namespace {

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

}  // namespace

int main(int argc, char** argv) {
    const long runs = argc >= 3 ? std::strtol(argv[1], nullptr, 10) : 0;
    if (runs <= 0) {
        std::fprintf(stderr, "usage: %s RUNS PROGRAM [ARGUMENT]...\n", argv[0]);
        return 2;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<double> wall;
    std::vector<double> processor;
    for (long run = 0; run < runs; ++run) {
        const double start = nowMilliseconds();
        pid_t child = 0;
        if (posix_spawn(&child, argv[2], &actions, nullptr, argv + 2, environ) != 0) {
            std::perror(argv[2]);
            return 1;
        }
        int status = 0;
        rusage usage{};
        if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "%s did not succeed\n", argv[2]);
            return 1;
        }
        wall.push_back(nowMilliseconds() - start);
        processor.push_back(milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime));
    }
    posix_spawn_file_actions_destroy(&actions);
    std::printf("wall median %.3f ms (lowest %.3f), processor median %.3f ms (lowest %.3f)\n", median(wall),
                *std::min_element(wall.begin(), wall.end()), median(processor),
                *std::min_element(processor.begin(), processor.end()));
    return 0;
}
