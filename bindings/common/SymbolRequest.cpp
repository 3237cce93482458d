#include "SymbolRequest.h"

#include <utility>

namespace dmbind {

pmphost::ParameterList generationParameters(const SymbolRequest& request) {
    std::vector<pmphost::OptionRecord> options;
    const auto addText = [&](const char* name, const std::optional<std::string>& value) {
        if (value) {
            options.push_back({name, *value});
        }
    };
    addText(PMP_PARAM_PROFILE, request.profile);
    addText(PMP_PARAM_GS1_SYNTAX, request.gs1Syntax);
    addText(PMP_PARAM_SYMBOL_SHAPE, request.shape);
    addText(PMP_PARAM_SYMBOL_SIZE, request.size);
    addText(PMP_PARAM_ENCODATION, request.encodation);
    if (request.eci) {
        options.push_back({PMP_PARAM_ECI, *request.eci});
    }
    addText(PMP_PARAM_STRUCTURED_APPEND, request.structuredAppend);
    if (request.readerProgramming) {
        options.push_back({PMP_PARAM_READER_PROGRAMMING, 1});
    }
    addText(PMP_PARAM_ENCODATION_SCHEMES, request.encodationSchemes);
    addText(PMP_PARAM_SYMBOL_SIZE_MIN, request.sizeMin);
    addText(PMP_PARAM_SYMBOL_SIZE_MAX, request.sizeMax);
    addText(PMP_PARAM_INTERLEAVE_144, request.interleave144);
    return pmphost::requestRecords(request.image, request.gs1, options);
}

}  // namespace dmbind
