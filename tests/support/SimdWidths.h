#pragma once

#include <gtest/gtest.h>

#include <string>

#include "dsp/SimdWidth.h"

namespace orv {

// Tests of kernels chosen at run time, instantiated once per width; a width the processor lacks
// skips itself.
inline auto allSimdWidths() { return ::testing::Values(SimdWidth::kAvx2, SimdWidth::kAvx512); }

inline std::string simdWidthName(const ::testing::TestParamInfo<SimdWidth>& info) {
    return info.param == SimdWidth::kAvx2 ? "Avx2" : "Avx512";
}

}  // namespace orv
