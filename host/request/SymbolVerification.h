#pragma once

#include <optional>
#include <string>

#include "image/MonoBitmap.h"
#include "label/LabelProfiles.h"
#include "output/OutputStyle.h"
#include "readback/SymbolGrading.h"

namespace pmphost {

// What a verification of an encoded message needs besides the plug-in's image.
struct VerifyContext {
    const dmx::label::LabelProfile* profile = nullptr;
    double dotsPerInch = 0.0;
    // The message is sent in GS1 mode, read by the plug-in's built-in table when gs1Legacy, else by
    // the GS1 Barcode Syntax Dictionary.
    bool gs1 = false;
    bool gs1Legacy = false;
    // The image as it is written: its quiet zone and colours (rotation changes no grade).
    OutputStyle style;
};

// Verifies the symbol as pmphost draws it: the quiet zone of the style applied, the symbol read
// back by pmphost's reader with the Reed-Solomon check of every block, its bytes compared with the
// message as a reader passes it on, the geometry measured, the contrast taken from the colours.
VerifyReport verifyEncodedSymbol(const MonoBitmap& plugInImage, const std::string& message,
                                 const VerifyContext& context);

}  // namespace pmphost
