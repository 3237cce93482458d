#pragma once

#include <string_view>

namespace dmx::gs1 {

// The code lists some linters check against.

// ISO 3166-1 numeric country codes.
bool isIso3166Numeric(std::string_view code);
// ISO 3166-1 alpha-2 country codes.
bool isIso3166Alpha2(std::string_view code);
// ISO 4217 numeric currency codes.
bool isIso4217Numeric(std::string_view code);
// The ISO 3166-1 alpha-2 codes of the countries that issue IBANs (ISO 13616 registry).
bool isIbanCountry(std::string_view code);
// UN/ECE Recommendation 21 package type codes, with the codes GS1 adds to them.
bool isPackageType(std::string_view code);

}  // namespace dmx::gs1
