// The SSE2 paths must give the same bits as the plain ones, so every build computes the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "dsp/AlignedBuffer.h"
#include "dsp/ComplexPair.h"
#include "dsp/DotProduct.h"

namespace orv {
namespace {

#ifdef ORV_SSE2

// Compares bit patterns rather than using ==, so 0.0 and -0.0 count as different, identical NaNs
// count as equal, and any difference in rounding between the two paths fails.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Checks one result of the plain type against the same operation on the SSE2 type, part by part.
// ASSERT ends the test at the first mismatch and reports the trial.
template <typename Pair>
void expectPair(Pair plain, ComplexPairSse2 sse2, int trial) {
    ASSERT_TRUE(sameBits(plain.re(), sse2.re())) << "trial " << trial;
    ASSERT_TRUE(sameBits(plain.im(), sse2.im())) << "trial " << trial;
}

// Each trial loads the same four random doubles into both types and runs every operation on both.
// Any difference in the order of arithmetic between the paths shows up as a differing bit.
TEST(Simd, ComplexPairOperationsMatchThePlainVersionBitForBit) {
    // The fixed seed makes every run use the same inputs, so a failure repeats.
    std::mt19937 rng(8);
    std::uniform_real_distribution<double> dist(-3.0, 3.0);
    for (int trial = 0; trial < 2000; ++trial) {
        const double values[4] = {dist(rng), dist(rng), dist(rng), dist(rng)};
        // a takes values[0..1] and b takes values[2..3]. The SSE2 pair c, d loads the same
        // doubles.
        const ComplexPairPlain a = ComplexPairPlain::load(values), b = ComplexPairPlain::load(values + 2);
        const ComplexPairSse2 c = ComplexPairSse2::load(values), d = ComplexPairSse2::load(values + 2);
        const double cosine = dist(rng), sine = dist(rng);
        AlignedBuffer twiddle(4);  // (c, c, s, -s)
        twiddle[0] = twiddle[1] = cosine;
        twiddle[2] = sine;
        twiddle[3] = -sine;
        // Both rotations read the same four doubles through this pointer: the cosine twice, then
        // the sine and its negation.
        const double* cs = twiddle.data();
        expectPair(a + b, c + d, trial);
        expectPair(a - b, c - d, trial);
        expectPair(a * b, c * d, trial);
        expectPair(a.timesI(), c.timesI(), trial);
        expectPair(a.rotateBack(cs), c.rotateBack(cs), trial);
        expectPair(a.rotateForth(cs), c.rotateForth(cs), trial);
    }
}

// Compares the three-sum kernels over two channels: plain against SSE2, then against the AVX
// kernel where one is returned. The peak kernels must return exactly the largest magnitude of the
// plain three sums for each channel.
TEST(Simd, DotProductsMatchThePlainVersionBitForBit) {
    std::mt19937 rng(9);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    // folded holds 3 * 32 values and the kernels are given 32 as their length. window is one
    // buffer that the x and y slices below are cut from.
    AlignedBuffer folded(3 * 32), window(4 * 33);
    for (int trial = 0; trial < 200; ++trial) {
        for (size_t i = 0; i < folded.size(); ++i) folded[i] = dist(rng);
        for (size_t i = 0; i < window.size(); ++i) window[i] = dist(rng);
        // Unaligned, and y unrelated to x: the kernels must not depend on either.
        const double* const x[2] = {window.data() + 1, window.data() + 34};
        // The four slices start at 1, 34, 67 and 99, which are 33, 33 and 32 samples apart.
        const double* const y[2] = {window.data() + 67, window.data() + 99};
        // Results are indexed [channel][sum].
        double plain[2][3], sse2[2][3];
        mirroredDot3Plain(folded.data(), 32, x, y, plain);
        mirroredDot3Sse2(folded.data(), 32, x, y, sse2);
        for (int c = 0; c < 2; ++c) {
            for (int p = 0; p < 3; ++p) ASSERT_TRUE(sameBits(plain[c][p], sse2[c][p])) << "trial " << trial;
        }
        // A null kernel is skipped, so on such a processor only the plain and SSE2 paths are
        // compared.
        if (MirroredDot3 avx = mirroredDot3Avx()) {
            double wide[2][3];
            avx(folded.data(), 32, x, y, wide);
            for (int c = 0; c < 2; ++c) {
                for (int p = 0; p < 3; ++p) ASSERT_TRUE(sameBits(plain[c][p], wide[c][p])) << "trial " << trial;
            }
            // Each peak kernel gives one value per channel. For example, plain sums 0.3, -0.7 and
            // 0.5 must give exactly 0.7. A null peak kernel is skipped.
            for (MirroredPeak3 kernel : {mirroredPeak3Avx(), mirroredPeak3Avx512()}) {
                if (!kernel) continue;
                double peak[2];
                kernel(folded.data(), 32, x, y, peak);
                for (int c = 0; c < 2; ++c) {
                    const double largest =
                        std::max({std::fabs(plain[c][0]), std::fabs(plain[c][1]), std::fabs(plain[c][2])});
                    ASSERT_TRUE(sameBits(largest, peak[c])) << "trial " << trial << " channel " << c;
                }
            }
        }
        // The single-channel folded dot is checked once per trial, on the first x and y slices
        // only.
        ASSERT_TRUE(sameBits(foldedDotPlain(folded.data(), x[0], y[0], 32), foldedDotSse2(folded.data(), x[0], y[0], 32)));
    }
}

// Eight windows one sample apart of one stream, each against the plain sums over its own window
// and its mirror read backwards, with each eight-window kernel the processor has.
class EightWindowPeaks : public ::testing::TestWithParam<MirroredPeak3Eight (*)()> {};

TEST_P(EightWindowPeaks, MatchThePlainVersionBitForBit) {
    std::mt19937 rng(10);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    AlignedBuffer folded(3 * 32);
    // The stream holds the latest start (8), plus 7 for the eighth window, plus the 64 samples of
    // a window: 79, which fits in 80.
    std::vector<double> stream(80), mirrored(64);
    const MirroredPeak3Eight eight = GetParam()();
    for (int trial = 0; trial < 200; ++trial) {
        for (size_t i = 0; i < folded.size(); ++i) folded[i] = dist(rng);
        for (double& v : stream) v = dist(rng);
        // Starts cycle through 0 to 8.
        const int start = trial % 9;  // unaligned starts
        double peak[8];
        // With a null kernel, the plain-against-SSE2 check below still runs.
        if (eight) eight(folded.data(), 32, stream.data() + start, peak);
        for (int w = 0; w < 8; ++w) {
            const double* window = stream.data() + start + w;
            // mirrored[k] = window[63 - k], so mirrored[0] is the window's last sample.
            for (int k = 0; k < 64; ++k) mirrored[k] = window[63 - k];
            // Both channels get the same pair, so only channel 0 is checked.
            const double* const x[2] = {window, window};
            const double* const y[2] = {mirrored.data(), mirrored.data()};
            double plain[2][3], sse2[2][3];
            mirroredDot3Plain(folded.data(), 32, x, y, plain);
            // The window and its mirror read as the one-window kernels read them.
            mirroredDot3Sse2(folded.data(), 32, x, y, sse2);
            // Only the middle sum is compared between the one-window kernels.
            ASSERT_TRUE(sameBits(plain[0][1], sse2[0][1])) << "trial " << trial << " window " << w;
            if (!eight) continue;
            const double largest = std::max({std::fabs(plain[0][0]), std::fabs(plain[0][1]), std::fabs(plain[0][2])});
            ASSERT_TRUE(sameBits(largest, peak[w])) << "trial " << trial << " window " << w;
        }
    }
}

// Each parameter is a factory, and the test calls it through GetParam()() to get the kernel.
INSTANTIATE_TEST_SUITE_P(Simd, EightWindowPeaks, ::testing::Values(&mirroredPeak3EightAvx, &mirroredPeak3EightAvx512));

#endif

}  // namespace
}  // namespace orv
