#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace clitest {

struct ProcessResult {
    int exitStatus = -1;  // the exit status, or minus the signal that ended the program
    std::string out;
    std::string err;
    long peakResidentKilobytes = 0;  // the program's largest resident memory
};

struct ProcessOptions {
    std::string standardInput;
    // Variables to set (with a value) or to remove (without), on top of this process's environment.
    // PMPHOST_PLUGIN is removed unless it is set here.
    std::vector<std::pair<std::string, std::optional<std::string>>> environment;
    // A file to open as standard output (such as /dev/full) in place of the captured one.
    std::optional<std::string> standardOutputPath;
    // The same for standard error.
    std::optional<std::string> standardErrorPath;
    // Standard output a pipe whose reading end is closed before the program starts.
    bool standardOutputBrokenPipe = false;
    // SIGINT and SIGTERM ignored when the program starts, as nohup and a shell's background jobs
    // start programs.
    bool interruptionsIgnored = false;
    // The folder the program starts in, when not this process's.
    std::optional<std::string> workingDirectory;
    // Another program to run in place of the built pmphost (another copy of it, or a program that
    // runs it, such as setpriv).
    std::optional<std::string> program;
};

// The built pmphost, started with these arguments and running until finish(), for tests that act
// on it while it runs (a FIFO to feed, a signal to send). SIGINT, SIGTERM and SIGPIPE have their
// default actions in it whatever this process ignores, unless interruptionsIgnored. A program not yet
// finished is killed with the object.
class PmphostProcess {
  public:
    PmphostProcess(const std::vector<std::string>& arguments, const ProcessOptions& options = {});
    PmphostProcess(const PmphostProcess&) = delete;
    PmphostProcess& operator=(const PmphostProcess&) = delete;
    ~PmphostProcess();

    pid_t pid() const { return child; }
    // Waits for the program to end; one still running after the limit is killed (SIGKILL).
    ProcessResult finish(std::chrono::seconds limit = std::chrono::seconds(120));

  private:
    std::filesystem::path scratch;
    pid_t child = 0;
    std::string startError;
};

// Runs the built pmphost with these arguments and waits for it.
ProcessResult runPmphost(const std::vector<std::string>& arguments, const ProcessOptions& options = {});

}  // namespace clitest
