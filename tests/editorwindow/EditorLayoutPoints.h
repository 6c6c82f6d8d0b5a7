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
// The middle of the "Output" value field (410, 409, 484, 427); "-6" typed there is 0.5.
constexpr LayoutPoint kOutputField{447, 418, 0};
constexpr float kOutputMinusSix = 0.5f;
constexpr int32_t kOutputFieldLeft = 410, kOutputFieldTop = 409, kOutputFieldRight = 484, kOutputFieldBottom = 427;
// The upper zone of the "Calibrate" selector (269, 335, 302, 366): one step up from "off" is 0.375.
constexpr LayoutPoint kCalibrateUp{285, 340, 12};
constexpr float kCalibrateFirstStep = 0.375f;
// The logo, which opens the info panel (224, 370, 301, 401).
constexpr LayoutPoint kLogo{262, 385, -1};
// The preset strip: the program rocker's halves (340, 447, 370, 460), the name field (194, 447,
// 318, 461) and the program menu (320, 448, 333, 460).
constexpr LayoutPoint kRockerLeft{344, 453, -1};
constexpr LayoutPoint kRockerRight{366, 453, -1};
constexpr int32_t kNameFieldLeft = 194, kNameFieldTop = 447, kNameFieldRight = 318, kNameFieldBottom = 461;
constexpr LayoutPoint kNameField{256, 454, -1};
constexpr LayoutPoint kProgramMenu{326, 454, -1};
// The input meter (147, 38, 207, 408).
constexpr int32_t kInputMeterLeft = 147, kInputMeterTop = 38, kInputMeterRight = 207, kInputMeterBottom = 408;

}  // namespace orvtest
