// The grouped mean squares against the one-sample recurrence they stand for.
#include "engine/MeterMeanSquares.h"
#include "engine/MeterMeanSquareGroups.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "dsp/Simd.h"
#include "support/SimdWidths.h"

namespace orv {
namespace {

constexpr double kCoef = 1.7403e-4;  // 600 ms at 44.1 kHz

// Squares of a signal that jumps between loud, quiet and silent stretches, the two channels apart.
std::vector<StereoPair> squares(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> level(0.0, 1.0);
    std::vector<StereoPair> x(n);
    double l = 0.5, r = 0.0;
    for (size_t i = 0; i < n; ++i) {
        if (rng() % 2000 == 0) l = rng() % 3 == 0 ? 0.0 : level(rng);
        if (rng() % 3000 == 0) r = rng() % 3 == 0 ? 0.0 : level(rng);
        const double a = l * level(rng), b = r * level(rng);
        x[i] = {a * a, b * b};
    }
    return x;
}

// Runs the squares through in runs of the given lengths, cycling; the output gets the input's
// squares times 0.5. Returns the input mean squares read after every sample.
std::vector<StereoPair> readings(const std::vector<StereoPair>& x, std::initializer_list<int> runs) {
    MeterMeanSquares m;
    m.setCoefficient(kCoef);
    std::vector<StereoPair> y(x.size()), out;
    for (size_t i = 0; i < x.size(); ++i) y[i] = {0.5 * x[i].l, 0.5 * x[i].r};
    auto run = runs.begin();
    for (size_t at = 0; at < x.size();) {
        const int n = static_cast<int>(std::min<size_t>(*run, x.size() - at));
        m.run(x.data() + at, y.data() + at, n);
        at += n;
        StereoPair in, o;
        store(in, m.input());
        store(o, m.output());
        EXPECT_EQ(o.l, 0.5 * in.l) << "at " << at;  // a power of two scales exactly
        out.push_back(in);
        if (++run == runs.end()) run = runs.begin();
    }
    return out;
}

TEST(MeterMeanSquares, FollowsTheOneSampleRecurrenceUpToRounding) {
    const std::vector<StereoPair> x = squares(60000, 3);
    const std::vector<StereoPair> grouped = readings(x, {1});
    double ml = 0.0, mr = 0.0, worst = 0.0;
    for (size_t i = 0; i < x.size(); ++i) {
        ml = flushDenormal(ml + (x[i].l - ml) * kCoef);
        mr = flushDenormal(mr + (x[i].r - mr) * kCoef);
        for (auto [got, want] : {std::pair{grouped[i].l, ml}, std::pair{grouped[i].r, mr}}) {
            if (want == 0.0) {
                ASSERT_LT(got, 1e-40) << "sample " << i;
                continue;
            }
            worst = std::max(worst, std::fabs(got - want) / want);
        }
    }
    EXPECT_LT(worst, 1e-12);
    EXPECT_GT(ml, 0.0);
}

TEST(MeterMeanSquares, HowTheSamplesAreSplitIntoRunsDoesNotChangeTheBits) {
    const std::vector<StereoPair> x = squares(5000, 8);
    const std::vector<StereoPair> one = readings(x, {int(x.size())});
    for (auto runs : {std::initializer_list<int>{1}, {3}, {4}, {5, 2, 64, 7}, {64}}) {
        const std::vector<StereoPair> split = readings(x, runs);
        ASSERT_EQ(std::memcmp(&split.back(), &one.back(), sizeof(StereoPair)), 0) << *runs.begin();
    }
}

TEST(MeterMeanSquares, RestartDropsTheUnfinishedGroup) {
    MeterMeanSquares m;
    m.setCoefficient(0.5);
    const StereoPair ones[2] = {{1.0, 1.0}, {1.0, 1.0}};
    m.run(ones, ones, 2);
    m.restart(pairOf(0.25, 0.5), pairOf(2.0, 4.0));
    StereoPair in, out;
    store(in, m.input());
    store(out, m.output());
    EXPECT_EQ(in.l, 0.25);
    EXPECT_EQ(in.r, 0.5);
    EXPECT_EQ(out.r, 4.0);
    m.run(ones, ones, 1);
    store(in, m.input());
    EXPECT_EQ(in.l, 0.625);  // 0.25 + (1 - 0.25) * 0.5
}

// The wide kernels exist only where the build has them (not in the Windows builds): there these
// tests are left out rather than skipped, as a skipped test crashed the 32-bit suite under Wine
// on an emulated processor.
#ifdef ORV_AVX
// Each width the processor has, whichever of them the engine runs.
class MeterMeanSquareKernels : public ::testing::TestWithParam<SimdWidth> {};

TEST_P(MeterMeanSquareKernels, GiveThePlainKernelsBits) {
    const meansquaregroups::Kernel wide = meansquaregroups::wide(GetParam());
    if (wide == nullptr) GTEST_SKIP() << "not on this processor";
    const std::vector<StereoPair> x = squares(16 * 300, 5), y = squares(16 * 300, 6);
    double w[16];
    for (int k = 0; k < 16; ++k) w[k] = 0.01 * (1.0 + 0.37 * k);  // large enough that W's rounding shows in m
    const meansquaregroups::Weights weights{w, 0.3};
    StereoPair plainIn{0.25, 1e-3}, plainOut{0.0, 0.5}, wideIn = plainIn, wideOut = plainOut;
    for (int at = 0; at < 300; at += 30) {
        meansquaregroups::plain(x.data() + 16 * at, y.data() + 16 * at, 30, weights, plainIn, plainOut);
        wide(x.data() + 16 * at, y.data() + 16 * at, 30, weights, wideIn, wideOut);
        ASSERT_EQ(std::memcmp(&plainIn, &wideIn, sizeof plainIn), 0) << at;
        ASSERT_EQ(std::memcmp(&plainOut, &wideOut, sizeof plainOut), 0) << at;
    }
    EXPECT_GT(plainIn.l, 0.0);
}

INSTANTIATE_TEST_SUITE_P(Widths, MeterMeanSquareKernels, allSimdWidths(), simdWidthName);

#endif  // ORV_AVX

}  // namespace
}  // namespace orv
