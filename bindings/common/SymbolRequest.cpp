#include "SymbolRequest.h"

#include "corvane_pmp.hpp"

namespace dmbind {

GenerationParameters::GenerationParameters(const SymbolRequest& request) {
    if (request.modulePixels) {
        addBytes("Type", "PaperMetaData");
    }
    addDouble("Resolution", request.resolution);
    addDouble("Width", request.width);
    addDouble("Height", request.height);
    if (request.modulePixels) {
        // Set 0 requires all three, although the plug-in reads only the module width.
        addInt("XSymWidth", *request.modulePixels);
        addInt("XSymHeight", *request.modulePixels);
        addInt("ECC", 0);
    } else if (request.moduleWidth) {
        addDouble("moduleWidth", *request.moduleWidth);
    }
    if (request.gs1) {
        addInt("gs1", 1);
    }
    const std::pair<const char*, const std::optional<std::string>*> texts[] = {
        {PMP_PARAM_SYMBOL_SHAPE, &request.shape},
        {PMP_PARAM_SYMBOL_SIZE, &request.size},
        {PMP_PARAM_ENCODATION, &request.encodation}};
    for (const auto& [name, value] : texts) {
        if (*value) {
            addBytes(name, **value);
        }
    }
    if (request.eci) {
        addInt(PMP_PARAM_ECI, *request.eci);
    }
    if (request.structuredAppend) {
        addBytes(PMP_PARAM_STRUCTURED_APPEND, *request.structuredAppend);
    }
    if (request.readerProgramming) {
        addInt(PMP_PARAM_READER_PROGRAMMING, 1);
    }
}

void GenerationParameters::addDouble(const char* name, double value) {
    records.push_back(pmp::doubleParam(name, value));
}

void GenerationParameters::addInt(const char* name, int32_t value) {
    records.push_back(pmp::intParam(name, value));
}

void GenerationParameters::addBytes(const char* name, const std::string& value) {
    records.push_back(pmp::bytesParam(name, texts.emplace_back(value)));
}

}  // namespace dmbind
