/*
 * Computes the stereo FIR described in ConvolutionKernels.h in plain C++ and with SSE2, AVX and
 * AVX-512, and picks the widest version the build and processor allow. Window and output are
 * interleaved doubles, with pair t at index 2t. The wider kernels compute two or four outputs per
 * loop and hand the remainder to the next narrower kernel. That kernel keeps the same lane order,
 * so every output gets the same bits whichever path computes it.
 */
#include "dsp/ConvolutionKernels.h"

#include "dsp/Simd.h"

namespace orv {

// Output t reads pairs t .. t + n - 1, so the window must hold count + n - 1 pairs. Terms are
// taken four at a time; with n = 8, lane 1 takes terms 1 and 5.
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
    // Since pairs are interleaved, one 128-bit load at pair t + j + k gives both channels' term,
    // and one broadcast weight multiplies both.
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
    // A 256-bit load at pair t + j + k also covers the next pair, which is the same term of output
    // t + 1. With count = 5, outputs 0 .. 3 take two loops and output 4 goes to the SSE2 kernel.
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
// processorHasAvx() is checked at run time, so a build with the AVX code still returns null on a
// processor without AVX.
ConvolutionKernel convolveAvx() { return processorHasAvx() ? &convolveAvxKernel : nullptr; }

namespace {
// Four output pairs at a time: lanes are (t + m, left), (t + m, right) for m = 0 .. 3.
ORV_TARGET_AVX512 void convolveAvx512Kernel(const double* weights, int n, const double* window, double* out,
                                            int count) {
    int t = 0;
    // A 512-bit load spans four pairs: the same term of outputs t .. t + 3. With count = 7, one
    // loop gives outputs 0 .. 3; the AVX kernel gets 4 .. 6, computes 4 and 5 itself, and passes 6
    // on to SSE2.
    for (; t + 4 <= count; t += 4) {
        const double* x = window + 2 * t;
        __m512d lane[4] = {_mm512_setzero_pd(), _mm512_setzero_pd(), _mm512_setzero_pd(), _mm512_setzero_pd()};
        for (int j = 0; j < n; j += 4) {
#pragma GCC unroll 4
            for (int k = 0; k < 4; ++k)
                lane[k] = _mm512_add_pd(lane[k], _mm512_mul_pd(_mm512_set1_pd(weights[j + k]),
                                                               _mm512_loadu_pd(x + 2 * (j + k))));
        }
        _mm512_storeu_pd(out + 2 * t, _mm512_add_pd(_mm512_add_pd(lane[0], lane[2]), _mm512_add_pd(lane[1], lane[3])));
    }
    if (t < count) convolveAvx()(weights, n, window + 2 * t, out + 2 * t, count - t);
}
}  // namespace
ConvolutionKernel convolveAvx512() { return processorHasAvx512() ? &convolveAvx512Kernel : nullptr; }
#else
ConvolutionKernel convolveAvx() { return nullptr; }
ConvolutionKernel convolveAvx512() { return nullptr; }
#endif

// Tried widest first. The plain kernel needs no special instructions, so the result is never null.
ConvolutionKernel bestConvolutionKernel() {
    if (ConvolutionKernel avx512 = convolveAvx512()) return avx512;
    if (ConvolutionKernel avx = convolveAvx()) return avx;
    if (ConvolutionKernel sse2 = convolveSse2()) return sse2;
    return &convolvePlain;
}

}  // namespace orv
