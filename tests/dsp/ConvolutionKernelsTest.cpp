// Every convolution kernel the build and processor offer computes the same bits as the plain one.
#include "dsp/ConvolutionKernels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

using orv::ConvolutionKernel;

TEST(ConvolutionKernels, WiderKernelsGiveThePlainKernelsBits) {
    const ConvolutionKernel kernels[] = {orv::convolveSse2(), orv::convolveAvx(), orv::convolveAvx512(),
                                         orv::bestConvolutionKernel()};
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> value(-4.0, 4.0);
    for (int n : {4, 8, 16, 32, 128}) {
        std::vector<double> weights(n);
        for (double& w : weights) w = value(rng);
        // Odd counts leave a last output for the narrower path of a wide kernel.
        for (int count : {1, 2, 7, 64}) {
            std::vector<double> window(2 * (n - 1 + count));
            for (double& x : window) x = value(rng);
            std::vector<double> expected(2 * count);
            orv::convolvePlain(weights.data(), n, window.data(), expected.data(), count);
            for (ConvolutionKernel kernel : kernels) {
                if (!kernel) continue;
                std::vector<double> out(2 * count);
                kernel(weights.data(), n, window.data(), out.data(), count);
                ASSERT_EQ(std::memcmp(out.data(), expected.data(), out.size() * sizeof(double)), 0)
                    << "n " << n << " count " << count;
            }
        }
    }
}

TEST(ConvolutionKernels, EachOutputWeighsItsOwnWindowPerChannel) {
    // Weights 1, 2, 3, 4 over a window whose left channel counts up and right channel is -1.
    const double weights[4] = {1, 2, 3, 4};
    double window[2 * 6];
    for (int p = 0; p < 6; ++p) {
        window[2 * p] = p;
        window[2 * p + 1] = -1.0;
    }
    double out[2 * 3];
    orv::bestConvolutionKernel()(weights, 4, window, out, 3);
    for (int t = 0; t < 3; ++t) {
        EXPECT_EQ(out[2 * t], 1.0 * t + 2.0 * (t + 1) + 3.0 * (t + 2) + 4.0 * (t + 3)) << t;
        EXPECT_EQ(out[2 * t + 1], -10.0) << t;
    }
}

}  // namespace
