#pragma once

#include "dsp/Simd.h"

namespace orv {

// Dot products over a window folded about its middle. Each takes the window twice: x oldest
// first and y newest first, so y[k] = x[n-1-k] for a window of n taps and both are read forwards.

// Three rows of n = 2 * half taps where row 2 is row 0 mirrored and row 1 is symmetric, for
// both channels c. folded holds three rows of half taps (stride half): e[k] = (r0[k] + r0[n-1-k]) / 2,
// o[k] = (r0[k] - r0[n-1-k]) / 2 and m[k] = r1[k]. With s = x[k] + y[k] and d = x[k] - y[k]:
// E = sum e * s, O = sum o * d, M = sum m * s, and out[c] = {E + O, M, E - O}.
// Each sum takes k downwards, term k into lane k mod 4, and adds the lanes as (0 + 2) + (1 + 3);
// the plain, SSE2 and AVX versions all do exactly that, so every build and processor gets the
// same bits. Downwards because y[0] was usually written just before: the load that waits for
// that store then holds up only the last step.
// half must be a multiple of 4; folded must be 16-byte aligned, x and y need not be.
using MirroredDot3 = void (*)(const double* folded, int half, const double* const x[2], const double* const y[2],
                              double out[2][3]);

inline void mirroredPoints(const double sums[3], double out[3]) {
    out[0] = sums[0] + sums[1];
    out[1] = sums[2];
    out[2] = sums[0] - sums[1];
}

inline void mirroredDot3Plain(const double* folded, int half, const double* const x[2], const double* const y[2],
                              double out[2][3]) {
    for (int c = 0; c < 2; ++c) {
        double lane[3][4] = {};
        for (int k = half - 4; k >= 0; k -= 4) {
            for (int j = 0; j < 4; ++j) {
                const double s = x[c][k + j] + y[c][k + j];
                const double d = x[c][k + j] - y[c][k + j];
                lane[0][j] += folded[k + j] * s;
                lane[1][j] += folded[half + k + j] * d;
                lane[2][j] += folded[2 * half + k + j] * s;
            }
        }
        double sums[3];
        for (int r = 0; r < 3; ++r) sums[r] = (lane[r][0] + lane[r][2]) + (lane[r][1] + lane[r][3]);
        mirroredPoints(sums, out[c]);
    }
}

// The AVX version, or null where the build or the processor lacks it.
MirroredDot3 mirroredDot3Avx();
// The largest magnitude of the three points of mirroredDot3 per channel, kept in registers
// from the sums to the pick. Finite points give the same largest value in any order of
// comparison, so this matches picking from mirroredDot3's points bit for bit.
using MirroredPeak3 = void (*)(const double* folded, int half, const double* const x[2], const double* const y[2],
                               double peak[2]);
// The AVX and AVX-512 versions, or null where the build or the processor lacks them.
MirroredPeak3 mirroredPeak3Avx();
MirroredPeak3 mirroredPeak3Avx512();
// The widest of those the processor runs, or null.
MirroredPeak3 bestMirroredPeak3();
// mirroredPeak3 of one channel for eight windows one sample apart: window w is x + w .. x + w +
// 2 half - 1, oldest first (its mirror is read from the same samples). The same bits as
// mirroredPeak3 for each window. The AVX (four windows at a time) and AVX-512 versions, null
// where the build or the processor lacks them, and the widest of them.
using MirroredPeak3Eight = void (*)(const double* folded, int half, const double* x, double peak[8]);
MirroredPeak3Eight mirroredPeak3EightAvx();
MirroredPeak3Eight mirroredPeak3EightAvx512();
MirroredPeak3Eight bestMirroredPeak3Eight();
// The widest version this processor runs.
MirroredDot3 bestMirroredDot3();

// A symmetric filter of 2 * half taps folded in half: sum of weights[j] * (x[j] + y[j]), j < half,
// in two lanes (j mod 2) added at the end. half must be even.
inline double foldedDotPlain(const double* weights, const double* x, const double* y, int half) {
    double even = 0.0, odd = 0.0;
    for (int j = 0; j < half; j += 2) {
        even += weights[j] * (x[j] + y[j]);
        odd += weights[j + 1] * (x[j + 1] + y[j + 1]);
    }
    return even + odd;
}

#ifdef ORV_SSE2

inline double sumOfLanes(__m128d acc) { return _mm_cvtsd_f64(acc) + _mm_cvtsd_f64(_mm_unpackhi_pd(acc, acc)); }

// One channel at a time: six accumulators (lanes 0, 1 and lanes 2, 3 of each row) fit the
// registers of x86-64; both channels at once would spill.
inline void mirroredDot3Sse2(const double* folded, int half, const double* const x[2], const double* const y[2],
                             double out[2][3]) {
    for (int c = 0; c < 2; ++c) {
        __m128d lo[3] = {_mm_setzero_pd(), _mm_setzero_pd(), _mm_setzero_pd()};
        __m128d hi[3] = {_mm_setzero_pd(), _mm_setzero_pd(), _mm_setzero_pd()};
        for (int k = half - 4; k >= 0; k -= 4) {
            const __m128d x0 = _mm_loadu_pd(x[c] + k), x1 = _mm_loadu_pd(x[c] + k + 2);
            const __m128d y0 = _mm_loadu_pd(y[c] + k), y1 = _mm_loadu_pd(y[c] + k + 2);
            const __m128d s0 = _mm_add_pd(x0, y0), s1 = _mm_add_pd(x1, y1);
            const __m128d d0 = _mm_sub_pd(x0, y0), d1 = _mm_sub_pd(x1, y1);
            const double* w = folded + k;
            lo[0] = _mm_add_pd(lo[0], _mm_mul_pd(_mm_load_pd(w), s0));
            hi[0] = _mm_add_pd(hi[0], _mm_mul_pd(_mm_load_pd(w + 2), s1));
            lo[1] = _mm_add_pd(lo[1], _mm_mul_pd(_mm_load_pd(w + half), d0));
            hi[1] = _mm_add_pd(hi[1], _mm_mul_pd(_mm_load_pd(w + half + 2), d1));
            lo[2] = _mm_add_pd(lo[2], _mm_mul_pd(_mm_load_pd(w + 2 * half), s0));
            hi[2] = _mm_add_pd(hi[2], _mm_mul_pd(_mm_load_pd(w + 2 * half + 2), s1));
        }
        double sums[3];
        for (int r = 0; r < 3; ++r) sums[r] = sumOfLanes(_mm_add_pd(lo[r], hi[r]));
        mirroredPoints(sums, out[c]);
    }
}

inline double foldedDotSse2(const double* weights, const double* x, const double* y, int half) {
    __m128d acc = _mm_setzero_pd();
    for (int j = 0; j < half; j += 2) {
        const __m128d pair = _mm_add_pd(_mm_loadu_pd(x + j), _mm_loadu_pd(y + j));
        acc = _mm_add_pd(acc, _mm_mul_pd(_mm_load_pd(weights + j), pair));
    }
    return sumOfLanes(acc);
}

inline double foldedDot(const double* weights, const double* x, const double* y, int half) {
    return foldedDotSse2(weights, x, y, half);
}

#else

inline double foldedDot(const double* weights, const double* x, const double* y, int half) {
    return foldedDotPlain(weights, x, y, half);
}

#endif

}  // namespace orv
