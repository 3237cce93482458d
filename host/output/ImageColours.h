#pragma once

#include <cstdint>
#include <string>

namespace pmphost {

// One colour with its opacity, 8 bits a channel; alpha 255 is opaque, 0 fully transparent.
struct Rgba {
    uint8_t red = 0, green = 0, blue = 0, alpha = 255;

    bool operator==(const Rgba&) const = default;
    bool isOpaque() const { return alpha == 255; }
    bool isTransparent() const { return alpha == 0; }
};

// The colours the dark and the light pixels of a bitmap are drawn in.
struct ImageColours {
    Rgba dark{0, 0, 0, 255};
    Rgba light{255, 255, 255, 255};

    bool operator==(const ImageColours&) const = default;
    // Opaque black on opaque white, the colours of a plain one-bit image.
    bool isBlackOnWhite() const { return *this == ImageColours(); }
};

// A hex colour: RRGGBB or RRGGBBAA, or the short forms RGB and RGBA (each digit doubled, as in
// CSS), with or without a leading '#'. Throws UsageError naming what.
Rgba parseColour(const std::string& text, const std::string& what);

}  // namespace pmphost
