/*
 * Builds the fixed list of encode requests and hands the same list to each caller. Everything in
 * it comes from constants and exact integer arithmetic, so separate builds make identical requests
 * and their images can be compared bit for bit. A case's name leads to its image file through
 * symbolFileName, which the checking side uses to find the file again, so names have to be unique
 * and usable as file names. invertedPixels converts between the plug-in's pixels and those of the
 * file.
 */
#include "SymbolCases.h"

namespace dmxtest {

namespace {

// Standard set (1): sizes in units at a resolution, the module width in units.
ParamRecords standard(double resolution, double width, double height, double moduleWidth) {
    return ParamRecords()
        .addDouble("Resolution", resolution)
        .addDouble("Width", width)
        .addDouble("Height", height)
        .addDouble("moduleWidth", moduleWidth);
}

// Standard set with the default module width and the default image size.
ParamRecords standardDefaults(double resolution) {
    // moduleWidth is left out instead of being set to 0, so the default comes from the encoder.
    return ParamRecords()
        .addDouble("Resolution", resolution)
        .addDouble("Width", 0.0)
        .addDouble("Height", 0.0);
}

std::string binaryMessage() {
    std::string message;
    uint32_t state = 12345;
    for (int i = 0; i < 60; ++i) {
        // Unsigned arithmetic wraps at 32 bits by definition, so the bytes are the same on each
        // target, which rand() would not ensure. The top byte is taken because the low bits of
        // such a generator repeat after a few steps. The first state is 3554416254, which gives
        // the byte 211.
        state = state * 1103515245u + 12345u;
        message.push_back(static_cast<char>(state >> 24));
    }
    message[7] = '\0';  // a NUL inside the message
    return message;
}

std::vector<SymbolCase> makeCases() {
    std::vector<SymbolCase> cases;
    // pmphost's request for a message without options: the cross builds compare its PBM with this.
    cases.push_back({"ascii-digits", standardDefaults(300.0), "0123456789012345678901234567890123456789"});
    cases.push_back(
        {"c40-upper-case", standard(300.0, 0.0, 0.0, 0.01), "DATA MATRIX ECC 200 CROSS-BUILD CHECK 2024"});
    cases.push_back(
        {"text-lower-case", standard(300.0, 0.0, 0.0, 0.007), "the quick brown fox jumps over the lazy dog"});
    cases.push_back({"x12", standard(300.0, 0.0, 0.0, 0.01), "ABC*123>XYZ 789\rDEF*456>UVW 012\r"});
    cases.push_back({"base256-binary", standard(300.0, 0.0, 0.0, 0.01), binaryMessage()});
    // The expected text is split after \x1d because a hex escape takes in all hex digits that
    // follow, and would swallow the 17250101.
    cases.push_back({"gs1-element-string", standardDefaults(300.0).addInt("gs1", 1),
                     "(01)09501101530003(10)AB12(17)250101",
                     "010950110153000310AB12\x1d"
                     "17250101"});
    cases.push_back({"paper-metadata-set",
                     ParamRecords()
                         .addBytes("Type", "PaperMetaData")
                         .addDouble("Width", 0.0)
                         .addDouble("Height", 0.0)
                         .addDouble("Resolution", 600.0)
                         .addInt("XSymWidth", 3)
                         .addInt("XSymHeight", 3)
                         .addInt("ECC", 0),
                     "Paper metadata set, 3 pixel modules"});
    cases.push_back({"codeword-count-set",
                     ParamRecords()
                         .addShort("nCodeWordCol", 0)
                         .addShort("nCodeWordRow", 0)
                         .addDouble("Width", 0.6)
                         .addDouble("Height", 0.6)
                         .addDouble("XSymWidth", 0.01)
                         .addShort("XSymHeight", 0)
                         .addShort("ECC", 0),
                     "Codeword count set at the default 300"});
    cases.push_back({"centred-in-larger-image", standard(200.0, 1.0, 0.5, 0.02), "Centred"});
    cases.push_back({"one-pixel-modules", standardDefaults(72.0), "One pixel per module at 72"});
    // 3000 digits make 1500 codewords as digit pairs, more than the 1304 that the 132 x 132 symbol
    // holds, so only 144 x 144 is left.
    cases.push_back({"largest-symbol", standard(300.0, 0.0, 0.0, 0.0067), std::string(3000, '7'), "", false});
    cases.push_back({"rectangle-minimal",
                     standard(300.0, 0.0, 0.0, 0.01)
                         .addBytes("symbolShape", "rectangle")
                         .addBytes("encodation", "minimal"),
                     "RECTANGLE 16X48 minimal encodation 0123456789"});
    // The empty string keeps the case out of the GS1 comparison; the two flags after it are
    // zxingReads and dmtxReads, in that order.
    cases.push_back(
        {"dmre-edifact",
         standard(300.0, 0.0, 0.0, 0.01).addBytes("symbolSize", "26x64").addBytes("encodation", "edifact"),
         "UNH+1+ORDERS:D:96A:UN:EAN008'BGM+220+4711'DTM+137:20261223:102'", "", true, false});
    return cases;
}

}  // namespace

const std::vector<SymbolCase>& symbolCases() {
    // Built on the first call, so it is ready even when a test suite is instantiated from it, and
    // the reference stays valid for the rest of the program.
    static const std::vector<SymbolCase> cases = makeCases();
    return cases;
}

std::string symbolFileName(const SymbolCase& symbolCase) {
    return symbolCase.name + ".pbm";
}

std::vector<uint8_t> invertedPixels(const uint8_t* pixels, size_t byteCount) {
    std::vector<uint8_t> inverted(pixels, pixels + byteCount);
    for (uint8_t& byte : inverted) {
        // Unused bits at the end of a row are flipped too, and ~ works on int, hence the cast.
        // Applying the function twice gives back the input, so it serves both directions.
        byte = static_cast<uint8_t>(~byte);
    }
    return inverted;
}

}  // namespace dmxtest
