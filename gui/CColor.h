/*
 * An 8-bit-per-channel colour that defaults to opaque black, packs into the surface's 0xAARRGGBB
 * word, and compares equal only when all four channels match.
 */
#pragma once

#include <cstdint>

namespace orv {

struct CColor {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 255;

    // The surface's 0xAARRGGBB word.
    uint32_t argb() const {
        // For example, red 255 with alpha 128 packs to 0x80FF0000.
        return (uint32_t(alpha) << 24) | (uint32_t(red) << 16) | (uint32_t(green) << 8) | uint32_t(blue);
    }
    bool operator==(const CColor& o) const {
        return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha;
    }
};

inline CColor MakeCColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) { return CColor{r, g, b, a}; }

}  // namespace orv
