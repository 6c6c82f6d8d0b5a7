// Every wide meter kernel the processor runs gives the plain kernel's bits: the squares, the peaks
// and the smallest displayed gain, for each choice of the gain shown.
#include "engine/MeterKernels.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <random>
#include <vector>

#include "dsp/Simd.h"
#include "support/SimdWidths.h"

namespace orv {
namespace {

// The wide kernels exist only where the build has them (not in the Windows builds): there these
// tests are left out rather than skipped, as a skipped test crashed the 32-bit suite under Wine
// on an emulated processor.
#ifdef ORV_AVX
// Ordinary values with the edges among them: magnitudes beyond the float range (infinite as
// floats, and whose float squares overflow), below it (zero or subnormal as floats), the range's
// end, negative zero.
double value(std::mt19937& rng) {
    const double edges[] = {1e300, -1e300, 3.5e38, -FLT_MAX, 1e-50, -1e-41, 0.0, -0.0, 1.0, 0.99999997};
    std::uniform_real_distribution<double> ordinary(-2.0, 2.0);
    return rng() % 5 == 0 ? edges[rng() % std::size(edges)] : ordinary(rng);
}

// A chunk's arrays, each sample and channel its own value.
struct Chunk {
    std::vector<StereoPair> dry, gain, stage1, peak, level;
    std::vector<double> leveller;

    Chunk(int n, unsigned seed) : dry(n), gain(n), stage1(n), peak(n), level(n), leveller(n) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<double> someGain(0.05, 1.5);
        for (int i = 0; i < n; ++i) {
            dry[i] = {value(rng), value(rng)};
            gain[i] = {someGain(rng), someGain(rng)};
            stage1[i] = {someGain(rng), someGain(rng)};
            peak[i] = {value(rng), value(rng)};
            level[i] = {value(rng), value(rng)};
            leveller[i] = someGain(rng);
        }
    }

    // Without "MeterOvs" the output's peaks are the levels themselves.
    meterkernels::Samples samples(bool between) const {
        return {dry.data(), gain.data(), stage1.data(), leveller.data(), between ? peak.data() : level.data(),
                level.data()};
    }
};

bool sameBits(const meterkernels::Extremes& a, const meterkernels::Extremes& b) {
    StereoPair x[3], y[3];
    store(x[0], a.inputPeak), store(x[1], a.outputPeak), store(x[2], a.gainReduction);
    store(y[0], b.inputPeak), store(y[1], b.outputPeak), store(y[2], b.gainReduction);
    return std::memcmp(x, y, sizeof x) == 0;
}

class MeterKernels : public ::testing::TestWithParam<SimdWidth> {};

// Counts with and without a tail for the caller; the extremes are compared over what the kernel
// did, so a later sample cannot hide a wrong one.
TEST_P(MeterKernels, GiveThePlainKernelsBits) {
    const meterkernels::WideKernel kernel = meterkernels::wideKernel(GetParam());
    if (kernel == nullptr) GTEST_SKIP() << "not on this processor";
    for (int count : {0, 3, 4, 6, 8, 63, 64}) {
        // Bits 0 to 2 choose the parts of the gain shown, bit 3 hides it (bypass), bit 4 measures
        // between samples.
        for (int parts = 0; parts < 32; ++parts) {
            const Chunk chunk(count, 32 * count + parts);
            const meterkernels::Samples s = chunk.samples((parts & 16) != 0);
            const meterkernels::Settings settings{0.7071, {(parts & 1) != 0, (parts & 2) != 0, (parts & 4) != 0},
                                                  (parts & 8) == 0};
            const meterkernels::Extremes start{pairOf(1e-3, 0.0), pairOf(0.0, 2e-3), pairOf(1.0, 2.0)};
            meterkernels::Extremes plain = start, wide = start;
            std::vector<StereoPair> plainIn(count), plainOut(count), wideIn(count, {-7.0, -7.0}),
                wideOut(count, {-7.0, -7.0});
            const int done = kernel(s, count, settings, wide, wideIn.data(), wideOut.data());
            ASSERT_EQ(done, count / 4 * 4);
            meterkernels::measurePlain(s, 0, done, settings, plain, plainIn.data(), plainOut.data());
            const auto where = ::testing::Message() << "count " << count << ", parts " << parts;
            EXPECT_TRUE(sameBits(wide, plain)) << where;
            // An empty vector's data() may be null, which memcmp must not see even for no bytes.
            if (done > 0) {
                EXPECT_EQ(std::memcmp(wideIn.data(), plainIn.data(), sizeof(StereoPair) * done), 0) << where;
                EXPECT_EQ(std::memcmp(wideOut.data(), plainOut.data(), sizeof(StereoPair) * done), 0) << where;
            }
            for (int i = done; i < count; ++i) ASSERT_EQ(wideIn[i].l, -7.0) << "left for the caller, " << where;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, MeterKernels, allSimdWidths(), simdWidthName);

#endif  // ORV_AVX

}  // namespace
}  // namespace orv
