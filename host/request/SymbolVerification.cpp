#include "request/SymbolVerification.h"

#include "base/HostError.h"
#include "gs1/ElementString.h"
#include "gs1lint/Gs1Lint.h"
#include "image/BitmapTransforms.h"
#include "iso16022/DataMatrixSymbolTable.h"
#include "label/HealthLabelData.h"
#include "readback/DataCodewordReader.h"
#include "readback/ReedSolomonCheck.h"
#include "readback/SymbolReader.h"

namespace pmphost {
namespace {

using Table = dmx::DataMatrixSymbolTable;

// The message as a reader of the symbol passes it on; nothing for an element string pmphost
// cannot split.
std::optional<std::string> expectedTransmission(const std::string& message, const VerifyContext& context) {
    if (context.gs1 && context.gs1Legacy) {
        return gs1Transmission(message);
    }
    if (context.gs1) {
        dmx::gs1::Elements elements;
        if (dmx::gs1::parseElementString(message, elements)) {
            return std::nullopt;
        }
        return dmx::gs1::unbracketed(elements);
    }
    if (context.profile != nullptr && context.profile->data == dmx::label::LabelData::IfaPpn) {
        return std::string(dmx::label::format06Header) + std::string(dmx::label::ifaFields(message)) +
               std::string(dmx::label::format06Trailer);
    }
    return message;
}

size_t blocksOf(const SymbolCodewords& symbol) {
    for (size_t index = 0; index < Table::rows.size(); ++index) {
        if (Table::rows[index] == symbol.rows && Table::cols[index] == symbol.cols) {
            return static_cast<size_t>(Table::blocks[index]);
        }
    }
    return 0;
}

// Reads the symbol back (inside a quiet zone of its own, so that a missing one is graded as fixed
// pattern damage rather than making the symbol unreadable) and checks its blocks and bytes.
void readBack(const MonoBitmap& drawn, const std::string& message, const VerifyContext& context,
              VerifyFindings& findings) {
    try {
        const OwnedBitmap framed = withQuietZone(drawn, 1);
        const SymbolCodewords symbol = readSymbol(framed.view());
        const std::vector<BlockErrors> blocks =
            checkErrorCorrection(symbol.data, symbol.errorCorrection, blocksOf(symbol));
        findings.unusedErrorCorrection = unusedErrorCorrection(blocks);
        const bool correctable =
            !blocks.empty() &&
            std::all_of(blocks.begin(), blocks.end(), [](const BlockErrors& b) { return b.correctable; });
        const std::optional<std::string> expected = expectedTransmission(message, context);
        findings.decoded = correctable && expected && transmittedData(symbol.data) == *expected;
        findings.decodeNote = !correctable ? "more errors than the error correction can correct"
                              : !expected  ? "the element string cannot be split to compare"
                                           : "the bytes read are not the message's";
    } catch (const HostError& error) {
        findings.decoded = false;
        findings.decodeNote = error.what();
    }
}

}  // namespace

VerifyReport verifyEncodedSymbol(const MonoBitmap& plugInImage, const std::string& message,
                                 const VerifyContext& context) {
    std::optional<OwnedBitmap> reshaped;
    if (context.style.quietZoneModules) {
        reshaped = withQuietZone(plugInImage, *context.style.quietZoneModules);
    }
    const MonoBitmap drawn = reshaped ? reshaped->view() : plugInImage;
    VerifyFindings findings;
    findings.profile = context.profile;
    findings.dotsPerInch = context.dotsPerInch;
    findings.grid = measureGrid(drawn);
    readBack(drawn, message, context, findings);
    const ImageColours& colours = context.style.colours;
    findings.lightReflectance = reflectanceOf(colours.light.red, colours.light.alpha);
    findings.darkReflectance = reflectanceOf(colours.dark.red, colours.dark.alpha);
    return gradeSymbol(findings);
}

}  // namespace pmphost
