/*
 * Tests the smoothing kernel and the two convolvers that apply it to a stereo stream:
 * BlockConvolver in the frequency domain and DirectConvolver in the time domain. The kernel tests
 * pin the eight-tap values, symmetry, non-negative taps, unit sum and zero ends. A parameterised
 * fixture crosses both forms with five shape lengths and runs each case through the same checks:
 * impulse, constant, random input and run splitting. Each check compares against a plain sum over
 * the taps, delayed n - 1 samples. Separate tests cover the exact constancy of the time-domain
 * sum, the FFT form's start-up zeros and its refusal of unusable lengths.
 */
#include "dsp/BlockConvolver.h"
#include "dsp/DirectConvolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "dsp/SmoothingKernel.h"

namespace orv {
namespace {

// Powers of two from 8 to 128, used by the parameterised cases and by the constant test.
const int kShapeLengths[] = {8, 16, 32, 64, 128};

// The reference taps every convolver check compares against, filled by smoothingKernel for length
// n.
std::vector<double> kernelTaps(int n) {
    std::vector<double> taps(n);
    smoothingKernel(n, taps.data());
    return taps;
}

TEST(SmoothingKernel, EightTapsAreThePositiveMainLobe) {
    // Expected taps to six decimals: zero ends and a symmetric middle, with the two centre taps
    // equal.
    const double expected[8] = {0, 0.085425, 0.177539, 0.237036, 0.237036, 0.177539, 0.085425, 0};
    const std::vector<double> taps = kernelTaps(8);
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(taps[i], expected[i], 5e-7) << "tap " << i;
}

TEST(SmoothingKernel, UnitSumSymmetricWithVanishingEnds) {
    for (int n : {4, 8, 16, 32, 64, 128}) {
        const std::vector<double> taps = kernelTaps(n);
        double sum = 0.0;
        for (int i = 0; i < n; ++i) {
            sum += taps[i];
            // Allows -1e-15 so that rounding at the vanishing ends does not fail the
            // non-negativity check.
            EXPECT_GE(taps[i], -1e-15) << "n " << n << " tap " << i;
            EXPECT_NEAR(taps[i], taps[n - 1 - i], 1e-15) << "n " << n << " tap " << i;
        }
        EXPECT_NEAR(sum, 1.0, 1e-15) << "n " << n;
        EXPECT_NEAR(taps[0], 0.0, 1e-15) << "n " << n;
        EXPECT_NEAR(taps[n - 1], 0.0, 1e-15) << "n " << n;
    }
}

// Both convolvers, FFT and time domain, share one contract: every case runs on each.
struct ConvolverCase {
    // Only the exact string "Direct" selects the time-domain convolver; any other form runs the
    // FFT one.
    const char* form;
    int n;
};

// Instance names such as "Fft64" or "Direct8".
std::string caseName(const ::testing::TestParamInfo<ConvolverCase>& info) {
    return std::string(info.param.form) + std::to_string(info.param.n);
}

class BlockConvolverLength : public ::testing::TestWithParam<ConvolverCase> {
protected:
    // Both convolvers get the same length and a reset, but the helpers below drive only the one
    // that direct selects.
    void SetUp() override {
        n = GetParam().n;
        direct = std::string(GetParam().form) == "Direct";
        fft.setShapeLength(n);
        time.setShapeLength(n);
        fft.reset();
        time.reset();
        taps = kernelTaps(n);
    }
    // Sends the pair to the selected convolver only; the other one keeps its reset state.
    StereoPair process(double l, double r) { return direct ? time.process(l, r) : fft.process(l, r); }
    void reset() { direct ? time.reset() : fft.reset(); }

    int n = 0;
    bool direct = false;
    BlockConvolver fft;
    DirectConvolver time;
    std::vector<double> taps;
};

TEST_P(BlockConvolverLength, ImpulseComesOutAsTheTapsNMinusOneLate) {
    // Places the impulse at the start, a few samples in, at the last position of the first n
    // samples and just past them, so it lands at different offsets within an n-sample span.
    for (int t0 : {0, 3, n - 1, n + 5}) {
        reset();
        const int total = t0 + 3 * n;
        for (int t = 0; t < total; ++t) {
            const StereoPair y = process(t == t0 ? 1.0 : 0.0, t == t0 ? -2.0 : 0.0);
            // Output lags input by n - 1, so the tap expected now is i. With n 8 and t0 3, t 10
            // gives taps[0] and t 17 gives taps[7]; outside that window the expected value is
            // zero.
            const int i = t - t0 - (n - 1);
            const double expected = (i >= 0 && i < n) ? taps[i] : 0.0;
            ASSERT_NEAR(y.l, expected, 1e-15) << "t0 " << t0 << " t " << t;
            // The right channel's impulse is -2, so its output is -2 times the tap, and its
            // tolerance is doubled to match.
            ASSERT_NEAR(y.r, -2.0 * expected, 2e-15) << "t0 " << t0 << " t " << t;
        }
    }
}

TEST_P(BlockConvolverLength, ConstantPassesWithUnitGainAfterTwoNMinusTwo) {
    for (int t = 0; t < 6 * n; ++t) {
        const StereoPair y = process(0.75, 3.0);
        // The delay of n - 1 plus n - 1 more samples to fill every tap, so from t 14 when n is 8.
        // After that, the unit-sum taps return the constant.
        if (t >= 2 * n - 2) {
            ASSERT_NEAR(y.l, 0.75, 1e-14) << "t " << t;
            ASSERT_NEAR(y.r, 3.0, 4e-14) << "t " << t;
        }
    }
}

TEST_P(BlockConvolverLength, MatchesDirectConvolutionOnRandomInput) {
    std::mt19937 rng(17 + n);
    std::uniform_real_distribution<double> dist(1e-5, 4.0);
    // 10n + 3 samples, so the stream does not end on a multiple of n.
    const int total = 10 * n + 3;
    std::vector<double> xl(total), xr(total);
    for (int t = 0; t < total; ++t) {
        xl[t] = dist(rng);
        xr[t] = dist(rng);
    }
    for (int t = 0; t < total; ++t) {
        const StereoPair y = process(xl[t], xr[t]);
        double el = 0.0, er = 0.0;
        for (int i = 0; i < n; ++i) {
            // With the n - 1 delay, tap i meets the input from n - 1 + i samples back; positions
            // before the stream start count as zero.
            const int s = t - (n - 1) - i;
            if (s < 0) continue;
            el += taps[i] * xl[s];
            er += taps[i] * xr[s];
        }
        // The tolerance is scaled by 4.0, the upper bound of the random inputs.
        ASSERT_NEAR(y.l, el, 1e-14 * 4.0) << "t " << t;
        ASSERT_NEAR(y.r, er, 1e-14 * 4.0) << "t " << t;
    }
}

std::vector<ConvolverCase> convolverCases() {
    std::vector<ConvolverCase> cases;
    // Two forms times five lengths: ten cases.
    for (const char* form : {"Fft", "Direct"})
        for (int n : kShapeLengths) cases.push_back({form, n});
    return cases;
}

// The TEST_P that follows in this file also runs over these ten cases.
INSTANTIATE_TEST_SUITE_P(ShapeLengths, BlockConvolverLength, ::testing::ValuesIn(convolverCases()), caseName);

// The engine hands the convolver runs of up to 64; a run's result must not depend on how the
// stream was cut.
TEST_P(BlockConvolverLength, RunsOfAnyLengthGiveTheBitsOfSingleSamples) {
    std::mt19937 rng(5 + n);
    std::uniform_real_distribution<double> dist(1e-5, 4.0);
    std::vector<StereoPair> x(700);
    for (StereoPair& p : x) p = {dist(rng), dist(rng)};
    std::vector<StereoPair> single(x.size()), runs(x.size());
    // The reference pass feeds one pair at a time, starting from the state SetUp left.
    for (size_t t = 0; t < x.size(); ++t) single[t] = process(x[t].l, x[t].r);
    // Resets so the run-wise pass starts from the same state as the reference pass.
    reset();
    // Run lengths go 1, 14, 27, 40 and so on, always between 13 and 109, so some runs are longer
    // than 64. The last run is clipped to the pairs that remain.
    for (size_t at = 0, run = 1; at < x.size(); at += run, run = run % 97 + 13) {
        const int count = static_cast<int>(std::min(run, x.size() - at));
        std::vector<StereoPair> in(x.begin() + at, x.begin() + at + count);
        // In place, as the brickwall path calls it.
        direct ? time.run(in.data(), in.data(), count) : fft.run(in.data(), in.data(), count);
        std::copy(in.begin(), in.end(), runs.begin() + at);
    }
    // Compares bytes: cutting the stream into runs must reproduce the exact bits, not just values
    // within a tolerance.
    ASSERT_EQ(std::memcmp(single.data(), runs.data(), x.size() * sizeof(StereoPair)), 0);
}

// What lets the brickwall path skip settled stretches: the time-domain sum of a constant does
// not change from sample to sample (the FFT round rounds each position of a block differently).
TEST(DirectConvolver, ConstantComesOutExactlyConstant) {
    for (int n : kShapeLengths) {
        DirectConvolver convolver;
        convolver.setShapeLength(n);
        convolver.reset();
        StereoPair settled{};
        // Lets the output settle for 2n - 1 samples, one more than the constant test waits. Every
        // later output must then equal that settled value bit for bit.
        for (int t = 0; t < 2 * n - 1; ++t) settled = convolver.process(0.75, 3.0);
        for (int t = 0; t < 5 * n; ++t) {
            const StereoPair y = convolver.process(0.75, 3.0);
            ASSERT_EQ(y.l, settled.l) << "n " << n << " t " << t;
            ASSERT_EQ(y.r, settled.r) << "n " << n << " t " << t;
        }
    }
}

TEST(BlockConvolver, EightTapsFirstSevenOutputsAfterResetAreZero) {
    BlockConvolver convolver;
    convolver.setShapeLength(8);
    convolver.reset();
    // Compared exactly: the first seven outputs after reset must be zero with no rounding residue.
    for (int t = 0; t < 7; ++t) EXPECT_EQ(convolver.process(1.0, 1.0).l, 0.0) << "t " << t;
    EXPECT_GT(convolver.process(1.0, 1.0).l, 0.0);
}

TEST(BlockConvolver, LengthWithoutRoomOrNotAPowerOfTwoIsIgnored) {
    BlockConvolver convolver;
    // The length is 64 before any setShapeLength, and each refused value leaves it there.
    EXPECT_EQ(convolver.length(), 64);
    for (int n : {256, 512, 2, 0, 12, -8}) {
        convolver.setShapeLength(n);
        EXPECT_EQ(convolver.length(), 64) << "n " << n;
    }
}

}  // namespace
}  // namespace orv
