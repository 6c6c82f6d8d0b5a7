// What a native window reported, in order, and the surface it answers exposures with.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/PlatformWindow.h"

namespace orvtest {

// A known picture: every pixel differs from its neighbours, and `seed` changes every pixel.
inline uint32_t patternPixel(int32_t x, int32_t y, uint32_t seed) {
    // Channels wrap to eight bits and alpha is always opaque; for x 1, y 2, seed 0: red 7, green
    // 10, blue 3·3+1 = 10, giving 0xFF070A0A.
    const uint32_t red = (static_cast<uint32_t>(x) * 7u + seed) & 0xffu;
    const uint32_t green = (static_cast<uint32_t>(y) * 5u + seed * 3u) & 0xffu;
    const uint32_t blue = (static_cast<uint32_t>(x + y) * 3u + seed * 11u + 1u) & 0xffu;
    return 0xff000000u | (red << 16) | (green << 8) | blue;
}

class PatternSurface {
public:
    // Rows are padding pixels wider than the picture, so whoever reads view() must step by the
    // stride, not by the width.
    PatternSurface(int32_t width, int32_t height, uint32_t seed, int32_t padding = 8)
        : width_(width), height_(height), stride_(width + padding),
          pixels_(static_cast<size_t>(stride_) * static_cast<size_t>(height)) {
        fill(seed);
    }
    // The padding columns are filled with the pattern as well, since x runs to the stride and not
    // just to the width.
    void fill(uint32_t seed) {
        seed_ = seed;
        for (int32_t y = 0; y < height_; ++y)
            for (int32_t x = 0; x < stride_; ++x)
                pixels_[static_cast<size_t>(y) * static_cast<size_t>(stride_) + static_cast<size_t>(x)] =
                    patternPixel(x, y, seed);
    }
    uint32_t seed() const { return seed_; }
    orv::SurfaceView view() const { return {pixels_.data(), width_, height_, stride_}; }

private:
    int32_t width_;
    int32_t height_;
    int32_t stride_;
    uint32_t seed_ = 0;
    std::vector<uint32_t> pixels_;
};

class RecordingListener : public orv::PlatformWindowListener {
public:
    void onPointer(const orv::PointerEvent& event) override { pointer.push_back(event); }
    bool onKey(const orv::KeyEvent& event) override {
        keys.push_back(event);
        // Every key is reported as handled.
        return true;
    }
    void onExpose(const orv::PixelRect& rect) override {
        exposed.push_back(rect);
        // Each exposure is answered by presenting exactly the exposed rectangle of the surface,
        // and only when both window and surface are set.
        if (window && surface) window->present(surface->view(), rect);
    }
    void onTimer() override { ++timers; }
    void onFocusLost() override { ++focusLost; }

    std::vector<orv::PointerEvent> pointerOf(orv::PointerEvent::Type type) const {
        std::vector<orv::PointerEvent> found;
        for (const auto& event : pointer)
            if (event.type == type) found.push_back(event);
        return found;
    }
    // The timer count is left as it is.
    void clear() {
        pointer.clear();
        keys.clear();
        exposed.clear();
        focusLost = 0;
    }

    // Neither pointer is owned; both must outlive any exposure that reaches this listener.
    orv::PlatformWindow* window = nullptr;
    const PatternSurface* surface = nullptr;
    std::vector<orv::PointerEvent> pointer;
    std::vector<orv::KeyEvent> keys;
    std::vector<orv::PixelRect> exposed;
    int timers = 0;
    int focusLost = 0;
};

}  // namespace orvtest
