#pragma once

#include <cmath>
#include <cstdint>

#include "plugin/ParameterTable.h"

namespace orv {

// Normalised values to engine quantities. Values outside 0..1 extrapolate.
inline double outputTargetFor(float v) { return std::pow(2.0, 2.0 * (static_cast<double>(v) - 1.0)); }
inline double driveTargetFor(float v) { return std::pow(2.0, 8.0 * (static_cast<double>(v) - 0.5)); }
inline double levellerTargetFor(float v) { return outputTargetFor(v); }
inline double transientMixFor(float v) {
    const double x = 1.4142136 * static_cast<double>(v);
    return 0.25 * x * x;
}
// 1 ms at 0, 50 ms at 0.5, 1000 ms at 1. A fractional power of a negative value has no
// real result, so values below 0 give the 1 ms of 0.
inline double releaseMsFor(float v) {
    const double x = v > 0.0f ? static_cast<double>(v) : 0.0;
    return std::pow(10.0, 3.0 * std::pow(x, 0.82030212));
}

// False for a value that is not a finite number or maps to a setting that is not one: far
// outside 0..1 the exponential mappings overflow (or, for the drive, underflow to 0, whose
// inverse is the automatic output gain), and an infinite target turns the gain glides into NaN.
inline bool mapsToFiniteSetting(int32_t index, float v) {
    if (!std::isfinite(v)) return false;
    switch (index) {
        case kOutput: return std::isfinite(outputTargetFor(v));
        case kDrive: return std::isfinite(driveTargetFor(v)) && std::isfinite(1.0 / driveTargetFor(v));
        case kLeveller: return std::isfinite(levellerTargetFor(v));
        case kTransient: return std::isfinite(transientMixFor(v));
        case kRelease: return std::isfinite(releaseMsFor(v));
        default: return true;
    }
}

}  // namespace orv
