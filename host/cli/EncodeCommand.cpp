#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>

#include "abi/PluginLocator.h"
#include "abi/PluginSession.h"
#include "abi/ResultText.h"
#include "base/CommandLine.h"
#include "base/HostError.h"
#include "cli/Commands.h"
#include "gs1lint/Gs1Lint.h"
#include "image/MonoBitmap.h"
#include "iso16022/DataMatrixSymbolTable.h"
#include "iso16022/SymbolLimits.h"
#include "label/LabelProfiles.h"
#include "output/ImageFormat.h"
#include "output/ImageWriter.h"
#include "output/OutputStyle.h"
#include "output/TerminalPreview.h"
#include "output/WriterFactory.h"
#include "readback/SymbolExplanation.h"
#include "readback/SymbolGrading.h"
#include "request/EncodeJob.h"
#include "request/EncodeRequest.h"
#include "request/EncodeSettings.h"
#include "request/Gs1Refusal.h"
#include "request/MessageSplit.h"
#include "request/ParameterNames.h"
#include "request/SymbolVerification.h"
#include "system/FileError.h"
#include "system/InputReader.h"
#include "system/Interruption.h"
#include "system/OutputFile.h"
#include "system/Platform.h"

namespace pmphost {
namespace {

constexpr std::string_view encodeHelp = R"(Usage: pmphost encode [OPTION]... [DATA]
Encode one message as a Data Matrix symbol and write it as an image.

The message is DATA, or the bytes of FILE with -i FILE, or standard input with
-i -, exactly as given: no newline is added or removed unless asked.

Input and output:
  -i, --input FILE       read the message from FILE ('-': standard input)
      --strip-newline    remove one trailing newline (LF or CR LF) of the input
  -o, --output FILE      write the image to FILE ('-': standard output); the
                         file appears only when it is complete
  -f, --format FORMAT    {formats} (default: from the extension
                         of FILE)
      --preview          draw the symbol in the terminal (on standard error when
                         the image goes to standard output)
      --plugin PATH      the plug-in library to load (default: $PMPHOST_PLUGIN,
                         else the plug-in installed or built beside pmphost)
  -q, --quiet            print no warnings

Image style (the symbol's pixels stay as the plug-in drew them):
      --fg COLOR         dark colour, RRGGBB or RRGGBBAA hex ('#' optional; short
                         RGB and RGBA too; default 000), or for PDF and EPS
                         cmyk:C,M,Y,K, the inks in percent (cmyk:0,0,0,100)
      --bg COLOR         light colour, as --fg (default fff)
      --quiet-zone N     light margin of N modules around the symbol, in place of
                         the plug-in's one module (not with --width, --height)
      --rotate DEGREES   0, 90, 180 or 270, clockwise
      --invert           light modules on a dark ground
      --hri              the message as text under the symbol (SVG, PDF, EPS;
                         for --gs1 the element string with its parentheses)

Generation parameters (lengths in units, the inch for the image files):
      --gs1              DATA is a GS1 element string: (01)09501101530003(10)AB1,
                         [01]09501101530003[10]AB1, raw with GS (0x1D)
                         separators, or a GS1 Digital Link URI; checked against
                         the GS1 Barcode Syntax Dictionary (AIs, characters,
                         lengths, check digits, dates, codes, associations):
                         a string that fails is refused, naming the element,
                         its AI and the rule
      --gs1-syntax S     with --gs1: dictionary (the default), or legacy: the
                         (AI) string as given, for the plug-in's built-in AI
                         table, the checks' faults as warnings
      --gs1-strict       with --gs1-syntax legacy: a message with a warning is
                         not encoded
      --digital-link[=STEM]
                         encode the element string (any --gs1 form) as its
                         GS1 Digital Link URI, plain data (default STEM
                         https://id.gs1.org)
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

Labels made for an application (README, "Label profiles"):
      --profile NAME     the X-dimension range, shapes and data rules of an
                         application (the GS1 element-string ones imply --gs1);
                         the module is the whole number of dots nearest the
                         nominal X in range; NAME is {profiles}
      --dpi N            the printer's resolution in dots per inch (the same as
                         --resolution N)
      --x-dim LENGTH     the module as the whole number of dots nearest LENGTH:
                         0.5mm, 0.02in or 20mil
      --verify[=json]    grade the symbol as drawn by ISO/IEC 15415 (decode,
                         unused error correction, fixed pattern damage with the
                         quiet zone, axial and grid non-uniformity, X-dimension,
                         symbol contrast from the red channel, modulation); text,
                         or one JSON object; exit status 5 below the profile's
                         minimum grade (C, 1.5, without a profile)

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
      --schemes LIST     the schemes minimal may use, a comma list of ascii,
                         c40, text, x12, edifact, base256 (ASCII is always
                         allowed); without --encodation, minimal under it
      --min-size RxC     no size that holds fewer data codewords than RxC
      --max-size RxC     no size that holds more data codewords than RxC
      --interleave-144 I iso (default) or compat: 144 x 144 with its error
                         correction in the order of early encoders, which
                         older readers expect
      --split            the message in the fewest symbols of one size (at most
                         16), each a Structured Append part; -o names the files
                         with %d for the part number, or --out-dir DIR
      --file-id N        the file identifier of the parts (1 to 64516; default:
                         one derived from the message)
      --out-dir DIR      with --split: the folder of the parts, 1.png, 2.png ...
      --explain          print the symbol's size and its codewords, segment by
                         segment, as read back from the image, and its module
                         in pixels and mm (on standard error when the image
                         goes to standard output)
  -h, --help             show this help and exit

Exit status: 0 success, 1 input or output error, 2 usage error, 3 the plug-in
cannot be loaded, 4 the plug-in cannot encode the message (or the GS1 checks
or --gs1-strict refuse it, or the data breaks the --profile's rules), 5
--verify grades the symbol below the minimum.

Examples:
  pmphost encode -o hello.png 'Hello, world'
  pmphost encode --gs1 -o label.svg '(01)09501101530003(17)251231(10)AB1'
  pmphost encode --digital-link -o dl.png '(01)09501101530003(10)AB1'
  pmphost encode --module-px 2 --resolution 600 -i data.bin -o data.pbm
  printf 'Hello' | pmphost encode -i - --preview
  pmphost encode --fg '#003366' --bg ffffff00 --quiet-zone 4 -o label.pdf 'Hello'
  pmphost encode --shape rectangle --explain -o part.png 'PART 4711-0815'
  pmphost encode --split --max-size 32x32 -i letter.txt -o 'letter-%d.png'
  pmphost encode --profile eu-fmd --dpi 600 --verify -o pack.png \
      '(01)09501101530003(17)251231(10)AB1(21)SN123'
  pmphost encode --gs1 --hri --fg cmyk:0,0,0,100 -o gtin.eps '(01)09501101530003'
)";

// The help with the profiles' names in place of {profiles}, wrapped as the descriptions are: lines
// of at most 80 characters, continued from the descriptions' column.
std::string withProfileNames(std::string_view help) {
    constexpr std::string_view marker = "{profiles}";
    constexpr size_t descriptionColumn = 25;
    constexpr size_t lineWidth = 80;
    const size_t at = help.find(marker);
    std::string text(help.substr(0, at));
    size_t column = text.size() - (text.rfind('\n') + 1);
    const auto& profiles = dmx::label::labelProfiles;
    for (size_t k = 0; k < profiles.size(); ++k) {
        const std::string word = std::string(profiles[k].name) + (k + 1 == profiles.size()   ? ""
                                                                  : k + 2 == profiles.size() ? " or"
                                                                                             : ",");
        if (k > 0 && column + 1 + word.size() > lineWidth) {
            text += "\n" + std::string(descriptionColumn, ' ');
            column = descriptionColumn;
        } else if (k > 0) {
            text += ' ';
            ++column;
        }
        text += word;
        column += word.size();
    }
    return text + std::string(help.substr(at + marker.size()));
}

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

CommandLine encodeCommandLine(const std::vector<std::string>& arguments) {
    std::vector<OptionSpec> accepted = {
        {'h', "help", false},  {'i', "input", true},        {'o', "output", true},     {'f', "format", true},
        {0, "preview", false}, {0, "strip-newline", false}, {0, "plugin", true},       {0, "explain", false},
        {'q', "quiet", false}, {0, "out-dir", true},        {0, "verify", false, true}};
    accepted.insert(accepted.end(), EncodeSettings::options().begin(), EncodeSettings::options().end());
    accepted.insert(accepted.end(), MessageSplit::options().begin(), MessageSplit::options().end());
    accepted.insert(accepted.end(), OutputStyle::options().begin(), OutputStyle::options().end());
    return CommandLine(accepted, arguments);
}

// Where the message comes from and where its symbol goes, checked before the plug-in is loaded.
struct EncodeTargets {
    std::optional<std::string> input;
    std::optional<std::string> output;
    bool preview = false;
    bool explain = false;
    // --verify: the report as "text" or "json".
    std::optional<std::string> verify;
    bool toStandardOutput = false;
    // --split: the folder of the parts' files, or -o with %d for the part number.
    std::optional<std::string> outDir;
    bool split = false;
};

// The file of part number part of a split: -o with its %d replaced, or the number in --out-dir.
FilePath partPath(const EncodeTargets& targets, size_t part, ImageFormat format) {
    const std::string number = std::to_string(part);
    if (targets.outDir) {
        return FilePath(*targets.outDir) / (number + extensionOf(format));
    }
    std::string path = *targets.output;
    path.replace(path.find("%d"), 2, number);
    return path;
}

EncodeTargets encodeTargets(const CommandLine& line) {
    EncodeTargets targets;
    targets.input = line.value("input");
    if (line.operands().size() > 1) {
        throw UsageError("unexpected argument '" + line.operands()[1] + "'");
    }
    if (targets.input && !line.operands().empty()) {
        throw UsageError("give the message as DATA or with --input, not both");
    }
    if (!targets.input && line.operands().empty()) {
        throw UsageError("no message: give DATA, -i FILE or -i -");
    }
    targets.output = line.value("output");
    targets.preview = line.has("preview");
    targets.explain = line.has("explain");
    targets.outDir = line.value("out-dir");
    targets.split = line.has("split");
    if (targets.outDir && (!targets.split || targets.output)) {
        throw UsageError(targets.split ? "give -o NAME with %d or --out-dir DIR, not both"
                                       : "--out-dir is for the parts of --split: give -o FILE");
    }
    if (targets.split && targets.output &&
        (targets.output->find("%d") == std::string::npos || *targets.output == "-")) {
        throw UsageError("with --split, -o names each part's file with %d for its number (part%d.png)");
    }
    if (auto format = line.value("verify")) {
        if (!format->empty() && *format != "text" && *format != "json") {
            throw UsageError("invalid --verify '" + *format +
                             "': use --verify, --verify=text or --verify=json");
        }
        if (targets.split) {
            throw UsageError("--verify grades one symbol: not with --split");
        }
        targets.verify = format->empty() ? std::string("text") : *format;
    }
    if (!targets.output && !targets.outDir && !targets.preview && !targets.explain && !targets.verify) {
        throw UsageError("no output: give -o FILE, -o -, --preview, --explain or --verify");
    }
    targets.toStandardOutput = targets.output && *targets.output == "-";
    const std::optional<std::string>& input = targets.input;
    const std::optional<std::string>& output = targets.output;
    if (input && output && *input != "-" && !targets.toStandardOutput &&
        platform::isSameFile(*input, *output)) {
        throw UsageError("the output " + *output + " is the input file");
    }
    return targets;
}

// The writer of the output's format, from --format or the file's extension; none without -o (the
// style is checked all the same).
std::optional<ImageFormat> encodeFormat(const CommandLine& line, const EncodeTargets& targets) {
    if (!targets.output && !targets.outDir) {
        return std::nullopt;
    }
    std::optional<ImageFormat> format;
    if (targets.outDir && !line.value("format")) {
        format = ImageFormat::png;
    } else if (auto name = line.value("format")) {
        format = formatNamed(*name);
        if (!format) {
            throw UsageError("unknown format '" + *name + "': use " + formatChoices());
        }
    } else if (targets.toStandardOutput) {
        throw UsageError("give --format for standard output");
    } else {
        format = formatOfPath(*targets.output);
        if (!format) {
            throw UsageError("cannot tell the format of " + *targets.output + ": use " +
                             formatChoices(true, "--format"));
        }
    }
    return format;
}

// The longest input the largest request could need: two digits to a data codeword of the largest
// symbol, as many symbols as --split may make, and four bytes to a digit for a --gs1 string in any
// of its forms (a Digital Link URI's percent escape of a digit, "%31", and its share of the
// separators around each AI); and the newline --strip-newline removes. Reading stops one byte
// beyond it.
size_t longestInput(const CommandLine& line) {
    using Table = dmx::DataMatrixSymbolTable;
    constexpr size_t mostDigits =
        2 * static_cast<size_t>(*std::max_element(Table::dataCodewords.begin(), Table::dataCodewords.end()));
    const size_t symbols = line.has("split") ? static_cast<size_t>(dmx::limits::mostSymbolsInSequence) : 1;
    return mostDigits * symbols * (line.has("gs1") ? 4 : 1) + (line.has("strip-newline") ? 2 : 0);
}

std::string encodeMessage(const CommandLine& line, const EncodeTargets& targets) {
    std::string message;
    if (targets.input) {
        const size_t limit = longestInput(line);
        message = readUpTo(*targets.input, limit);
        if (message.size() > limit) {
            throw EncodeError(
                "cannot encode: " + (*targets.input == "-" ? std::string("standard input") : *targets.input) +
                " holds more than " + std::to_string(limit) + " bytes, more than any request could need");
        }
    } else {
        message = line.operands().front();
    }
    if (line.has("strip-newline")) {
        message = stripNewline(std::move(message));
    }
    return message;
}

// Writes the image (to path, when there is a file), then the preview, the explanation and the
// verification of a symbol encoded; whether the verification passes (true without one). readable
// is the image's text (--hri).
bool deliverSymbol(const EncodeJob& job, const EncodeTargets& targets, const std::optional<FilePath>& path,
                   const VerifyContext& verifyContext, const std::string& message,
                   const std::string& readable, const MonoBitmap& bitmap) {
    // Read back before anything is written, so that an image pmphost cannot explain leaves no file.
    const std::string explanation =
        targets.explain
            ? explainSymbol(bitmap) + explainModule(bitmap, verifyContext.dotsPerInch, verifyContext.profile)
            : std::string();
    const std::optional<VerifyReport> report =
        targets.verify ? std::optional<VerifyReport>(verifyEncodedSymbol(bitmap, message, verifyContext))
                       : std::nullopt;
    if (targets.toStandardOutput) {
        job.writeStandardOutput(bitmap, readable);
    } else if (path) {
        // A signal while a temporary file is written removes it and leaves the target as it was.
        job.writeFile(bitmap, readable, *path, EncodeJob::Interruption::ownWatch);
    }
    std::FILE* const terminal = targets.toStandardOutput ? stderr : stdout;
    if (targets.preview) {
        writeText(terminalPreview(bitmap), terminal);
    }
    if (targets.explain) {
        writeText(explanation, terminal);
    }
    if (report) {
        writeText(*targets.verify == "json" ? verifyReportJson(*report) : verifyReportText(*report),
                  terminal);
    }
    return !report || report->passes();
}

}  // namespace

ExitStatus runEncode(const std::vector<std::string>& arguments) {
    const CommandLine line = encodeCommandLine(arguments);
    if (line.has("help")) {
        std::fputs(withFormatChoices(withProfileNames(encodeHelp)).c_str(), stdout);
        return ExitStatus::success;
    }

    // Everything the command line decides is checked before the plug-in is loaded.
    const EncodeTargets targets = encodeTargets(line);
    const OutputStyle style = OutputStyle::fromCommandLine(line);
    const std::optional<ImageFormat> format = encodeFormat(line, targets);
    const std::unique_ptr<ImageWriter> writer = format ? makeImageWriter(*format, style) : nullptr;
    const EncodeSettings settings = EncodeSettings::fromCommandLine(line);
    const std::optional<MessageSplit> split = MessageSplit::fromCommandLine(line, settings);
    const EncodeRequest request(settings);
    const VerifyContext verifyContext{settings.label.profile, settings.image.resolution, settings.gs1Mode(),
                                      settings.gs1Legacy, style};
    const bool quiet = line.has("quiet");
    if (!quiet) {
        warnOfUnreadParameters(request.parameters(), stderr);
    }
    const EncodeJob job(request, writer.get());

    const std::string message = encodeMessage(line, targets);
    const Gs1Review gs1Review = job.review(message);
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
    // The message as it is sent: under the dictionary, the element string in the (AI) form the
    // plug-in's dictionary path reads, or its Digital Link URI.
    const std::string& sent = gs1Review.message.value_or(message);
    std::optional<EncodeFailure> failure;
    bool verified = true;
    if (split) {
        if (targets.outDir) {
            if (const std::error_code error = platform::createDirectories(*targets.outDir)) {
                throw FileError("cannot create the folder " + *targets.outDir, error);
            }
        }
        failure = split->encode(
            encoder, sent, writer.get(),
            [&](size_t part, size_t, const std::string& data, const EncodeJob& partJob,
                const MonoBitmap& bitmap) {
                const std::optional<FilePath> path =
                    format ? std::optional(partPath(targets, part, *format)) : std::nullopt;
                deliverSymbol(partJob, targets, path, verifyContext, sent, partJob.readable(data), bitmap);
            });
    } else {
        const std::optional<FilePath> path =
            targets.output ? std::optional<FilePath>(*targets.output) : std::nullopt;
        // The image's text (--hri) is the message as people read it: for GS1 the element string.
        const std::string readable = gs1Review.readable.value_or(message);
        failure = job.encode(encoder, sent, [&](const MonoBitmap& bitmap) {
            verified = deliverSymbol(job, targets, path, verifyContext, sent, readable, bitmap);
        });
    }
    if (failure) {
        if (failure->gs1Refusal) {
            std::fprintf(stderr, "pmphost: refused: %s\n", failure->gs1Refusal->c_str());
        }
        throw EncodeError("cannot encode: " + failure->reason);
    }
    if (!verified) {
        std::fputs("pmphost: the symbol grades below the minimum (--verify)\n", stderr);
        return ExitStatus::verifyFailed;
    }
    return ExitStatus::success;
}

}  // namespace pmphost
