#include "Encoding.h"

#include <limits>
#include <string_view>

namespace dmbind {

EncodeOutcome encodeSymbol(const pmp::Encoder& encoder, const SymbolRequest& request, const uint8_t* data,
                           size_t length) {
    if (length > std::numeric_limits<uint32_t>::max()) {
        return {PMP_MESSAGE_TOO_BIG, std::nullopt};
    }
    const pmphost::ParameterList parameters = generationParameters(request);
    pmp::Image image;
    const int32_t result =
        encoder.encode(parameters.data(), parameters.count(), data, static_cast<uint32_t>(length), image);
    if (result != PMP_OK) {
        return {result, std::nullopt};
    }
    return {PMP_OK, SymbolImage(image.record())};
}

const char* resultName(int32_t result) {
    // The bindings name a code as their callers compare it, without the header's prefix.
    constexpr std::string_view prefix = "PMP_";
    const char* name = pmp::resultName(result);
    return name == nullptr ? "UNKNOWN" : name + prefix.size();
}

}  // namespace dmbind
