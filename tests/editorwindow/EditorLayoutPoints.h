// Places in the editor window that the host-level tests touch, from the editor's layout.
#pragma once

#include <cstdint>

namespace orvtest {

struct LayoutPoint {
    int32_t x;
    int32_t y;
    int32_t parameter;
};

constexpr int32_t kEditorWidth = 524;
constexpr int32_t kEditorHeight = 462;
// The middle of the "Power" button (245, 400, 280, 435).
constexpr LayoutPoint kPowerButton{262, 417, 8};
// The middle of the "Drive" knob (52, 349, 108, 404).
constexpr LayoutPoint kDriveKnob{80, 376, 1};
// The middle of the "Transient" knob (55, 169, 105, 217), whose wheel notch is 0.05.
constexpr LayoutPoint kTransientKnob{80, 193, 2};
constexpr float kTransientWheelStep = 0.05f;

}  // namespace orvtest
