#include "SymbolCases.h"

#include <cstring>

namespace dmxtest {

namespace {

GenParamRecord named(const char* name, GenParamKind kind) {
    GenParamRecord record{};
    std::strncpy(record.name, name, sizeof record.name - 1);
    record.kind = kind;
    return record;
}

GenParamRecord real(const char* name, double value) {
    GenParamRecord record = named(name, PMP_KIND_DOUBLE);
    record.value.doubleValue = value;
    return record;
}

GenParamRecord integer(const char* name, int32_t value) {
    GenParamRecord record = named(name, PMP_KIND_INT);
    record.value.intValue = value;
    return record;
}

GenParamRecord shortInteger(const char* name, int16_t value) {
    GenParamRecord record = named(name, PMP_KIND_SHORT);
    record.value.shortValue = value;
    return record;
}

GenParamRecord text(const char* name, const char* value) {
    GenParamRecord record = named(name, PMP_KIND_BYTES);
    record.value.bytesValue = reinterpret_cast<const uint8_t*>(value);
    record.size = static_cast<uint32_t>(std::strlen(value));
    return record;
}

std::vector<uint8_t> bytes(const std::string& value) {
    return std::vector<uint8_t>(value.begin(), value.end());
}

// Standard set (1): sizes in units at a resolution, the module width in units.
std::vector<GenParamRecord> standard(double resolution, double width, double height, double moduleWidth) {
    return {real("Resolution", resolution), real("Width", width), real("Height", height),
            real("moduleWidth", moduleWidth)};
}

std::vector<uint8_t> binaryMessage() {
    std::vector<uint8_t> message;
    uint32_t state = 12345;
    for (int i = 0; i < 60; ++i) {
        state = state * 1103515245u + 12345u;
        message.push_back(static_cast<uint8_t>(state >> 24));
    }
    message[7] = 0;  // a NUL inside the message
    return message;
}

std::vector<SymbolCase> makeCases() {
    std::vector<SymbolCase> cases;
    cases.push_back({"ascii-digits",
                     {real("Resolution", 300.0), real("Width", 0.0), real("Height", 0.0)},
                     bytes("0123456789012345678901234567890123456789")});
    cases.push_back({"c40-upper-case", standard(300.0, 0.0, 0.0, 0.01),
                     bytes("DATA MATRIX ECC 200 CROSS-BUILD CHECK 2024")});
    cases.push_back({"text-lower-case", standard(300.0, 0.0, 0.0, 0.007),
                     bytes("the quick brown fox jumps over the lazy dog")});
    cases.push_back({"x12", standard(300.0, 0.0, 0.0, 0.01), bytes("ABC*123>XYZ 789\rDEF*456>UVW 012\r")});
    cases.push_back({"base256-binary", standard(300.0, 0.0, 0.0, 0.01), binaryMessage()});
    cases.push_back({"gs1-element-string",
                     {real("Resolution", 300.0), real("Width", 0.0), real("Height", 0.0), integer("gs1", 1)},
                     bytes("(01)09501101530003(17)250101(10)AB12"),
                     true});
    cases.push_back(
        {"paper-metadata-set",
         {text("Type", "PaperMetaData"), real("Width", 0.0), real("Height", 0.0), real("Resolution", 600.0),
          integer("XSymWidth", 3), integer("XSymHeight", 3), integer("ECC", 0)},
         bytes("Paper metadata set, 3 pixel modules")});
    cases.push_back({"codeword-count-set",
                     {shortInteger("nCodeWordCol", 0), shortInteger("nCodeWordRow", 0), real("Width", 0.6),
                      real("Height", 0.6), real("XSymWidth", 0.01), shortInteger("XSymHeight", 0),
                      shortInteger("ECC", 0)},
                     bytes("Codeword count set at the default 300")});
    cases.push_back({"centred-in-larger-image", standard(200.0, 1.0, 0.5, 0.02), bytes("Centred")});
    cases.push_back({"one-pixel-modules",
                     {real("Resolution", 72.0), real("Width", 0.0), real("Height", 0.0)},
                     bytes("One pixel per module at 72")});
    cases.push_back({"largest-symbol", standard(300.0, 0.0, 0.0, 0.0067), bytes(std::string(3000, '7'))});
    return cases;
}

}  // namespace

const std::vector<SymbolCase>& symbolCases() {
    static const std::vector<SymbolCase> cases = makeCases();
    return cases;
}

std::string symbolFileName(const SymbolCase& symbolCase) {
    return symbolCase.name + ".pbm";
}

std::vector<uint8_t> invertedPixels(const uint8_t* pixels, size_t byteCount) {
    std::vector<uint8_t> inverted(pixels, pixels + byteCount);
    for (uint8_t& byte : inverted) {
        byte = static_cast<uint8_t>(~byte);
    }
    return inverted;
}

}  // namespace dmxtest
