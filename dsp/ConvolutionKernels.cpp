#include "dsp/ConvolutionKernels.h"

#include "dsp/Simd.h"

namespace orv {

void convolvePlain(const double* weights, int n, const double* window, double* out, int count) {
    for (int t = 0; t < count; ++t) {
        const double* x = window + 2 * t;
        for (int c = 0; c < 2; ++c) {
            double lane[4] = {};
            for (int j = 0; j < n; j += 4)
                for (int k = 0; k < 4; ++k) lane[k] += weights[j + k] * x[2 * (j + k) + c];
            out[2 * t + c] = (lane[0] + lane[2]) + (lane[1] + lane[3]);
        }
    }
}

#ifdef ORV_SSE2
namespace {
// One output pair at a time: lanes are left and right.
void convolveSse2Kernel(const double* weights, int n, const double* window, double* out, int count) {
    for (int t = 0; t < count; ++t) {
        const double* x = window + 2 * t;
        __m128d lane[4] = {_mm_setzero_pd(), _mm_setzero_pd(), _mm_setzero_pd(), _mm_setzero_pd()};
        for (int j = 0; j < n; j += 4) {
#pragma GCC unroll 4
            for (int k = 0; k < 4; ++k)
                lane[k] = _mm_add_pd(lane[k], _mm_mul_pd(_mm_set1_pd(weights[j + k]), _mm_loadu_pd(x + 2 * (j + k))));
        }
        _mm_storeu_pd(out + 2 * t, _mm_add_pd(_mm_add_pd(lane[0], lane[2]), _mm_add_pd(lane[1], lane[3])));
    }
}
}  // namespace
ConvolutionKernel convolveSse2() { return &convolveSse2Kernel; }
#else
ConvolutionKernel convolveSse2() { return nullptr; }
#endif

#ifdef ORV_AVX
namespace {
// Two output pairs at a time: lanes are (t, left), (t, right), (t + 1, left), (t + 1, right).
// Window pairs j and j + 1 are one load: term j of output t and term j of output t + 1.
ORV_TARGET_AVX void convolveAvxKernel(const double* weights, int n, const double* window, double* out, int count) {
    int t = 0;
    for (; t + 2 <= count; t += 2) {
        const double* x = window + 2 * t;
        __m256d lane[4] = {_mm256_setzero_pd(), _mm256_setzero_pd(), _mm256_setzero_pd(), _mm256_setzero_pd()};
        for (int j = 0; j < n; j += 4) {
#pragma GCC unroll 4
            for (int k = 0; k < 4; ++k)
                lane[k] = _mm256_add_pd(lane[k], _mm256_mul_pd(_mm256_broadcast_sd(weights + j + k),
                                                               _mm256_loadu_pd(x + 2 * (j + k))));
        }
        _mm256_storeu_pd(out + 2 * t, _mm256_add_pd(_mm256_add_pd(lane[0], lane[2]), _mm256_add_pd(lane[1], lane[3])));
    }
    if (t < count) convolveSse2()(weights, n, window + 2 * t, out + 2 * t, count - t);
}
}  // namespace
ConvolutionKernel convolveAvx() { return processorHasAvx() ? &convolveAvxKernel : nullptr; }
#else
ConvolutionKernel convolveAvx() { return nullptr; }
#endif

ConvolutionKernel bestConvolutionKernel() {
    if (ConvolutionKernel avx = convolveAvx()) return avx;
    if (ConvolutionKernel sse2 = convolveSse2()) return sse2;
    return &convolvePlain;
}

}  // namespace orv
