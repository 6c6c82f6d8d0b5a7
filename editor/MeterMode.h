#pragma once

#include <cstdint>

#include "vst/StepHelpers.h"

namespace orv {

// The meters' display mode: 0 peak, 1 K-12, 2 K-14, 3 K-20.
enum MeterMode : int32_t { kMeterPeak = 0, kMeterK12 = 1, kMeterK14 = 2, kMeterK20 = 3 };

// From the "Scale" and "MeterType" values.
inline int32_t meterModeOf(float scale, float meterType) {
    return clampedStepIndex(meterType, 2) == 0 ? kMeterPeak : 1 + clampedStepIndex(scale, 3);
}

// dB above 0 dBFS at which each mode's scale reads 0.
inline float scaleOffsetDb(int32_t mode) {
    switch (mode) {
        case kMeterK12: return 12.0f;
        case kMeterK14: return 14.0f;
        case kMeterK20: return 20.0f;
        default: return 0.0f;
    }
}

}  // namespace orv
