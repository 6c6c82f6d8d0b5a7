#include "engine/InputGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orv {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The final clip, on the left and the right lane alike: a NaN that reaches it is silence, never
// full scale, while every number (infinities included) is held to -1 .. 1.
TEST(FinalClip, HoldsNumbersToFullScaleAndSilencesNaN) {
    const struct {
        double in, out;
    } cases[] = {{0.5, 0.5},   {-0.25, -0.25}, {1.0, 1.0},  {-1.0, -1.0}, {2.5, 1.0},   {-3.5, -1.0},
                 {1e300, 1.0}, {-1e300, -1.0}, {kInf, 1.0}, {-kInf, -1.0}, {kNaN, 0.0}, {-kNaN, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        const DoublePair leftOnly = clippedOutput(pairOf(c.in, 0.25));
        const DoublePair rightOnly = clippedOutput(pairOf(-0.25, c.in));
        EXPECT_EQ(left(leftOnly), c.out);
        EXPECT_EQ(right(leftOnly), 0.25);
        EXPECT_EQ(right(rightOnly), c.out);
        EXPECT_EQ(left(rightOnly), -0.25);
    }
}

}  // namespace
}  // namespace orv
