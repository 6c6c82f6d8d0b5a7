// The wide conversions of host samples give the bits of the one-pair forms, edge values included.
#include "engine/HostSampleKernels.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "dsp/Simd.h"
#include "engine/InputGuard.h"
#include "support/SimdWidths.h"

namespace orv {
namespace {
// The wide kernels exist only where the build has them (not in the Windows builds): there these
// tests are left out rather than skipped, as a skipped test crashed the 32-bit suite under Wine
// on an emulated processor.
#ifdef ORV_AVX

// Ordinary samples with the edges scattered among them: infinities, NaN, the float range's ends,
// beyond full scale, negative zero and subnormals.
std::vector<float> samples(size_t n, unsigned seed) {
    const float edges[] = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN(), FLT_MAX, -FLT_MAX, 2.0f, -2.0f, 3.5f, -1e30f,
                           1.0f, -1.0f, -0.0f, 1e-40f, -1e-45f, 0.99999994f};
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> value(-1.5f, 1.5f);
    std::vector<float> x(n);
    for (float& v : x) v = rng() % 4 == 0 ? edges[rng() % std::size(edges)] : value(rng);
    return x;
}

// Each width the processor has, whichever of them the engine runs.
class HostSampleKernels : public ::testing::TestWithParam<SimdWidth> {};

TEST_P(HostSampleKernels, InputPairsAreTheGuardedOnes) {
    const hostsamples::Read read = hostsamples::reader(GetParam());
    if (read == nullptr) GTEST_SKIP() << "not on this processor";
    for (int count : {0, 7, 8, 12, 64, 67}) {
        const std::vector<float> l = samples(count, 1 + count), r = samples(count, 100 + count);
        std::vector<StereoPair> wide(count, {-9.0, -9.0});
        const int done = read(l.data(), r.data(), wide.data(), count);
        ASSERT_EQ(done, count / 8 * 8);
        for (int i = 0; i < done; ++i) {
            StereoPair expected;
            store(expected, guardedInput(pairOf(l[i], r[i])));
            ASSERT_EQ(std::memcmp(&wide[i], &expected, sizeof expected), 0) << count << " " << i;
        }
        for (int i = done; i < count; ++i) ASSERT_EQ(wide[i].l, -9.0) << "left for the caller";
    }
}

TEST_P(HostSampleKernels, OutputsAreTheClippedOnesRightChannelFirst) {
    const hostsamples::Write write = hostsamples::writer(GetParam());
    if (write == nullptr) GTEST_SKIP() << "not on this processor";
    for (int count : {8, 12, 64, 71}) {
        const std::vector<float> l = samples(count, 7 + count), r = samples(count, 70 + count);
        std::vector<StereoPair> pairs(count);
        for (int i = 0; i < count; ++i) pairs[i] = {l[i] * 1.75, r[i] * 0.5};
        std::vector<float> outL(count, -9.0f), outR(count, -9.0f);
        const int done = write(pairs.data(), outL.data(), outR.data(), count);
        ASSERT_EQ(done, count / 8 * 8);
        for (int i = 0; i < done; ++i) {
            const DoublePair clipped = clippedOutput(load(pairs[i]));
            const float el = static_cast<float>(left(clipped)), er = static_cast<float>(right(clipped));
            ASSERT_EQ(std::memcmp(&outL[i], &el, sizeof el), 0) << i;
            ASSERT_EQ(std::memcmp(&outR[i], &er, sizeof er), 0) << i;
        }
        for (int i = done; i < count; ++i) ASSERT_EQ(outL[i], -9.0f) << "left for the caller";
        // One buffer for both channels carries the left.
        std::vector<float> both(count);
        write(pairs.data(), both.data(), both.data(), count);
        for (int i = 0; i < done; ++i) ASSERT_EQ(std::memcmp(&both[i], &outL[i], sizeof(float)), 0) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, HostSampleKernels, allSimdWidths(), simdWidthName);

#endif  // ORV_AVX

}  // namespace
}  // namespace orv
