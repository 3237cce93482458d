#pragma once

#include "base/ExitStatus.h"
#include "base/HostError.h"

namespace pmphost {

// SIGINT and SIGTERM (on Windows: Ctrl+C, Ctrl+Break and closing the console) noticed instead of
// ending the process at once, while an object of this class lives: a batch then finishes the
// encodes it has started, writes no more images, leaves no temporary file behind and prints its
// summary. The handler only records the signal and, when asked, wakes a waiting reader through a
// pipe, which is all a signal handler may safely do. One object at a time in a process.
class InterruptionWatch {
  public:
    // Whether a reader waits for input that a signal should cut short (a batch's): only then is the
    // wake pipe made.
    enum class Wake { noReader, reader };

    explicit InterruptionWatch(Wake wake = Wake::noReader);
    InterruptionWatch(const InterruptionWatch&) = delete;
    InterruptionWatch& operator=(const InterruptionWatch&) = delete;
    // Restores the handlers that were there before.
    ~InterruptionWatch();

    // The first signal that arrived (SIGINT or SIGTERM), 0 while none has.
    static int signalCaught();
    // Becomes readable when a signal arrives, for a reader that waits with poll; -1 when there is
    // no such descriptor (Windows, Wake::noReader, or no pipe could be made).
    static int wakeDescriptor();
};

// The name of a signal that InterruptionWatch catches ("SIGINT"), for messages.
const char* signalName(int signal);

// The exit status of a command stopped by the signal: 128 + its number, as shells report it.
ExitStatus exitStatusOf(int signal);

// A command stopped by a signal: "interrupted by SIGINT", with exitStatusOf(signal).
class InterruptedError : public HostError {
  public:
    explicit InterruptedError(int signal);
};

}  // namespace pmphost
