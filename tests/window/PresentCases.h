// The rectangles every native window must show exactly, and the check of what it showed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "RecordingListener.h"
#include "gui/PlatformWindow.h"

namespace orvtest {

struct PresentCase {
    const char* name;
    orv::PixelRect rect;
    orv::PixelRect expectChanged;  // the part of the window that must show the new picture
};

inline std::vector<PresentCase> presentCases(int32_t width, int32_t height) {
    return {
        {"whole", {0, 0, width, height}, {0, 0, width, height}},
        {"inner", {17, 23, 131, 97}, {17, 23, 131, 97}},
        {"one pixel", {5, 6, 6, 7}, {5, 6, 6, 7}},
        {"beyond the edges", {-30, 150, width + 80, height + 60}, {0, 150, width, height}},
        {"inverted", {50, 50, 10, 10}, {0, 0, 0, 0}},
    };
}

// `shown` (0x00RRGGBB, row by row) must hold pattern `after` inside the changed part and pattern
// `before` everywhere else.
inline void expectPresented(const std::vector<uint32_t>& shown, int32_t width, int32_t height,
                            const PresentCase& c, uint32_t before, uint32_t after) {
    ASSERT_EQ(shown.size(), static_cast<size_t>(width) * static_cast<size_t>(height));
    int wrong = 0;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const bool changed = x >= c.expectChanged.left && x < c.expectChanged.right &&
                                 y >= c.expectChanged.top && y < c.expectChanged.bottom;
            const uint32_t expected = patternPixel(x, y, changed ? after : before) & 0xffffffu;
            const uint32_t actual = shown[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
            if (actual != expected && wrong++ < 3)
                ADD_FAILURE() << "pixel " << x << "," << y << " shows " << std::hex << actual << ", expected "
                              << expected;
        }
    }
    EXPECT_EQ(wrong, 0);
}

}  // namespace orvtest
