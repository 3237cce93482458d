#include "system/Interruption.h"

#include <atomic>
#include <csignal>
#include <string>
#include <utility>

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace pmphost {
namespace {

// Lock-free, so the handler may store to it.
std::atomic<int> caught{0};
static_assert(std::atomic<int>::is_always_lock_free);

void record(int signal) {
    int none = 0;
    caught.compare_exchange_strong(none, signal);
}

#if defined(_WIN32)

BOOL WINAPI onConsoleEvent(DWORD event) {
    // Runs on a thread of its own that the system starts; returning TRUE keeps the process alive.
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
            record(SIGINT);
            return TRUE;
        case CTRL_CLOSE_EVENT:
            record(SIGTERM);
            return TRUE;
        default:
            return FALSE;
    }
}

#else

int wakePipe[2] = {-1, -1};
struct sigaction previousInterrupt {};
struct sigaction previousTerminate {};

// Both ends close on exec and never block. Linux makes such a pipe in one call (six system calls
// fewer in a one-image encode); elsewhere the flags are set one by one.
bool openWakePipe() {
#if defined(__linux__)
    return pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) == 0;
#else
    if (pipe(wakePipe) != 0) {
        return false;
    }
    for (const int end : wakePipe) {
        fcntl(end, F_SETFD, FD_CLOEXEC);
        fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
    }
    return true;
#endif
}

void onSignal(int signal) {
    const int savedErrno = errno;
    record(signal);
    if (wakePipe[1] >= 0) {
        // One byte is enough: the pipe stays readable, and a full pipe is readable as well.
        const char wake = 1;
        [[maybe_unused]] const ssize_t ignored = write(wakePipe[1], &wake, 1);
    }
    errno = savedErrno;
}

#endif

}  // namespace

#if defined(_WIN32)

InterruptionWatch::InterruptionWatch(Wake) {
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

InterruptionWatch::~InterruptionWatch() {
    SetConsoleCtrlHandler(onConsoleEvent, FALSE);
}

int InterruptionWatch::wakeDescriptor() {
    return -1;
}

#else

InterruptionWatch::InterruptionWatch(Wake wake) {
    if (wake == Wake::reader && !openWakePipe()) {
        wakePipe[0] = wakePipe[1] = -1;
    }
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls resume, so no write of an image fails with EINTR; poll is never
    // resumed, which is what lets a waiting reader see the wake pipe.
    action.sa_flags = SA_RESTART;
    for (auto [signal, previous] :
         {std::pair{SIGINT, &previousInterrupt}, std::pair{SIGTERM, &previousTerminate}}) {
        sigaction(signal, nullptr, previous);
        // A signal the parent chose to ignore (a background job of a shell, nohup) stays ignored.
        if (previous->sa_handler != SIG_IGN) {
            sigaction(signal, &action, nullptr);
        }
    }
}

InterruptionWatch::~InterruptionWatch() {
    sigaction(SIGINT, &previousInterrupt, nullptr);
    sigaction(SIGTERM, &previousTerminate, nullptr);
    for (int& end : wakePipe) {
        if (end >= 0) {
            close(end);
            end = -1;
        }
    }
}

int InterruptionWatch::wakeDescriptor() {
    return wakePipe[0];
}

#endif

int InterruptionWatch::signalCaught() {
    return caught.load();
}

const char* signalName(int signal) {
    return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "a signal";
}

ExitStatus exitStatusOf(int signal) {
    return signal == SIGTERM ? ExitStatus::terminated : ExitStatus::interrupted;
}

InterruptedError::InterruptedError(int signal)
    : HostError(exitStatusOf(signal), std::string("interrupted by ") + signalName(signal)) {}

}  // namespace pmphost
