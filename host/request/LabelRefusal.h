#pragma once

#include <optional>
#include <string>

#include "label/LabelProfiles.h"

namespace pmphost {

// The rule of the profile that the message breaks, in the user's terms ("--profile eu-fmd requires
// (17)", "HIBC check character at byte 14 is H, should be G"), or nothing when the message passes
// the profile's own rules (then the GS1 element string itself is at fault). gs1: sent in GS1 mode.
std::optional<std::string> describeProfileFault(const dmx::label::LabelProfile& profile,
                                                const std::string& message, bool gs1);

// Why the profile finds no module at the resolution, with the nearest resolutions where it does.
std::string describeNoModuleFits(const dmx::label::LabelProfile& profile, double dotsPerInch);

}  // namespace pmphost
