#include "dsp/DotProduct.h"
#include "dsp/Simd.h"

namespace orv {

#ifdef ORV_AVX
namespace {

// Halves added: (0 + 2, 1 + 3) of the left sum, then of the right one.
ORV_TARGET_AVX inline __m256d lanePairs(__m256d left, __m256d right) {
    return _mm256_add_pd(_mm256_permute2f128_pd(left, right, 0x20), _mm256_permute2f128_pd(left, right, 0x31));
}

// The sums of both channels: ends = (E - O, E + O) of the left then the right channel, and
// middles = (M, M) of the left then the right one.
struct MirroredSums {
    __m256d ends, middles;
};

// The rows' four lanes of each channel added up: (0 + 2) + (1 + 3).
ORV_TARGET_AVX inline MirroredSums finished(const __m256d e[2], const __m256d o[2], const __m256d m[2]) {
    // hadd adds each pair in order, giving (E, O) and (M, M) of each channel.
    const __m256d eo = _mm256_hadd_pd(lanePairs(e[0], e[1]), lanePairs(o[0], o[1]));  // EL OL ER OR
    const __m256d mm = lanePairs(m[0], m[1]);
    // addsub: lane 0 E - O, lane 1 E + O, as mirroredPoints.
    return {_mm256_addsub_pd(_mm256_permute_pd(eo, 0x0), _mm256_permute_pd(eo, 0xF)), _mm256_hadd_pd(mm, mm)};
}

// Lanes 0 .. 3 of a row's sum of one channel in one register: six accumulators for the three
// rows of both channels, so each weight is loaded once for the two channels.
ORV_TARGET_AVX inline MirroredSums mirroredSums(const double* folded, int half, const double* const x[2],
                                                const double* const y[2]) {
    __m256d e[2] = {_mm256_setzero_pd(), _mm256_setzero_pd()};
    __m256d o[2] = {_mm256_setzero_pd(), _mm256_setzero_pd()};
    __m256d m[2] = {_mm256_setzero_pd(), _mm256_setzero_pd()};
    for (int k = half - 4; k >= 0; k -= 4) {
        __m256d we = _mm256_loadu_pd(folded + k);
        __m256d wo = _mm256_loadu_pd(folded + half + k);
        __m256d wm = _mm256_loadu_pd(folded + 2 * half + k);
        // Pinned in registers: GCC would otherwise reload them as memory operands of every
        // product, doubling the loads the loop is bound by.
        __asm__("" : "+x"(we), "+x"(wo), "+x"(wm));
        __m256d xl = _mm256_loadu_pd(x[0] + k), yl = _mm256_loadu_pd(y[0] + k);
        __m256d xr = _mm256_loadu_pd(x[1] + k), yr = _mm256_loadu_pd(y[1] + k);
        __asm__("" : "+x"(xl), "+x"(yl), "+x"(xr), "+x"(yr));
        const __m256d s[2] = {_mm256_add_pd(xl, yl), _mm256_add_pd(xr, yr)};
        const __m256d d[2] = {_mm256_sub_pd(xl, yl), _mm256_sub_pd(xr, yr)};
        for (int c = 0; c < 2; ++c) {
            e[c] = _mm256_add_pd(e[c], _mm256_mul_pd(we, s[c]));
            o[c] = _mm256_add_pd(o[c], _mm256_mul_pd(wo, d[c]));
            m[c] = _mm256_add_pd(m[c], _mm256_mul_pd(wm, s[c]));
        }
    }
    return finished(e, o, m);
}

ORV_TARGET_AVX void mirroredDot3AvxKernel(const double* folded, int half, const double* const x[2],
                                          const double* const y[2], double out[2][3]) {
    const MirroredSums sums = mirroredSums(folded, half, x, y);
    alignas(32) double endValues[4], middleValues[4];
    _mm256_store_pd(endValues, sums.ends);
    _mm256_store_pd(middleValues, sums.middles);
    for (int c = 0; c < 2; ++c) {
        out[c][0] = endValues[2 * c + 1];
        out[c][1] = middleValues[2 * c];
        out[c][2] = endValues[2 * c];
    }
}

// The largest magnitude of each channel's three points.
ORV_TARGET_AVX inline void largestOfPoints(const MirroredSums& sums, double peak[2]) {
    const __m256d sign = _mm256_set1_pd(-0.0);
    const __m256d larger = _mm256_max_pd(_mm256_andnot_pd(sign, sums.ends), _mm256_andnot_pd(sign, sums.middles));
    // Lane 0 the left channel's largest, lane 2 the right one's.
    const __m256d both = _mm256_max_pd(larger, _mm256_permute_pd(larger, 0x5));
    _mm_storeu_pd(peak, _mm_unpacklo_pd(_mm256_castpd256_pd128(both), _mm256_extractf128_pd(both, 1)));
}

ORV_TARGET_AVX void mirroredPeak3AvxKernel(const double* folded, int half, const double* const x[2],
                                           const double* const y[2], double peak[2]) {
    largestOfPoints(mirroredSums(folded, half, x, y), peak);
}

// Four windows one sample apart in the lanes, as the AVX-512 kernel does eight: lane w holds
// window w's accumulator of terms k + j, so each term of the four windows is four neighbouring
// samples and no value crosses between lanes (slow on some processors). The accumulators of
// terms k + j and k + j + 1 are a pass of their own: all twelve at once would not stay in
// registers. Reads x .. x + 2 half + 2.
struct FourWindowSums {
    __m256d e[2], o[2], m[2];
};

ORV_TARGET_AVX inline FourWindowSums accumulateFour(const double* folded, int half, const double* x, int j) {
    const int last = 2 * half - 1;
    __m256d e0 = _mm256_setzero_pd(), e1 = e0, o0 = e0, o1 = e0, m0 = e0, m1 = e0;
    for (int k = half - 4; k >= 0; k -= 4) {
        const int t = k + j;
        const __m256d x0 = _mm256_loadu_pd(x + t), y0 = _mm256_loadu_pd(x + last - t);
        const __m256d x1 = _mm256_loadu_pd(x + t + 1), y1 = _mm256_loadu_pd(x + last - t - 1);
        const __m256d sum0 = _mm256_add_pd(x0, y0), sum1 = _mm256_add_pd(x1, y1);
        e0 = _mm256_add_pd(e0, _mm256_mul_pd(_mm256_broadcast_sd(folded + t), sum0));
        e1 = _mm256_add_pd(e1, _mm256_mul_pd(_mm256_broadcast_sd(folded + t + 1), sum1));
        o0 = _mm256_add_pd(o0, _mm256_mul_pd(_mm256_broadcast_sd(folded + half + t), _mm256_sub_pd(x0, y0)));
        o1 = _mm256_add_pd(o1, _mm256_mul_pd(_mm256_broadcast_sd(folded + half + t + 1), _mm256_sub_pd(x1, y1)));
        m0 = _mm256_add_pd(m0, _mm256_mul_pd(_mm256_broadcast_sd(folded + 2 * half + t), sum0));
        m1 = _mm256_add_pd(m1, _mm256_mul_pd(_mm256_broadcast_sd(folded + 2 * half + t + 1), sum1));
    }
    return {{e0, e1}, {o0, o1}, {m0, m1}};
}

ORV_TARGET_AVX inline __m256d fourWindowPeaks(const double* folded, int half, const double* x) {
    const FourWindowSums low = accumulateFour(folded, half, x, 0), high = accumulateFour(folded, half, x, 2);
    // Terms (0 + 2) + (1 + 3), as the one-window kernels add their lanes.
    const __m256d ends = _mm256_add_pd(_mm256_add_pd(low.e[0], high.e[0]), _mm256_add_pd(low.e[1], high.e[1]));
    const __m256d odds = _mm256_add_pd(_mm256_add_pd(low.o[0], high.o[0]), _mm256_add_pd(low.o[1], high.o[1]));
    const __m256d middles = _mm256_add_pd(_mm256_add_pd(low.m[0], high.m[0]), _mm256_add_pd(low.m[1], high.m[1]));
    const __m256d sign = _mm256_set1_pd(-0.0);
    const __m256d largerEnd = _mm256_max_pd(_mm256_andnot_pd(sign, _mm256_sub_pd(ends, odds)),
                                            _mm256_andnot_pd(sign, _mm256_add_pd(ends, odds)));
    return _mm256_max_pd(largerEnd, _mm256_andnot_pd(sign, middles));
}

ORV_TARGET_AVX void mirroredPeak3EightAvxKernel(const double* folded, int half, const double* x, double peak[8]) {
    _mm256_storeu_pd(peak, fourWindowPeaks(folded, half, x));
    _mm256_storeu_pd(peak + 4, fourWindowPeaks(folded, half, x + 4));
}

// GCC 12's AVX-512 headers start casts and inserts from an "undefined" register it then warns about.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
// Both channels in one register: lanes 0 .. 3 the left channel's lanes, 4 .. 7 the right one's,
// each lane taking the same terms in the same order as the AVX version.
ORV_TARGET_AVX512 inline MirroredSums mirroredSumsAvx512(const double* folded, int half, const double* const x[2],
                                                          const double* const y[2]) {
    __m512d e = _mm512_setzero_pd(), o = _mm512_setzero_pd(), m = _mm512_setzero_pd();
    for (int k = half - 4; k >= 0; k -= 4) {
        const __m512d we = _mm512_broadcast_f64x4(_mm256_loadu_pd(folded + k));
        const __m512d wo = _mm512_broadcast_f64x4(_mm256_loadu_pd(folded + half + k));
        const __m512d wm = _mm512_broadcast_f64x4(_mm256_loadu_pd(folded + 2 * half + k));
        const __m512d xs = _mm512_insertf64x4(_mm512_castpd256_pd512(_mm256_loadu_pd(x[0] + k)), _mm256_loadu_pd(x[1] + k), 1);
        const __m512d ys = _mm512_insertf64x4(_mm512_castpd256_pd512(_mm256_loadu_pd(y[0] + k)), _mm256_loadu_pd(y[1] + k), 1);
        const __m512d s = _mm512_add_pd(xs, ys), d = _mm512_sub_pd(xs, ys);
        e = _mm512_add_pd(e, _mm512_mul_pd(we, s));
        o = _mm512_add_pd(o, _mm512_mul_pd(wo, d));
        m = _mm512_add_pd(m, _mm512_mul_pd(wm, s));
    }
    const __m256d es[2] = {_mm512_castpd512_pd256(e), _mm512_extractf64x4_pd(e, 1)};
    const __m256d os[2] = {_mm512_castpd512_pd256(o), _mm512_extractf64x4_pd(o, 1)};
    const __m256d ms[2] = {_mm512_castpd512_pd256(m), _mm512_extractf64x4_pd(m, 1)};
    return finished(es, os, ms);
}

ORV_TARGET_AVX512 void mirroredPeak3Avx512Kernel(const double* folded, int half, const double* const x[2],
                                                 const double* const y[2], double peak[2]) {
    largestOfPoints(mirroredSumsAvx512(folded, half, x, y), peak);
}

// Eight windows in the lanes: lane w holds window w's accumulator of terms k + j (j fixed per
// register), so term k + j of all eight windows is eight neighbouring samples from x + k + j, and
// its mirror eight from x + 2 half - 1 - (k + j). Reads x .. x + 2 half + 6 and nothing else.
ORV_TARGET_AVX512 void mirroredPeak3EightAvx512Kernel(const double* folded, int half, const double* x,
                                                      double peak[8]) {
    const int last = 2 * half - 1;
    __m512d e[4], o[4], m[4];
    for (int j = 0; j < 4; ++j) e[j] = o[j] = m[j] = _mm512_setzero_pd();
    for (int k = half - 4; k >= 0; k -= 4) {
        // Term k + j of the eight windows is samples k + j .. k + j + 7, and of their mirrors
        // last - k - j .. last - k - j + 7: each four from two loads eight and three samples apart
        // (shifts of the first, topped up from the second), so nothing past the windows is read.
        const __m512i oneOn = _mm512_set_epi64(13, 7, 6, 5, 4, 3, 2, 1);
        const __m512i twoOn = _mm512_set_epi64(14, 13, 7, 6, 5, 4, 3, 2);
        const __m512d xLow = _mm512_loadu_pd(x + k), xHigh = _mm512_loadu_pd(x + k + 3);
        const __m512d yLow = _mm512_loadu_pd(x + last - k - 3), yHigh = _mm512_loadu_pd(x + last - k);
        const __m512d xs[4] = {xLow, _mm512_permutex2var_pd(xLow, oneOn, xHigh),
                               _mm512_permutex2var_pd(xLow, twoOn, xHigh), xHigh};
        const __m512d ys[4] = {yHigh, _mm512_permutex2var_pd(yLow, twoOn, yHigh),
                               _mm512_permutex2var_pd(yLow, oneOn, yHigh), yLow};
#pragma GCC unroll 4
        for (int j = 0; j < 4; ++j) {
            const __m512d sum = _mm512_add_pd(xs[j], ys[j]), difference = _mm512_sub_pd(xs[j], ys[j]);
            e[j] = _mm512_add_pd(e[j], _mm512_mul_pd(_mm512_set1_pd(folded[k + j]), sum));
            o[j] = _mm512_add_pd(o[j], _mm512_mul_pd(_mm512_set1_pd(folded[half + k + j]), difference));
            m[j] = _mm512_add_pd(m[j], _mm512_mul_pd(_mm512_set1_pd(folded[2 * half + k + j]), sum));
        }
    }
    const __m512d ends = _mm512_add_pd(_mm512_add_pd(e[0], e[2]), _mm512_add_pd(e[1], e[3]));
    const __m512d odds = _mm512_add_pd(_mm512_add_pd(o[0], o[2]), _mm512_add_pd(o[1], o[3]));
    const __m512d middles = _mm512_add_pd(_mm512_add_pd(m[0], m[2]), _mm512_add_pd(m[1], m[3]));
    const __m512d largest = _mm512_max_pd(
        _mm512_max_pd(_mm512_abs_pd(_mm512_sub_pd(ends, odds)), _mm512_abs_pd(_mm512_add_pd(ends, odds))),
        _mm512_abs_pd(middles));
    _mm512_storeu_pd(peak, largest);
}
#pragma GCC diagnostic pop

}  // namespace
MirroredDot3 mirroredDot3Avx() { return processorHasAvx() ? &mirroredDot3AvxKernel : nullptr; }
MirroredPeak3 mirroredPeak3Avx() { return processorHasAvx() ? &mirroredPeak3AvxKernel : nullptr; }
MirroredPeak3 mirroredPeak3Avx512() { return processorHasAvx512() ? &mirroredPeak3Avx512Kernel : nullptr; }
MirroredPeak3Eight mirroredPeak3EightAvx() { return processorHasAvx() ? &mirroredPeak3EightAvxKernel : nullptr; }
MirroredPeak3Eight mirroredPeak3EightAvx512() {
    return processorHasAvx512() ? &mirroredPeak3EightAvx512Kernel : nullptr;
}
MirroredPeak3Eight bestMirroredPeak3Eight() {
    if (MirroredPeak3Eight avx512 = mirroredPeak3EightAvx512()) return avx512;
    return mirroredPeak3EightAvx();
}
MirroredPeak3 bestMirroredPeak3() {
    if (MirroredPeak3 avx512 = mirroredPeak3Avx512()) return avx512;
    return mirroredPeak3Avx();
}
#else
MirroredDot3 mirroredDot3Avx() { return nullptr; }
MirroredPeak3 mirroredPeak3Avx() { return nullptr; }
MirroredPeak3 mirroredPeak3Avx512() { return nullptr; }
MirroredPeak3Eight mirroredPeak3EightAvx() { return nullptr; }
MirroredPeak3Eight mirroredPeak3EightAvx512() { return nullptr; }
MirroredPeak3Eight bestMirroredPeak3Eight() { return nullptr; }
MirroredPeak3 bestMirroredPeak3() { return nullptr; }
#endif

MirroredDot3 bestMirroredDot3() {
    if (MirroredDot3 avx = mirroredDot3Avx()) return avx;
#ifdef ORV_SSE2
    return &mirroredDot3Sse2;
#else
    return &mirroredDot3Plain;
#endif
}

}  // namespace orv
