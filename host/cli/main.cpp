// pmphost: the reference host of the Data Matrix plug-in.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "base/HostError.h"
#include "cli/Commands.h"
#include "corvane_pmp.h"
#include "output/ImageFormat.h"
#include "system/Platform.h"

namespace {

const char* const mainHelp = R"(Usage: pmphost COMMAND [OPTION]... [ARGUMENT]...
Load the Data Matrix plug-in and use it to make Data Matrix symbols.

Commands:
  info      show the plug-in's name, version and interface version
  encode    encode one message to an image file ({formats})
            or preview it
  batch     encode each line of a file to its own image, on several threads
  sizes     list the symbol sizes with the data each holds

Options:
  -h, --help     show this help and exit
      --version  show the version of pmphost and exit

'pmphost COMMAND --help' describes each command.
)";

// Output to a full disk or a closed pipe shows only when the buffer is flushed: a command that
// otherwise succeeded must not report success then.
int withStandardOutputChecked(pmphost::ExitStatus status) {
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        // The failed write that set the error flag left its reason in errno, when it was this flush.
        if (errno != 0) {
            std::fprintf(stderr, "pmphost: cannot write to standard output: %s\n", std::strerror(errno));
        } else {
            std::fputs("pmphost: cannot write to standard output\n", stderr);
        }
        return static_cast<int>(pmphost::ExitStatus::inputOutput);
    }
    return static_cast<int>(status);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace pmphost;
    platform::reportBrokenPipes();
    const std::vector<std::string> all(argv + 1, argv + argc);
    const std::string command = all.empty() ? std::string() : all.front();
    const std::vector<std::string> arguments(all.empty() ? all.end() : all.begin() + 1, all.end());
    try {
        if (command == "info") {
            return withStandardOutputChecked(runInfo(arguments));
        }
        if (command == "encode") {
            return withStandardOutputChecked(runEncode(arguments));
        }
        if (command == "batch") {
            return withStandardOutputChecked(runBatch(arguments));
        }
        if (command == "sizes") {
            return withStandardOutputChecked(runSizes(arguments));
        }
        if (command == "-h" || command == "--help" || command == "help") {
            std::fputs(pmphost::withFormatChoices(mainHelp).c_str(), stdout);
            return withStandardOutputChecked(ExitStatus::success);
        }
        if (command == "--version") {
            std::printf("pmphost %s\n", PMP_PLUGIN_VERSION_STRING);
            return withStandardOutputChecked(ExitStatus::success);
        }
        throw UsageError(command.empty() ? "no command given" : "unknown command '" + command + "'");
    } catch (const UsageError& error) {
        const std::string help =
            command == "info" || command == "encode" || command == "batch" || command == "sizes"
                ? "pmphost " + command + " --help"
                : std::string("pmphost --help");
        std::fprintf(stderr, "pmphost: %s\nTry '%s' for more information.\n", error.what(), help.c_str());
        return static_cast<int>(error.status());
    } catch (const HostError& error) {
        std::fprintf(stderr, "pmphost: %s\n", error.what());
        return static_cast<int>(error.status());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "pmphost: %s\n", error.what());
        return static_cast<int>(ExitStatus::inputOutput);
    }
}
