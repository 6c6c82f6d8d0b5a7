#pragma once

#include <cstdint>

namespace orv {
namespace editorindex {

// Parameter indices the window shows; a control's tag is its parameter's index.
enum : int32_t {
    kOutput = 0, kDrive = 1, kTransient = 2, kRelease = 3, kTransShape = 4, kLink = 5, kOversample = 6,
    kDetectorOrder = 7, kPower = 8, kScale = 9, kBits = 10, kNoiseShape = 11, kCalibrate = 12, kLeveller = 13,
    kMeterOvs = 14, kAutoOut = 15, kQuantize = 16, kAutoblack = 17, kMeterType = 18, kAttZoom = 19, kAttShow = 20,
    kPostMeter = 21,
};

constexpr int32_t kBackgroundBitmap = 128;
constexpr int32_t kGlowBitmap = 170;

}  // namespace editorindex
}  // namespace orv
