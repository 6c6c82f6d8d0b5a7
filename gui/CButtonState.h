#pragma once

#include <cstdint>

#include "gui/PlatformWindow.h"

namespace orv {

// Mouse buttons and modifiers as the controls receive them.
using CButtonState = int32_t;
enum : int32_t {
    kLButton = 1 << 1,
    kMButton = 1 << 2,
    kRButton = 1 << 3,
    kShift = 1 << 4,
    kControl = 1 << 5,
    kAlt = 1 << 6,
    kApple = 1 << 7,
    kButton4 = 1 << 8,
    kButton5 = 1 << 9,
    kDoubleClick = 1 << 10,
};

enum CMouseEventResult : int32_t {
    kMouseEventNotImplemented = 0,
    kMouseEventHandled = 1,               // keep sending moves and the release
    kMouseEventNotHandled = 2,
    kMouseDownEventHandledButDontNeedMovedOrUpEvents = 3,
};

enum CMouseWheelAxis : int32_t { kMouseWheelAxisX = 0, kMouseWheelAxisY = 1 };

// A native window's button bits in the controls' terms.
inline CButtonState buttonStateOf(uint32_t pointerButtons) {
    constexpr uint32_t kSameBits = kPointerLeft | kPointerMiddle | kPointerRight | kPointerShift | kPointerControl |
                                   kPointerAlt;
    CButtonState state = static_cast<CButtonState>(pointerButtons & kSameBits);
    if (pointerButtons & kPointerDoubleClick) state |= kDoubleClick;
    return state;
}

}  // namespace orv
