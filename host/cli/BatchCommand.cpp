#include <charconv>
#include <cstdio>
#include <system_error>
#include <thread>

#include "abi/PluginLocator.h"
#include "abi/PluginSession.h"
#include "base/CommandLine.h"
#include "base/HostError.h"
#include "base/NumberParsing.h"
#include "batch/BatchInput.h"
#include "batch/BatchRunner.h"
#include "cli/Commands.h"
#include "output/ImageFormat.h"
#include "output/ImageWriter.h"
#include "output/OutputStyle.h"
#include "output/WriterFactory.h"
#include "request/EncodeRequest.h"
#include "request/EncodeSettings.h"
#include "request/MessageSplit.h"
#include "request/ParameterNames.h"
#include "system/FileError.h"
#include "system/Interruption.h"
#include "system/OutputFile.h"
#include "system/Platform.h"

namespace pmphost {
namespace {

const char* const batchHelp = R"(Usage: pmphost batch [OPTION]... INPUT --out-dir DIR
Encode each line of INPUT ('-': standard input) as its own Data Matrix symbol
and write one image per message into DIR, named by line number. When INPUT is
a regular file its lines are counted first and the names zero-padded to the
width of the last one (1.png ... 9.png; 01.png ... 12.png); from a pipe, whose
end is not known in advance, the names are the plain line numbers (1.png ...
10.png). Images are written while the input is still being read.

A line ends at LF or CR LF; with -0 messages end at NUL bytes instead and may
hold any other byte. A separator at the end of INPUT starts no message. A UTF-8
byte order mark at the start of a line-separated INPUT is not part of line 1.

Options:
      --out-dir DIR      the folder for the images (created if missing)
  -0, --null             messages are separated by NUL bytes, not lines
  -j, --jobs N           encode on N threads, one encoder each (default: the
                         number of processor cores)
  -f, --format FORMAT    {formats} (default png)
      --plugin PATH      the plug-in library to load (default: $PMPHOST_PLUGIN,
                         else the plug-in installed or built beside pmphost)
  -q, --quiet            print no warnings
  -h, --help             show this help and exit

Generation parameters and image style: the options of 'pmphost encode' (--gs1,
--gs1-syntax, --gs1-strict, --digital-link, --resolution, --width, --height,
--module, --module-px, --param, --raw-params, --fg, --bg, --quiet-zone,
--rotate, --invert, --hri) and its symbol options (--shape, --size,
--encodation, --eci, --utf8, --structured-append, --reader-programming,
--schemes, --min-size, --max-size, --interleave-144) and its label options
(--profile, --dpi, --x-dim) apply to every message. With --split each message
goes in the fewest symbols of one size, each a Structured Append part
(--file-id N for all of them, else one derived from each message), named by line
and part: 7-1.png, 7-2.png ... A message the GS1 checks refuse is a failed line
with the reason; the warnings of --gs1-syntax legacy are shown with their line
numbers after the batch, and a message that --gs1-strict refuses is a failed
line; with --utf8 a line that is not valid UTF-8 fails.

A progress bar is drawn on standard error when it is a terminal. The summary,
on standard error, lists each message that failed with its line number and the
reason. The batch stops at the first failure of DIR that every further image
would meet (no space left, a read-only file system, no permission), and on
SIGINT or SIGTERM: the encodes under way finish, no temporary file is left, and
the summary says how many images were written.

Exit status: 0 every message written, 1 input or output error (or an image
that could not be written), 2 usage error (generation parameters or symbol
options that the plug-in refuses for any message too, found before the first
line), 3 the plug-in cannot be loaded,
4 the plug-in could not encode at least one message (or the GS1 checks or
--gs1-strict refused it), 130 stopped by SIGINT, 143 stopped by SIGTERM.

Example:
  pmphost batch -j 4 --gs1 labels.txt --out-dir labels
)";

// The line whose image would have the input file's name in the output folder, if any.
std::optional<size_t> lineNamedLikeInput(const FilePath& inputPath, const FilePath& outDir, size_t lastLine,
                                         ImageFormat format) {
    const FilePath inputFolder = inputPath.has_parent_path() ? inputPath.parent_path() : ".";
    if (!platform::isSameFile(inputFolder, outDir)) {
        return std::nullopt;
    }
    const std::string stem = inputPath.stem().string();
    size_t line = 0;
    const auto [end, error] = std::from_chars(stem.data(), stem.data() + stem.size(), line);
    if (error != std::errc() || end != stem.data() + stem.size() || line == 0 || line > lastLine ||
        batchOutputPath(outDir, line, lastLine, format).filename().string() !=
            inputPath.filename().string()) {
        return std::nullopt;
    }
    return line;
}

// The summary, on standard error with every other message, so that it is seen when the images'
// names or the standard output go elsewhere.
void printSummary(const BatchSummary& summary, const std::string& outDir) {
    if (summary.stoppedBy) {
        std::fprintf(stderr, "pmphost: batch stopped: %s\n", summary.stoppedBy->c_str());
    }
    if (summary.signal != 0) {
        std::fprintf(stderr, "pmphost: batch stopped: interrupted by %s\n", signalName(summary.signal));
    }
    if (summary.stoppedBy || summary.signal != 0) {
        std::fprintf(stderr, "stopped with %zu images written into %s", summary.written, outDir.c_str());
    } else {
        const size_t finished = summary.written + summary.failures.count();
        std::fprintf(stderr, "encoded %zu of %zu messages into %s", summary.written, finished,
                     outDir.c_str());
    }
    if (summary.failures.empty()) {
        std::fputc('\n', stderr);
        return;
    }
    std::fprintf(stderr, "; %zu failed:\n", summary.failures.count());
    summary.failures.writeTo(stderr);
}

ExitStatus statusOf(const BatchSummary& summary) {
    if (summary.signal != 0) {
        return exitStatusOf(summary.signal);
    }
    if (summary.stoppedBy || summary.writeFailed) {
        return ExitStatus::inputOutput;
    }
    return summary.failures.empty() ? ExitStatus::success : ExitStatus::encodeFailed;
}

}  // namespace

ExitStatus runBatch(const std::vector<std::string>& arguments) {
    std::vector<OptionSpec> accepted = {{'h', "help", false}, {0, "out-dir", true},  {'0', "null", false},
                                        {'j', "jobs", true},  {'f', "format", true}, {0, "plugin", true},
                                        {'q', "quiet", false}};
    accepted.insert(accepted.end(), EncodeSettings::options().begin(), EncodeSettings::options().end());
    accepted.insert(accepted.end(), OutputStyle::options().begin(), OutputStyle::options().end());
    accepted.insert(accepted.end(), MessageSplit::options().begin(), MessageSplit::options().end());
    const CommandLine line(accepted, arguments);
    if (line.has("help")) {
        std::fputs(withFormatChoices(batchHelp).c_str(), stdout);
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
        throw UsageError("unknown format '" + formatName + "': use " + formatChoices());
    }
    const std::unique_ptr<ImageWriter> writer = makeImageWriter(*format, OutputStyle::fromCommandLine(line));
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const auto jobs =
        line.value("jobs") ? static_cast<size_t>(parseInteger(*line.value("jobs"), 1, 1024, "jobs")) : cores;
    const EncodeSettings settings = EncodeSettings::fromCommandLine(line);
    const std::optional<MessageSplit> split = MessageSplit::fromCommandLine(line, settings);
    const EncodeRequest request(settings);
    const bool quiet = line.has("quiet");
    if (!quiet) {
        warnOfUnreadParameters(request.parameters(), stderr);
    }

    // Opening a FIFO waits for its writer, and counting a long file takes a while: both before the
    // signals are watched, so that Ctrl+C ends them at once (there is nothing to clean up yet).
    BatchInput messages(input, line.has("null"));
    // From here on a signal ends the batch in order, with its summary.
    const InterruptionWatch interruption(InterruptionWatch::Wake::reader);
    // Loaded before the folder is made, so a plug-in that cannot be used leaves nothing behind.
    const PluginSession session(locatePlugin(line.value("plugin")));
    // Parameters the plug-in refuses fail every line alike: said once, as the usage error it is.
    if (const std::optional<std::string> fault = request.parameterFault(pmp::Encoder(session.plugin()))) {
        throw UsageError(*fault);
    }
    if (const std::error_code error = platform::createDirectories(*outDir)) {
        throw FileError("cannot create the folder " + *outDir, error);
    }
    if (platform::fileKind(*outDir) != platform::FileKind::directory) {
        throw InputOutputError("cannot create the folder " + *outDir + ": a file of that name exists");
    }
    if (input != "-" && messages.count()) {
        if (const std::optional<size_t> clash =
                lineNamedLikeInput(input, *outDir, *messages.count(), *format)) {
            throw UsageError("the image of line " + std::to_string(*clash) + " would replace the input " +
                             input);
        }
    }

    platform::keepFreedMemory();
    const BatchRunner runner(session.plugin(), request, *writer, *format, *outDir, split ? &*split : nullptr);
    std::optional<ProgressBar> progress;
    if (platform::isTerminal(stderr)) {
        progress.emplace(stderr, messages.count());
    }
    // Each warning as soon as the lines before it are done, on a line of its own above the bar.
    BatchRunner::WarningSink warn;
    if (!quiet) {
        warn = [&progress](size_t line, const std::string& warning) {
            if (progress) {
                progress->finish();
            }
            std::fprintf(stderr, "pmphost: warning: line %zu: %s\n", line, warning.c_str());
        };
    }
    const BatchSummary summary = runner.run(messages, jobs, progress ? &*progress : nullptr, warn);
    printSummary(summary, *outDir);
    // The summary is the batch's report: when it cannot be written, the batch has failed.
    if (std::fflush(stderr) != 0 || std::ferror(stderr) != 0) {
        return ExitStatus::inputOutput;
    }
    return statusOf(summary);
}

}  // namespace pmphost
