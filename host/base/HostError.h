#pragma once

#include <stdexcept>
#include <string>

#include "base/ExitStatus.h"

namespace pmphost {

// A failure that ends the command: its text is shown as one line and its status is the exit status.
class HostError : public std::runtime_error {
  public:
    HostError(ExitStatus status, const std::string& message) : std::runtime_error(message), exit(status) {}

    ExitStatus status() const { return exit; }

  private:
    ExitStatus exit;
};

// The command line is wrong; the caller adds a pointer to --help.
class UsageError : public HostError {
  public:
    explicit UsageError(const std::string& message) : HostError(ExitStatus::usage, message) {}
};

class InputOutputError : public HostError {
  public:
    explicit InputOutputError(const std::string& message) : HostError(ExitStatus::inputOutput, message) {}
};

class PluginLoadError : public HostError {
  public:
    explicit PluginLoadError(const std::string& message) : HostError(ExitStatus::pluginLoad, message) {}
};

class EncodeError : public HostError {
  public:
    explicit EncodeError(const std::string& message) : HostError(ExitStatus::encodeFailed, message) {}
};

}  // namespace pmphost
