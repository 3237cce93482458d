#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pmphost {

// One colour with its opacity, 8 bits a channel; alpha 255 is opaque, 0 fully transparent.
struct Rgba {
    uint8_t red = 0, green = 0, blue = 0, alpha = 255;

    bool operator==(const Rgba&) const = default;
    bool isOpaque() const { return alpha == 255; }
    bool isTransparent() const { return alpha == 0; }
};

// A process colour for print, each ink from 0 to 1; always opaque.
struct Cmyk {
    double cyan = 0, magenta = 0, yellow = 0, black = 0;

    bool operator==(const Cmyk&) const = default;
};

// The colours the dark and the light pixels of a bitmap are drawn in. A colour given in CMYK keeps
// an RGB rendering of itself in the Rgba (for what reads the colours as light), while the formats
// that can carry it (PDF, EPS) write the inks themselves.
struct ImageColours {
    Rgba dark{0, 0, 0, 255};
    Rgba light{255, 255, 255, 255};
    std::optional<Cmyk> darkCmyk;
    std::optional<Cmyk> lightCmyk;

    bool operator==(const ImageColours&) const = default;
    // Opaque black on opaque white, the colours of a plain one-bit image.
    bool isBlackOnWhite() const { return *this == ImageColours(); }
    bool hasCmyk() const { return darkCmyk || lightCmyk; }
};

// A colour as --fg and --bg take it: hex RGB(A), or "cmyk:" and the four inks in percent.
struct ColourOption {
    Rgba rgba;
    std::optional<Cmyk> cmyk;
};

// A hex colour: RRGGBB or RRGGBBAA, or the short forms RGB and RGBA (each digit doubled, as in
// CSS), with or without a leading '#'. Throws UsageError naming what.
Rgba parseColour(const std::string& text, const std::string& what);

// "cmyk:C,M,Y,K" with each ink in percent (0 to 100, decimals allowed), or a hex colour as
// parseColour reads it. Throws UsageError naming what.
ColourOption parseColourOption(const std::string& text, const std::string& what);

}  // namespace pmphost
