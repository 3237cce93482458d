#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace clitest {

struct ProcessResult {
    int exitStatus = -1;  // the exit status, or minus the signal that ended the program
    std::string out;
    std::string err;
};

struct ProcessOptions {
    std::string standardInput;
    // Variables to set (with a value) or to remove (without), on top of this process's environment.
    // PMPHOST_PLUGIN is removed unless it is set here.
    std::vector<std::pair<std::string, std::optional<std::string>>> environment;
    // A file to open as standard output (such as /dev/full) in place of the captured one.
    std::optional<std::string> standardOutputPath;
    // The folder the program starts in, when not this process's.
    std::optional<std::string> workingDirectory;
    // Another copy of pmphost to run in place of the built one.
    std::optional<std::string> program;
};

// Runs the built pmphost with these arguments and waits for it.
ProcessResult runPmphost(const std::vector<std::string>& arguments, const ProcessOptions& options = {});

}  // namespace clitest
