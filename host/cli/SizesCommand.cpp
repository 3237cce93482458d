#include <cstdio>
#include <string>

#include "abi/PluginLocator.h"
#include "abi/PluginSession.h"
#include "abi/ResultText.h"
#include "base/CommandLine.h"
#include "base/HostError.h"
#include "cli/Commands.h"
#include "image/MonoBitmap.h"
#include "iso16022/DataMatrixSymbolTable.h"
#include "readback/SymbolReader.h"
#include "request/EncodeSettings.h"
#include "request/ParameterMapping.h"

namespace pmphost {
namespace {

const char* const sizesHelp = R"(Usage: pmphost sizes [--plugin PATH]
List the 48 Data Matrix sizes (24 squares, 6 rectangles, 18 DMRE rectangles),
rows first, with how much data each holds: data codewords, and the longest
message of digits, of capitals and of bytes. The figures are measured through
the plug-in: for each size (--size) the longest message of each kind that
still encodes, in the encodation that suits it (ASCII for the codewords and the
digits, C40 for the capitals, Base 256 for the bytes).

Options:
      --plugin PATH  the plug-in library to load (default: $PMPHOST_PLUGIN, else
                     the plug-in installed or built beside pmphost)
  -h, --help         show this help and exit
)";

using Table = dmx::DataMatrixSymbolTable;

const char* shapeOf(size_t index) {
    return index < static_cast<size_t>(Table::firstRectangle) ? "square"
           : index < static_cast<size_t>(Table::firstDmre)    ? "rectangle"
                                                              : "DMRE";
}

// Encodes messages of one repeated byte in one size and one encodation.
class CapacityProbe {
  public:
    CapacityProbe(const pmp::Encoder& encoder, const std::string& size, const std::string& encodation)
        : encoder(encoder),
          size(size),
          encodation(encodation),
          parameters(probeParameters(size, encodation)) {}

    // The longest run of byte that encodes, at most limit.
    size_t longest(char byte, size_t limit) const {
        // fits(0) holds for every size; fits grows monotonic in the length.
        size_t fitting = 0;
        size_t failing = 1;
        while (failing <= limit && fits(std::string(failing, byte))) {
            fitting = failing;
            failing *= 2;
        }
        failing = std::min(failing, limit + 1);
        while (failing - fitting > 1) {
            const size_t middle = fitting + (failing - fitting) / 2;
            (fits(std::string(middle, byte)) ? fitting : failing) = middle;
        }
        return fitting;
    }

    // The symbol the plug-in makes for the message, read back.
    SymbolCodewords symbolOf(const std::string& message) const {
        pmp::Image image;
        if (!encodeOrThrow(message, image)) {
            throw EncodeError("cannot measure the size " + size + ": the plug-in encodes no message in it " +
                              "with encodation " + encodation + " " + resultTag(PMP_MESSAGE_TOO_BIG));
        }
        return readSymbol(MonoBitmap::fromRecord(image.record()));
    }

  private:
    static ParameterList probeParameters(const std::string& size, const std::string& encodation) {
        // One pixel a module keeps the images small.
        EncodeSettings settings;
        settings.image.resolution = 1.0;
        settings.image.moduleWidth = 1.0;
        settings.symbol.parameters = {{"--size " + size, "symbolSize", size},
                                      {"--encodation " + encodation, "encodation", encodation}};
        return buildParameters(settings);
    }

    // False when the message is too long; throws for every other failure.
    bool encodeOrThrow(const std::string& message, pmp::Image& image) const {
        const int32_t result = encoder.encode(parameters.data(), parameters.count(),
                                              reinterpret_cast<const uint8_t*>(message.data()),
                                              static_cast<uint32_t>(message.size()), image);
        if (result != PMP_OK && result != PMP_MESSAGE_TOO_BIG) {
            throw EncodeError("cannot measure the size " + size + ": " + describeResult(result));
        }
        return result == PMP_OK;
    }

    bool fits(const std::string& message) const {
        pmp::Image image;
        return encodeOrThrow(message, image);
    }

    const pmp::Encoder& encoder;
    std::string size;
    std::string encodation;
    ParameterList parameters;
};

}  // namespace

ExitStatus runSizes(const std::vector<std::string>& arguments) {
    const CommandLine line({{'h', "help", false}, {0, "plugin", true}}, arguments);
    if (line.has("help")) {
        std::fputs(sizesHelp, stdout);
        return ExitStatus::success;
    }
    if (!line.operands().empty()) {
        throw UsageError("unexpected argument '" + line.operands().front() + "'");
    }
    const PluginSession session(locatePlugin(line.value("plugin")));
    const pmp::Encoder encoder(session.plugin());
    if (encoder.result() != PMP_OK) {
        throw PluginLoadError("the plug-in could not create an encoder: " + describeResult(encoder.result()));
    }
    // Bounds above every size's capacity: the largest symbol's data codewords, two digits or
    // three capitals in two codewords, one byte each.
    const auto mostCodewords = static_cast<size_t>(Table::dataCodewords[Table::largestSquare]);
    std::printf("%-8s %-10s %14s %7s %9s %6s\n", "size", "shape", "data codewords", "digits", "capitals",
                "bytes");
    for (size_t index = 0; index < static_cast<size_t>(Table::symbolCount); ++index) {
        const std::string size =
            std::to_string(Table::rows[index]) + "x" + std::to_string(Table::cols[index]);
        const CapacityProbe ascii(encoder, size, "ascii");
        // Capital letters take one ASCII codeword each, as any byte from 0 to 127 but digits does.
        const size_t codewords = ascii.longest('A', mostCodewords);
        // The symbol that the longest run fills shows whether the plug-in took both parameters.
        const SymbolCodewords filled = ascii.symbolOf(std::string(codewords, 'A'));
        const std::string made = std::to_string(filled.rows) + "x" + std::to_string(filled.cols);
        if (made != size) {
            throw EncodeError("the plug-in made a " + made + " symbol for --size " + size +
                              ": it does not support the parameter \"symbolSize\"");
        }
        if (filled.data.size() != codewords) {
            throw EncodeError("the plug-in fits " + std::to_string(codewords) + " capitals into the " +
                              std::to_string(filled.data.size()) + " data codewords of " + size +
                              ": it does not support \"encodation\" \"ascii\"");
        }
        const size_t digits = ascii.longest('7', 2 * codewords);
        const size_t capitals = CapacityProbe(encoder, size, "c40").longest('A', 3 * codewords / 2 + 1);
        const size_t bytes = CapacityProbe(encoder, size, "base256").longest('\xE9', codewords);
        std::printf("%-8s %-10s %14zu %7zu %9zu %6zu\n", size.c_str(), shapeOf(index), codewords, digits,
                    capitals, bytes);
    }
    return ExitStatus::success;
}

}  // namespace pmphost
