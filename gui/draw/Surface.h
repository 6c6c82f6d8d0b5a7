#pragma once

#include <cstdint>
#include <vector>

#include "gui/PlatformWindow.h"
#include "gui/draw/PixelImage.h"

namespace orv {

// The frame's pixels: 0xAARRGGBB words, one row after the other. Every operation takes a clip
// rectangle and writes nothing outside it (nor outside the surface).
class Surface {
public:
    Surface() = default;
    Surface(int32_t width, int32_t height);

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    uint32_t pixel(int32_t x, int32_t y) const { return pixels_[index(x, y)]; }
    SurfaceView view() const { return SurfaceView{pixels_.data(), width_, height_, width_}; }
    PixelRect bounds() const { return PixelRect{0, 0, width_, height_}; }

    // Source-over blending of a colour (its alpha scaled by `alpha`, 0..1).
    void fill(const PixelRect& rect, uint32_t color, const PixelRect& clip, float alpha = 1.0f);
    // An outline of `lineWidth` pixels lying inside `rect`.
    void frame(const PixelRect& rect, int32_t lineWidth, uint32_t color, const PixelRect& clip, float alpha = 1.0f);
    // Pixels of `image` from (srcX, srcY) on, into `dest`, blended with their own alpha times `alpha`.
    void blit(const PixelImage& image, int32_t srcX, int32_t srcY, const PixelRect& dest, const PixelRect& clip,
              float alpha = 1.0f);
    // An 8-bit coverage mask (text glyphs) in one colour, its top left at (x, y).
    void blendMask(const uint8_t* mask, int32_t maskWidth, int32_t maskHeight, int32_t maskStride, int32_t x,
                   int32_t y, uint32_t color, const PixelRect& clip);

private:
    size_t index(int32_t x, int32_t y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
    }
    PixelRect clipped(const PixelRect& rect, const PixelRect& clip) const;

    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<uint32_t> pixels_;
};

// Source-over of one straight-alpha pixel onto another, with the source alpha scaled by 0..256.
uint32_t blendPixel(uint32_t dst, uint32_t src, uint32_t alpha256);

}  // namespace orv
