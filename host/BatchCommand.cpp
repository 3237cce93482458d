#include <cstdio>
#include <filesystem>
#include <iostream>
#include <limits>
#include <system_error>
#include <thread>

#include "BatchInput.h"
#include "BatchRunner.h"
#include "CommandLine.h"
#include "Commands.h"
#include "EncodeRequest.h"
#include "EncodeSettings.h"
#include "HostError.h"
#include "ImageWriter.h"
#include "InputReader.h"
#include "NumberParsing.h"
#include "OutputFile.h"
#include "OutputStyle.h"
#include "Platform.h"
#include "PluginLocator.h"
#include "PluginSession.h"

namespace pmphost {
namespace {

const char* const batchHelp = R"(Usage: pmphost batch [OPTION]... INPUT --out-dir DIR
Encode each line of INPUT ('-': standard input) as its own Data Matrix symbol
and write one image per message into DIR, named by line number, zero-padded to
the width of the last one (1.png ... 9.png; 01.png ... 12.png).

A line ends at LF or CR LF; with -0 messages end at NUL bytes instead and may
hold any other byte. A separator at the end of INPUT starts no message.

Options:
      --out-dir DIR      the folder for the images (created if missing)
  -0, --null             messages are separated by NUL bytes, not lines
  -j, --jobs N           encode on N threads, one encoder each (default: the
                         number of processor cores)
  -f, --format FORMAT    png, svg, pbm, eps or pdf (default png)
      --plugin PATH      the plug-in library to load (default: $PMPHOST_PLUGIN,
                         else the plug-in installed or built beside pmphost)
  -h, --help             show this help and exit

Generation parameters and image style: the options of 'pmphost encode' (--gs1,
--gs1-strict, --resolution, --width, --height, --module, --module-px, --param,
--raw-params, --fg, --bg, --quiet-zone, --rotate, --invert) and its symbol
options (--shape, --size, --encodation, --eci, --utf8, --structured-append,
--reader-programming) apply to every message. The GS1 warnings are shown with
their line numbers after the batch; a message that --gs1-strict refuses is a
failed line; with --utf8 a line that is not valid UTF-8 fails.

A progress bar is drawn on standard error when it is a terminal. The summary
lists each message that failed with its line number and the reason.

Exit status: 0 every message written, 1 input or output error (or an image
that could not be written), 2 usage error, 3 the plug-in cannot be loaded,
4 the plug-in could not encode at least one message (or --gs1-strict refused
it).

Example:
  pmphost batch -j 4 --gs1 labels.txt --out-dir labels
)";

}  // namespace

ExitStatus runBatch(const std::vector<std::string>& arguments) {
    std::vector<OptionSpec> accepted = {{'h', "help", false}, {0, "out-dir", true},  {'0', "null", false},
                                        {'j', "jobs", true},  {'f', "format", true}, {0, "plugin", true}};
    accepted.insert(accepted.end(), EncodeSettings::options().begin(), EncodeSettings::options().end());
    accepted.insert(accepted.end(), OutputStyle::options().begin(), OutputStyle::options().end());
    const CommandLine line(accepted, arguments);
    if (line.has("help")) {
        std::fputs(batchHelp, stdout);
        return ExitStatus::success;
    }
    if (line.operands().empty()) {
        throw UsageError("no INPUT: give a file of messages, or '-' for standard input");
    }
    if (line.operands().size() > 1) {
        throw UsageError("unexpected argument '" + line.operands()[1] + "'");
    }
    const std::string input = line.operands().front();
    const std::optional<std::string> outDir = line.value("out-dir");
    if (!outDir) {
        throw UsageError("no output folder: give --out-dir DIR");
    }
    const std::string formatName = line.value("format").value_or("png");
    const std::optional<ImageFormat> format = formatNamed(formatName);
    if (!format) {
        throw UsageError("unknown format '" + formatName + "': use png, svg, pbm, eps or pdf");
    }
    const std::unique_ptr<ImageWriter> writer = makeImageWriter(*format, OutputStyle::fromCommandLine(line));
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const auto jobs =
        line.value("jobs") ? static_cast<size_t>(parseInteger(*line.value("jobs"), 1, 1024, "jobs")) : cores;
    const EncodeRequest request(EncodeSettings::fromCommandLine(line));

    const std::vector<BatchMessage> messages =
        splitMessages(readAllBytes(input, std::numeric_limits<size_t>::max()), line.has("null"));
    // Loaded before the folder is made, so a plug-in that cannot be used leaves nothing behind.
    const PluginSession session(locatePlugin(line.value("plugin")));
    std::error_code error;
    std::filesystem::create_directories(*outDir, error);
    if (error || !std::filesystem::is_directory(*outDir)) {
        throw InputOutputError("cannot create the folder " + *outDir + (error ? ": " + error.message() : ""));
    }
    if (input != "-" && !messages.empty()) {
        const std::filesystem::path inputPath(input);
        const std::filesystem::path inputFolder = inputPath.has_parent_path() ? inputPath.parent_path() : ".";
        if (isSameFile(inputFolder, *outDir)) {
            for (const BatchMessage& message : messages) {
                if (batchOutputPath(*outDir, message.line, messages.back().line, *format).filename() ==
                    inputPath.filename()) {
                    throw UsageError("the image of line " + std::to_string(message.line) +
                                     " would replace the input " + input);
                }
            }
        }
    }

    const BatchRunner runner(session.plugin(), request, *writer, *format, *outDir);
    std::optional<ProgressBar> progress;
    if (platform::isTerminal(stderr)) {
        progress.emplace(stderr, messages.size());
    }
    const std::vector<BatchOutcome> outcomes = runner.run(messages, jobs, progress ? &*progress : nullptr);

    for (size_t index = 0; index < outcomes.size(); ++index) {
        for (const std::string& warning : outcomes[index].warnings) {
            std::cerr << "pmphost: warning: line " << messages[index].line << ": " << warning << '\n';
        }
    }
    size_t written = 0;
    bool writeFailed = false;
    for (const BatchOutcome& outcome : outcomes) {
        written += outcome.status == BatchOutcome::Status::written ? 1 : 0;
        writeFailed = writeFailed || outcome.status == BatchOutcome::Status::writeFailed;
    }
    std::cout << "encoded " << written << " of " << messages.size() << " messages into " << *outDir;
    if (written == messages.size()) {
        std::cout << '\n';
        return ExitStatus::success;
    }
    std::cout << "; " << messages.size() - written << " failed:\n";
    for (size_t index = 0; index < outcomes.size(); ++index) {
        if (outcomes[index].status != BatchOutcome::Status::written) {
            std::cout << "  line " << messages[index].line << ": " << outcomes[index].reason << '\n';
        }
    }
    return writeFailed ? ExitStatus::inputOutput : ExitStatus::encodeFailed;
}

}  // namespace pmphost
