/*
 * Draws into a Surface's row-major pixel vector. fill, frame, blit and blendMask first cut their
 * target rectangle down to the caller's clip and the surface bounds, then walk it row by row. Each
 * pixel is either stored directly when the result is surely opaque, or combined through
 * blendPixel, the straight-alpha source-over they all share. Float opacities are turned into a
 * 0..256 scale first, where 256 leaves the source alpha unchanged.
 */
#include "gui/draw/Surface.h"

#include <algorithm>
#include <cmath>

#include "gui/draw/PixelRectOps.h"

namespace orv {

namespace {

// NaN and values at or below 0 give 0, and values of 1 or more give 256; anything between is
// rounded, so 0.5 gives 128.
uint32_t alpha256Of(float alpha) {
    if (!(alpha > 0.0f)) return 0;
    if (alpha >= 1.0f) return 256;
    return static_cast<uint32_t>(std::lround(alpha * 256.0f));
}

}  // namespace

uint32_t blendPixel(uint32_t dst, uint32_t src, uint32_t alpha256) {
    // With alpha256 at 256 this returns the source alpha exactly, since (a·256+128)>>8 = a; with
    // 128, a source alpha of 255 gives (32640+128)>>8 = 128.
    const uint32_t sa = ((src >> 24) * alpha256 + 128) >> 8;  // 0..255
    if (sa == 0) return dst;
    // A fully covering source replaces the pixel, with its alpha forced to 0xFF.
    if (sa == 255) return src | 0xFF000000u;
    const uint32_t da = dst >> 24;
    // Resulting alpha and colour for straight alpha: out = src·sa + dst·da·(1 − sa), over outA.
    const uint32_t dstWeight = da * (255 - sa) / 255;
    // For example, an opaque dst under sa 128 gives dstWeight 255·127/255 = 127 and outA 255.
    const uint32_t outA = sa + dstWeight;
    auto channel = [&](int shift) {
        const uint32_t s = (src >> shift) & 0xFF;
        const uint32_t d = (dst >> shift) & 0xFF;
        // Adding outA/2 rounds to the nearest value, and outA ≥ sa ≥ 1 here, so there is no
        // division by zero; s 255 over d 0 at sa 128 and outA 255 gives 32767/255 = 128.
        return ((s * sa + d * dstWeight + outA / 2) / outA) << shift;
    };
    return (outA << 24) | channel(16) | channel(8) | channel(0);
}

// Negative sizes become 0, and every pixel starts as opaque black.
Surface::Surface(int32_t width, int32_t height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0xFF000000u) {}

// Intersecting with both keeps every write inside the clip and inside the pixel vector.
PixelRect Surface::clipped(const PixelRect& rect, const PixelRect& clip) const {
    return intersection(intersection(rect, clip), bounds());
}

void Surface::fill(const PixelRect& rect, uint32_t color, const PixelRect& clip, float alpha) {
    const PixelRect r = clipped(rect, clip);
    const uint32_t a = alpha256Of(alpha);
    // Only a full-strength opaque colour can skip blending; otherwise each pixel goes through
    // blendPixel.
    const bool opaque = a == 256 && (color >> 24) == 0xFF;
    for (int32_t y = r.top; y < r.bottom; ++y) {
        uint32_t* row = &pixels_[index(0, y)];
        for (int32_t x = r.left; x < r.right; ++x) row[x] = opaque ? color : blendPixel(row[x], color, a);
    }
}

void Surface::frame(const PixelRect& rect, int32_t lineWidth, uint32_t color, const PixelRect& clip, float alpha) {
    if (lineWidth <= 0 || isEmpty(rect)) return;
    // The four bands below never overlap, so a translucent colour is applied once per pixel. For a
    // 10×3 rect with lineWidth 5, w is min(5, max(5, 2)) = 5, innerTop is clamped to the bottom,
    // and the top band alone covers all three rows while the other bands come out empty.
    const int32_t w = std::min(lineWidth, std::max((rect.right - rect.left + 1) / 2, (rect.bottom - rect.top + 1) / 2));
    const int32_t innerTop = std::min(rect.top + w, rect.bottom);
    const int32_t innerBottom = std::max(rect.bottom - w, innerTop);
    fill(PixelRect{rect.left, rect.top, rect.right, innerTop}, color, clip, alpha);
    fill(PixelRect{rect.left, innerBottom, rect.right, rect.bottom}, color, clip, alpha);
    fill(PixelRect{rect.left, innerTop, std::min(rect.left + w, rect.right), innerBottom}, color, clip, alpha);
    fill(PixelRect{std::max(rect.right - w, rect.left + w), innerTop, rect.right, innerBottom}, color, clip, alpha);
}

void Surface::blit(const PixelImage& image, int32_t srcX, int32_t srcY, const PixelRect& dest, const PixelRect& clip,
                   float alpha) {
    // Only the part of `dest` that the image covers from (srcX, srcY) on.
    const PixelRect source{dest.left - srcX, dest.top - srcY, dest.left - srcX + image.width,
                           dest.top - srcY + image.height};
    // For example, dest.left 100 with srcX 20 puts source.left at 80, so surface column 100 reads
    // image column 20, and columns the image does not reach are left out.
    const PixelRect r = clipped(intersection(dest, source), clip);
    const uint32_t a = alpha256Of(alpha);
    // Nothing is written when no pixel remains or the opacity rounds to zero.
    if (isEmpty(r) || a == 0) return;
    for (int32_t y = r.top; y < r.bottom; ++y) {
        uint32_t* row = &pixels_[index(0, y)];
        const uint32_t* from = &image.pixels[static_cast<size_t>(y - source.top) * static_cast<size_t>(image.width)];
        for (int32_t x = r.left; x < r.right; ++x) {
            const uint32_t s = from[x - source.left];
            row[x] = (a == 256 && (s >> 24) == 0xFF) ? s : blendPixel(row[x], s, a);
        }
    }
}

// The mask is addressed with its own stride, and coverage 0..255 is mapped onto 0..256 with
// rounding: 255 gives 256 and 128 gives (32768+127)/255 = 128.
void Surface::blendMask(const uint8_t* mask, int32_t maskWidth, int32_t maskHeight, int32_t maskStride, int32_t x,
                        int32_t y, uint32_t color, const PixelRect& clip) {
    const PixelRect r = clipped(PixelRect{x, y, x + maskWidth, y + maskHeight}, clip);
    for (int32_t py = r.top; py < r.bottom; ++py) {
        uint32_t* row = &pixels_[index(0, py)];
        const uint8_t* coverage = mask + static_cast<size_t>(py - y) * static_cast<size_t>(maskStride);
        for (int32_t px = r.left; px < r.right; ++px) {
            const uint32_t c = coverage[px - x];
            // Uncovered mask pixels leave the surface untouched.
            if (c == 0) continue;
            row[px] = blendPixel(row[px], color, (c * 256 + 127) / 255);
        }
    }
}

}  // namespace orv
