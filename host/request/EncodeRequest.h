#pragma once

#include <optional>
#include <string>

#include "abi/ParameterList.h"
#include "corvane_pmp.hpp"
#include "request/EncodeSettings.h"

namespace pmphost {

// Why a message was not encoded: the reason in the user's terms and, for an element string the
// plug-in refused, the element it refused and why.
struct EncodeFailure {
    std::string reason;
    std::optional<std::string> gs1Refusal;
};

// What encode and batch send for each message: the generation parameters of the settings, and
// the reasons for a failure in the user's terms (the message is not UTF-8 under --utf8; the symbol
// option the plug-in refused; the fixed size the message does not fit).
class EncodeRequest {
  public:
    // Throws UsageError for a malformed --param.
    explicit EncodeRequest(const EncodeSettings& settings);
    EncodeRequest(const EncodeRequest&) = delete;
    EncodeRequest& operator=(const EncodeRequest&) = delete;

    const ParameterList& parameters() const { return records; }
    Gs1Checking gs1Checking() const { return settings.gs1Checking(); }
    std::string_view digitalLinkStem() const {
        return settings.digitalLinkStem ? std::string_view(*settings.digitalLinkStem) : std::string_view();
    }

    // Encodes message into image; on failure, why (and image is left as it was).
    std::optional<EncodeFailure> encode(const pmp::Encoder& encoder, const std::string& message,
                                        pmp::Image& image) const;
    // Why the plug-in refuses these parameters whatever the message, if it does: it checks the
    // parameters and the symbol options before it reads the message, so an empty message shows
    // what every message would meet (a resolution below 1, a module under one pixel, a parameter
    // or option it does not take).
    std::optional<std::string> parameterFault(const pmp::Encoder& encoder) const;

  private:
    std::string refusalReason(const pmp::Encoder& encoder, const std::string& message) const;
    std::string tooBigReason() const;

    EncodeSettings settings;
    ParameterList records;
};

}  // namespace pmphost
