#include "Encoding.h"

#include <limits>

namespace dmbind {
namespace {

struct ResultText {
    int32_t code;
    const char* name;
    const char* meaning;
};

// The meanings of corvane_pmp.h, in the words a caller of the bindings reads in an exception.
constexpr ResultText resultTexts[] = {
    {PMP_OK, "OK", "success"},
    {PMP_CANNOT_CREATE, "CANNOT_CREATE", "the plug-in could not create its world or an encoder object"},
    {PMP_BAD_DATA, "BAD_DATA",
     "not a valid GS1 element string: check the Application Identifiers and their data"},
    {PMP_BAD_ARGUMENT, "BAD_ARGUMENT",
     "an option has a value the plug-in does not take, or options are combined in a way the standard "
     "forbids"},
    {PMP_GENERATION_FAILED, "GENERATION_FAILED", "the symbol could not be generated"},
    {PMP_MESSAGE_TOO_BIG, "MESSAGE_TOO_BIG", "the message is too long for the symbol sizes allowed"},
    {PMP_IMAGE_TOO_SMALL, "IMAGE_TOO_SMALL", "the image is too small for the symbol and its quiet zone"},
    {PMP_BAD_RESOLUTION, "BAD_RESOLUTION", "the resolution must be at least 1 pixel per unit"},
    {PMP_BAD_WIDTH, "BAD_WIDTH", "the image width is not valid"},
    {PMP_BAD_HEIGHT, "BAD_HEIGHT", "the image height is not valid"},
    {PMP_BAD_MODULE_WIDTH, "BAD_MODULE_WIDTH", "the module width is less than one pixel at this resolution"},
    {PMP_INTERNAL_ERROR, "INTERNAL_ERROR",
     "an internal error occurred in the plug-in (for instance, out of memory)"},
};

const ResultText* findResult(int32_t result) {
    for (const ResultText& text : resultTexts) {
        if (text.code == result) {
            return &text;
        }
    }
    return nullptr;
}

}  // namespace

EncodeOutcome encodeSymbol(const pmp::Encoder& encoder, const SymbolRequest& request, const uint8_t* data,
                           size_t length) {
    if (length > std::numeric_limits<uint32_t>::max()) {
        return {PMP_MESSAGE_TOO_BIG, std::nullopt};
    }
    const GenerationParameters parameters(request);
    pmp::Image image;
    const int32_t result =
        encoder.encode(parameters.data(), parameters.count(), data, static_cast<uint32_t>(length), image);
    if (result != PMP_OK) {
        return {result, std::nullopt};
    }
    return {PMP_OK, SymbolImage(image.record())};
}

const char* resultName(int32_t result) {
    const ResultText* text = findResult(result);
    return text == nullptr ? "UNKNOWN" : text->name;
}

const char* resultMeaning(int32_t result) {
    const ResultText* text = findResult(result);
    return text == nullptr ? "the plug-in returned a result code it does not document" : text->meaning;
}

}  // namespace dmbind
