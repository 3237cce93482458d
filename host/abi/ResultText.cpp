#include "abi/ResultText.h"

#include "corvane_pmp.h"

namespace pmphost {
namespace {

struct ResultText {
    int32_t code;
    const char* name;
    const char* meaning;
};

const ResultText resultTexts[] = {
    {PMP_OK, "PMP_OK", "success"},
    {PMP_CANNOT_CREATE, "PMP_CANNOT_CREATE", "the plug-in could not create its world or an encoder object"},
    {PMP_BAD_DATA, "PMP_BAD_DATA",
     "not a valid GS1 element string: check the Application Identifiers and their data"},
    {PMP_BAD_ARGUMENT, "PMP_BAD_ARGUMENT",
     "a generation parameter is missing or has the wrong kind, or the request is malformed"},
    {PMP_GENERATION_FAILED, "PMP_GENERATION_FAILED", "the symbol could not be generated"},
    {PMP_MESSAGE_TOO_BIG, "PMP_MESSAGE_TOO_BIG", "message too long for the largest symbol (144 x 144)"},
    {PMP_IMAGE_TOO_SMALL, "PMP_IMAGE_TOO_SMALL", "image too small for the symbol and its quiet zone"},
    {PMP_BAD_RESOLUTION, "PMP_BAD_RESOLUTION", "the resolution must be at least 1 pixel per unit"},
    {PMP_BAD_WIDTH, "PMP_BAD_WIDTH", "the image width is not valid"},
    {PMP_BAD_HEIGHT, "PMP_BAD_HEIGHT", "the image height is not valid"},
    {PMP_BAD_MODULE_WIDTH, "PMP_BAD_MODULE_WIDTH",
     "the module width is less than one pixel at this resolution"},
    {PMP_INTERNAL_ERROR, "PMP_INTERNAL_ERROR", "internal error in the plug-in (for instance, out of memory)"},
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

std::string describeResult(int32_t result) {
    const ResultText* text = findResult(result);
    return text == nullptr ? "the plug-in returned a result code it does not document " + resultTag(result)
                           : std::string(text->meaning) + " " + resultTag(result);
}

std::string resultTag(int32_t result) {
    const ResultText* text = findResult(result);
    return "[result " + std::to_string(result) + (text == nullptr ? "" : std::string(", ") + text->name) +
           "]";
}

}  // namespace pmphost
