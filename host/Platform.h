#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>

namespace pmphost {

// The few things the host needs from the operating system beyond the standard library.
namespace platform {

// True when the stream is an interactive terminal (for the progress bar and the preview).
bool isTerminal(std::FILE* stream);

// Switches a standard stream to binary mode, so that image bytes pass unchanged on Windows.
void setBinaryMode(std::FILE* stream);

// The folder of the running program, when the system can tell.
std::optional<std::filesystem::path> executableDirectory();

}  // namespace platform
}  // namespace pmphost
