#pragma once

#include <optional>
#include <string>

#include "EncodeSettings.h"
#include "ParameterList.h"
#include "corvane_pmp.hpp"

namespace pmphost {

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

    // Encodes message into image; on failure, the reason (and image is left as it was).
    std::optional<std::string> encode(const pmp::Encoder& encoder, const std::string& message,
                                      pmp::Image& image) const;

  private:
    std::string refusalReason(const pmp::Encoder& encoder, const std::string& message) const;
    std::string tooBigReason() const;

    EncodeSettings settings;
    ParameterList records;
};

}  // namespace pmphost
