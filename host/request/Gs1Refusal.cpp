#include "request/Gs1Refusal.h"

#include "gs1lint/Gs1Lint.h"

namespace pmphost {

std::string describeGs1Refusal(const pmp::Encoder& encoder, const ParameterList& parameters,
                               std::string_view message) {
    return locateGs1Refusal(message, [&](std::string_view prefix) {
        pmp::Image image;
        return encoder.encode(parameters.data(), parameters.count(),
                              reinterpret_cast<const uint8_t*>(prefix.data()),
                              static_cast<uint32_t>(prefix.size()), image) == PMP_BAD_DATA;
    });
}

}  // namespace pmphost
