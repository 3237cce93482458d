#include <cstdio>
#include <limits>
#include <system_error>

#include "CommandLine.h"
#include "Commands.h"
#include "EncodeRequest.h"
#include "EncodeSettings.h"
#include "Gs1Lint.h"
#include "Gs1Refusal.h"
#include "HostError.h"
#include "ImageWriter.h"
#include "InputReader.h"
#include "Interruption.h"
#include "MonoBitmap.h"
#include "OutputFile.h"
#include "OutputStyle.h"
#include "ParameterNames.h"
#include "Platform.h"
#include "PluginLocator.h"
#include "PluginSession.h"
#include "ResultText.h"
#include "SymbolExplanation.h"
#include "TerminalPreview.h"

namespace pmphost {
namespace {

const char* const encodeHelp = R"(Usage: pmphost encode [OPTION]... [DATA]
Encode one message as a Data Matrix symbol and write it as an image.

The message is DATA, or the bytes of FILE with -i FILE, or standard input with
-i -, exactly as given: no newline is added or removed unless asked.

Input and output:
  -i, --input FILE       read the message from FILE ('-': standard input)
      --strip-newline    remove one trailing newline (LF or CR LF) of the input
  -o, --output FILE      write the image to FILE ('-': standard output); the
                         file appears only when it is complete
  -f, --format FORMAT    png, svg, pbm, eps or pdf (default: from the extension
                         of FILE)
      --preview          draw the symbol in the terminal (on standard error when
                         the image goes to standard output)
      --plugin PATH      the plug-in library to load (default: $PMPHOST_PLUGIN,
                         else the plug-in installed or built beside pmphost)
  -q, --quiet            print no warnings

Image style (the symbol's pixels stay as the plug-in drew them):
      --fg COLOR         dark colour, RRGGBB or RRGGBBAA hex ('#' optional; short
                         RGB and RGBA too; default 000)
      --bg COLOR         light colour, as --fg (default fff)
      --quiet-zone N     light margin of N modules around the symbol, in place of
                         the plug-in's one module (not with --width, --height)
      --rotate DEGREES   0, 90, 180 or 270, clockwise
      --invert           light modules on a dark ground

Generation parameters (lengths in units, the inch for the image files):
      --gs1              DATA is a GS1 element string: (01)09501101530003(10)AB1;
                         a warning names each fault the GS1 checks find (check
                         digits, dates, characters, lengths, unknown or
                         repeated AIs)
      --gs1-strict       with --gs1: a message with a warning is not encoded
      --resolution R     pixels per unit (default 300)
      --width W          image width in units (default 0: the symbol with its
                         one-module quiet zone)
      --height H         image height in units (default 0, as for --width)
      --module M         module width in units (parameter set 1; default: the
                         plug-in's, 0.01333333)
      --module-px N      module width in whole pixels (parameter set 0, "Type"
                         "PaperMetaData")
      --param NAME:KIND=VALUE
                         send one more parameter exactly; KIND is short, long,
                         int, double or bytes (bytes: \xHH and \\ escapes); it
                         takes the place of a mapped parameter of the same name
      --raw-params       send only the --param parameters

Symbol options (README, "Symbol options"):
      --shape SHAPE      square (default), rectangle, any (squares and
                         rectangles) or dmre (also the DMRE rectangles)
      --size RxC         exactly this size, rows first: 26x26, 16x48, 8x144
                         ('pmphost sizes' lists them); overrides --shape
      --encodation E     auto (default), minimal (the smallest symbol), or one
                         scheme: ascii, c40, text, x12, edifact, base256
      --eci N            an ECI designator (0 to 999999) before the data
      --utf8             the message must be valid UTF-8 (else exit status 4);
                         marks it with ECI 26
      --structured-append P/T/ID
                         symbol P of T (2 to 16) of one message with file
                         identifier ID (1 to 64516)
      --reader-programming
                         a symbol that programs the reader (not with --gs1
                         or --structured-append)
      --explain          print the symbol's size and its codewords, segment by
                         segment, as read back from the image (on standard
                         error when the image goes to standard output)
  -h, --help             show this help and exit

Exit status: 0 success, 1 input or output error, 2 usage error, 3 the plug-in
cannot be loaded, 4 the plug-in cannot encode the message (or --gs1-strict
refuses it).

Examples:
  pmphost encode -o hello.png 'Hello, world'
  pmphost encode --gs1 -o label.svg '(01)09501101530003(17)251231(10)AB1'
  pmphost encode --module-px 2 --resolution 600 -i data.bin -o data.pbm
  printf 'Hello' | pmphost encode -i - --preview
  pmphost encode --fg '#003366' --bg ffffff00 --quiet-zone 4 -o label.pdf 'Hello'
  pmphost encode --shape rectangle --explain -o part.png 'PART 4711-0815'
)";

std::string stripNewline(std::string bytes) {
    if (!bytes.empty() && bytes.back() == '\n') {
        bytes.pop_back();
        if (!bytes.empty() && bytes.back() == '\r') {
            bytes.pop_back();
        }
    }
    return bytes;
}

// A failed write to standard output is reported when pmphost exits (main), as for every command.
void writeText(const std::string& text, std::FILE* terminal) {
    std::fwrite(text.data(), 1, text.size(), terminal);
    std::fflush(terminal);
}

}  // namespace

ExitStatus runEncode(const std::vector<std::string>& arguments) {
    std::vector<OptionSpec> accepted = {
        {'h', "help", false},  {'i', "input", true},  {'o', "output", true},
        {'f', "format", true}, {0, "preview", false}, {0, "strip-newline", false},
        {0, "plugin", true},   {0, "explain", false}, {'q', "quiet", false}};
    accepted.insert(accepted.end(), EncodeSettings::options().begin(), EncodeSettings::options().end());
    accepted.insert(accepted.end(), OutputStyle::options().begin(), OutputStyle::options().end());
    const CommandLine line(accepted, arguments);
    if (line.has("help")) {
        std::fputs(encodeHelp, stdout);
        return ExitStatus::success;
    }

    // Everything the command line decides is checked before the plug-in is loaded.
    const std::optional<std::string> input = line.value("input");
    if (line.operands().size() > 1) {
        throw UsageError("unexpected argument '" + line.operands()[1] + "'");
    }
    if (input && !line.operands().empty()) {
        throw UsageError("give the message as DATA or with --input, not both");
    }
    if (!input && line.operands().empty()) {
        throw UsageError("no message: give DATA, -i FILE or -i -");
    }
    const std::optional<std::string> output = line.value("output");
    const bool preview = line.has("preview");
    const bool explain = line.has("explain");
    if (!output && !preview && !explain) {
        throw UsageError("no output: give -o FILE, -o -, --preview or --explain");
    }
    const bool toStandardOutput = output && *output == "-";
    if (input && output && *input != "-" && !toStandardOutput && platform::isSameFile(*input, *output)) {
        throw UsageError("the output " + *output + " is the input file");
    }
    const OutputStyle style = OutputStyle::fromCommandLine(line);
    std::unique_ptr<ImageWriter> writer;
    if (output) {
        std::optional<ImageFormat> format;
        if (auto name = line.value("format")) {
            format = formatNamed(*name);
            if (!format) {
                throw UsageError("unknown format '" + *name + "': use png, svg, pbm, eps or pdf");
            }
        } else if (toStandardOutput) {
            throw UsageError("give --format for standard output");
        } else {
            format = formatOfPath(*output);
            if (!format) {
                throw UsageError("cannot tell the format of " + *output +
                                 ": use .png, .svg, .pbm, .eps, .pdf or --format");
            }
        }
        writer = makeImageWriter(*format, style);
    }
    const EncodeRequest request(EncodeSettings::fromCommandLine(line));
    const ParameterList& parameters = request.parameters();
    const bool quiet = line.has("quiet");
    if (!quiet) {
        warnOfUnreadParameters(parameters, stderr);
    }

    std::string message =
        input ? readAllBytes(*input, std::numeric_limits<uint32_t>::max()) : line.operands().front();
    if (line.has("strip-newline")) {
        message = stripNewline(std::move(message));
    }
    const Gs1Review gs1Review = reviewGs1Message(message, request.gs1Checking());
    for (const std::string& warning : quiet ? std::vector<std::string>() : gs1Review.warnings) {
        std::fprintf(stderr, "pmphost: warning: %s\n", warning.c_str());
    }
    if (gs1Review.refusal) {
        throw EncodeError("cannot encode: " + *gs1Review.refusal);
    }

    const PluginSession session(locatePlugin(line.value("plugin")));
    const pmp::Encoder encoder(session.plugin());
    if (encoder.result() != PMP_OK) {
        throw PluginLoadError("the plug-in could not create an encoder: " + describeResult(encoder.result()));
    }
    pmp::Image image;
    if (const std::optional<EncodeFailure> failure = request.encode(encoder, message, image)) {
        if (failure->gs1Refusal) {
            std::fprintf(stderr, "pmphost: refused: %s\n", failure->gs1Refusal->c_str());
        }
        throw EncodeError("cannot encode: " + failure->reason);
    }
    const MonoBitmap bitmap = MonoBitmap::fromRecord(image.record());
    // Read back before anything is written, so that an image pmphost cannot explain leaves no file.
    const std::string explanation = explain ? explainSymbol(bitmap) : std::string();
    const std::optional<double> pixelsPerInch = parameters.firstDouble("Resolution");

    if (toStandardOutput) {
        platform::setBinaryMode(stdout);
        writeToStandardOutput([&](ByteSink& out) { writer->write(bitmap, pixelsPerInch, out); });
    } else if (output) {
        // A signal while a temporary file is written removes it and leaves the target as it was.
        // A FIFO or a device is written in place, and a blocked write to it must stay interruptible.
        // (The watch outlives the file, so the file is removed before the handlers are restored.)
        std::optional<InterruptionWatch> interruption;
        OutputFile file(*output);
        if (file.replacesTarget()) {
            interruption.emplace();
        }
        file.write([&](ByteSink& out) { writer->write(bitmap, pixelsPerInch, out); });
        if (const int signal = InterruptionWatch::signalCaught(); interruption && signal != 0) {
            throw InterruptedError(signal);
        }
        file.commit();
    }
    std::FILE* const terminal = toStandardOutput ? stderr : stdout;
    if (preview) {
        writeText(terminalPreview(bitmap), terminal);
    }
    if (explain) {
        writeText(explanation, terminal);
    }
    return ExitStatus::success;
}

}  // namespace pmphost
