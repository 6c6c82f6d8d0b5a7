#include "engine/MeterKernels.h"

#include <cmath>

#include "dsp/Simd.h"

namespace orv {
namespace meterkernels {

void measurePlain(const Samples& s, int from, int count, const Settings& settings, Extremes& x,
                  StereoPair* inputSquare, StereoPair* outputSquare) {
    const DoublePair inputScale = pairOf(settings.inputScale);
    DoublePair inputPeak = x.inputPeak, outputPeak = x.outputPeak, gainReduction = x.gainReduction;
    for (int i = from; i < count; ++i) {
        const DoublePair in = load(s.dry[i]) * inputScale;
        inputPeak = larger(floatMagnitude(in), inputPeak);
        store(inputSquare[i], in * in);
        if (settings.showGain)
            gainReduction = smaller(settings.shown.of(load(s.gain[i]), load(s.stage1[i]), s.levellerGain[i]),
                                    gainReduction);
        // The peaks keep single-precision magnitudes, as they are read out; the output mean
        // square takes the rounded magnitude squared in single precision.
        outputPeak = larger(floatMagnitude(load(s.peak[i])), outputPeak);
        store(outputSquare[i], floatSquare(load(s.level[i])));
    }
    x = {inputPeak, outputPeak, gainReduction};
}

#ifdef ORV_AVX

namespace {

// Two samples a register: lanes are (left, right) of the first, then of the second.

ORV_TARGET_AVX2 inline __m128 floatMagnitudes(__m256d v) {
    return _mm256_cvtpd_ps(_mm256_andnot_pd(_mm256_set1_pd(-0.0), v));
}

// The larger of two samples' single-precision peaks per channel, in double precision.
ORV_TARGET_AVX2 inline __m128d largestPair(__m128 v) { return _mm_cvtps_pd(_mm_max_ps(v, _mm_movehl_ps(v, v))); }

// The larger (or smaller) of the two pairs, per channel.
ORV_TARGET_AVX2 inline __m128d largestPair(__m256d v) {
    return _mm_max_pd(_mm256_castpd256_pd128(v), _mm256_extractf128_pd(v, 1));
}
ORV_TARGET_AVX2 inline __m128d smallestPair(__m256d v) {
    return _mm_min_pd(_mm256_castpd256_pd128(v), _mm256_extractf128_pd(v, 1));
}

// Two samples' displayed gains, each lane as ShownGain::of.
ORV_TARGET_AVX2 inline __m256d shownGains(const ShownGain& shown, __m256d gain, __m256d stage1, __m256d leveller) {
    __m256d product = _mm256_set1_pd(1.0);
    if (shown.stage2) product = shown.stage1 ? gain : _mm256_div_pd(gain, stage1);
    else if (shown.stage1) product = stage1;
    return shown.leveller ? _mm256_mul_pd(product, leveller) : product;
}

// The conversions are most of the work, so the peaks are taken among the single-precision
// magnitudes and widened once at the end (widening is exact and keeps the order; a NaN is passed
// over either way), and where the peaks are the levels (no "MeterOvs") one conversion serves both.
template <bool kPeakIsLevel>
ORV_TARGET_AVX2 int avx2Loop(const Samples& samples, int count, const Settings& settings, Extremes& x,
                                StereoPair* inputSquare, StereoPair* outputSquare) {
    // Copies, which the stores of the squares cannot change under the loop.
    const Samples s = samples;
    const ShownGain shown = settings.shown;
    const bool showGain = settings.showGain;
    const __m256d inputScale = _mm256_set1_pd(settings.inputScale);
    __m128 inputPeak = _mm_set1_ps(-INFINITY), outputPeak = inputPeak;
    __m256d gainReduction = _mm256_set_m128d(x.gainReduction.v, x.gainReduction.v);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        for (int j = i; j < i + 4; j += 2) {
            const __m256d in = _mm256_mul_pd(_mm256_loadu_pd(&s.dry[j].l), inputScale);
            inputPeak = _mm_max_ps(floatMagnitudes(in), inputPeak);
            _mm256_storeu_pd(&inputSquare[j].l, _mm256_mul_pd(in, in));
            if (showGain) {
                const __m256d leveller = _mm256_permute4x64_pd(_mm256_castpd128_pd256(_mm_loadu_pd(s.levellerGain + j)),
                                                               _MM_SHUFFLE(1, 1, 0, 0));
                gainReduction = _mm256_min_pd(
                    shownGains(shown, _mm256_loadu_pd(&s.gain[j].l), _mm256_loadu_pd(&s.stage1[j].l), leveller),
                    gainReduction);
            }
            const __m128 level = floatMagnitudes(_mm256_loadu_pd(&s.level[j].l));
            outputPeak = _mm_max_ps(kPeakIsLevel ? level : floatMagnitudes(_mm256_loadu_pd(&s.peak[j].l)), outputPeak);
            _mm256_storeu_pd(&outputSquare[j].l, _mm256_cvtps_pd(_mm_mul_ps(level, level)));
        }
    }
    // Extremes do not depend on the order they are taken in.
    x = {DoublePair{_mm_max_pd(largestPair(inputPeak), x.inputPeak.v)},
         DoublePair{_mm_max_pd(largestPair(outputPeak), x.outputPeak.v)}, DoublePair{smallestPair(gainReduction)}};
    return i;
}

ORV_TARGET_AVX2 int measureAvx2(const Samples& s, int count, const Settings& settings, Extremes& x,
                                StereoPair* inputSquare, StereoPair* outputSquare) {
    return s.peak == s.level ? avx2Loop<true>(s, count, settings, x, inputSquare, outputSquare)
                             : avx2Loop<false>(s, count, settings, x, inputSquare, outputSquare);
}

// GCC 12's AVX-512 headers start conversions and comparisons from an "undefined" register it
// then warns about.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

// A pair rounded to single precision.
ORV_TARGET_AVX512 inline __m128d roundedPair(__m128d v) { return _mm_cvtps_pd(_mm_cvtpd_ps(v)); }

// The larger (or smaller) of the four pairs, per channel.
ORV_TARGET_AVX512 inline __m128d largestPair(__m512d v) {
    return largestPair(_mm256_max_pd(_mm512_castpd512_pd256(v), _mm512_extractf64x4_pd(v, 1)));
}
ORV_TARGET_AVX512 inline __m128d smallestPair(__m512d v) {
    return smallestPair(_mm256_min_pd(_mm512_castpd512_pd256(v), _mm512_extractf64x4_pd(v, 1)));
}

// Four samples' displayed gains, each lane as ShownGain::of.
ORV_TARGET_AVX512 inline __m512d shownGains(const ShownGain& shown, __m512d gain, __m512d stage1, __m512d leveller) {
    __m512d product = _mm512_set1_pd(1.0);
    if (shown.stage2) product = shown.stage1 ? gain : _mm512_div_pd(gain, stage1);
    else if (shown.stage1) product = stage1;
    return shown.leveller ? _mm512_mul_pd(product, leveller) : product;
}

// The AVX2 kernel's way, and one step further: rounding to single precision keeps the order, so
// the largest of the rounded magnitudes is the largest magnitude rounded. The peaks are taken in
// double precision and rounded once at the end; only the output mean square converts per sample.
// The samples and settings by value: the stores of the squares cannot change them under the loop.
template <bool kPeakIsLevel>
ORV_TARGET_AVX512 int avx512Loop(const Samples s, const Settings settings, int count, Extremes& x,
                                 StereoPair* inputSquare, StereoPair* outputSquare) {
    const __m512d inputScale = _mm512_set1_pd(settings.inputScale);
    const __m512i twice = _mm512_set_epi64(3, 3, 2, 2, 1, 1, 0, 0);
    __m512d inputPeak = _mm512_set1_pd(-INFINITY), outputPeak = inputPeak;
    __m512d gainReduction = _mm512_broadcast_f64x2(x.gainReduction.v);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m512d in = _mm512_mul_pd(_mm512_loadu_pd(&s.dry[i].l), inputScale);
        inputPeak = _mm512_max_pd(_mm512_abs_pd(in), inputPeak);
        _mm512_storeu_pd(&inputSquare[i].l, _mm512_mul_pd(in, in));
        if (settings.showGain) {
            const __m512d leveller = _mm512_permutexvar_pd(twice, _mm512_castpd256_pd512(_mm256_loadu_pd(s.levellerGain + i)));
            gainReduction = _mm512_min_pd(
                shownGains(settings.shown, _mm512_loadu_pd(&s.gain[i].l), _mm512_loadu_pd(&s.stage1[i].l), leveller),
                gainReduction);
        }
        const __m512d level = _mm512_abs_pd(_mm512_loadu_pd(&s.level[i].l));
        outputPeak = _mm512_max_pd(kPeakIsLevel ? level : _mm512_abs_pd(_mm512_loadu_pd(&s.peak[i].l)), outputPeak);
        const __m256 rounded = _mm512_cvtpd_ps(level);
        _mm512_storeu_pd(&outputSquare[i].l, _mm512_cvtps_pd(_mm256_mul_ps(rounded, rounded)));
    }
    // Extremes do not depend on the order they are taken in.
    x = {DoublePair{_mm_max_pd(roundedPair(largestPair(inputPeak)), x.inputPeak.v)},
         DoublePair{_mm_max_pd(roundedPair(largestPair(outputPeak)), x.outputPeak.v)},
         DoublePair{smallestPair(gainReduction)}};
    return i;
}

ORV_TARGET_AVX512 int measureAvx512(const Samples& s, int count, const Settings& settings, Extremes& x,
                                    StereoPair* inputSquare, StereoPair* outputSquare) {
    return s.peak == s.level ? avx512Loop<true>(s, settings, count, x, inputSquare, outputSquare)
                             : avx512Loop<false>(s, settings, count, x, inputSquare, outputSquare);
}

#pragma GCC diagnostic pop

}  // namespace

WideKernel wideKernel(SimdWidth width) {
    if (width == SimdWidth::kAvx512) return processorHasAvx512() ? &measureAvx512 : nullptr;
    return processorHasAvx2() ? &measureAvx2 : nullptr;
}

#else

WideKernel wideKernel(SimdWidth) { return nullptr; }

#endif

namespace {
const WideKernel kWidest = widestKernel(&wideKernel);
}  // namespace

int measureWide(const Samples& s, int count, const Settings& settings, Extremes& x, StereoPair* inputSquare,
                StereoPair* outputSquare) {
    return kWidest ? kWidest(s, count, settings, x, inputSquare, outputSquare) : 0;
}

}  // namespace meterkernels
}  // namespace orv
