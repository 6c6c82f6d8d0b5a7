#include "engine/MeterKernels.h"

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

// GCC 12's AVX-512 headers start conversions and comparisons from an "undefined" register it
// then warns about.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

ORV_TARGET_AVX512 inline __m512d floatMagnitudes(__m512d v) {
    return _mm512_cvtps_pd(_mm512_cvtpd_ps(_mm512_abs_pd(v)));
}

ORV_TARGET_AVX512 inline __m512d floatSquares(__m512d v) {
    const __m256 f = _mm512_cvtpd_ps(_mm512_abs_pd(v));
    return _mm512_cvtps_pd(_mm256_mul_ps(f, f));
}

// The larger (or smaller) of the four pairs, per channel.
ORV_TARGET_AVX512 inline __m128d largestPair(__m512d v) {
    const __m256d four = _mm256_max_pd(_mm512_castpd512_pd256(v), _mm512_extractf64x4_pd(v, 1));
    return _mm_max_pd(_mm256_castpd256_pd128(four), _mm256_extractf128_pd(four, 1));
}
ORV_TARGET_AVX512 inline __m128d smallestPair(__m512d v) {
    const __m256d four = _mm256_min_pd(_mm512_castpd512_pd256(v), _mm512_extractf64x4_pd(v, 1));
    return _mm_min_pd(_mm256_castpd256_pd128(four), _mm256_extractf128_pd(four, 1));
}

// Four samples' displayed gains, each lane as ShownGain::of.
ORV_TARGET_AVX512 inline __m512d shownGains(const ShownGain& shown, __m512d gain, __m512d stage1, __m512d leveller) {
    __m512d product = _mm512_set1_pd(1.0);
    if (shown.stage2) product = shown.stage1 ? gain : _mm512_div_pd(gain, stage1);
    else if (shown.stage1) product = stage1;
    return shown.leveller ? _mm512_mul_pd(product, leveller) : product;
}

ORV_TARGET_AVX512 int measureAvx512(const Samples& s, int count, const Settings& settings, Extremes& x,
                                    StereoPair* inputSquare, StereoPair* outputSquare) {
    const __m512d inputScale = _mm512_set1_pd(settings.inputScale);
    const __m512i twice = _mm512_set_epi64(3, 3, 2, 2, 1, 1, 0, 0);
    __m512d inputPeak = _mm512_broadcast_f64x2(x.inputPeak.v);
    __m512d outputPeak = _mm512_broadcast_f64x2(x.outputPeak.v);
    __m512d gainReduction = _mm512_broadcast_f64x2(x.gainReduction.v);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m512d in = _mm512_mul_pd(_mm512_loadu_pd(&s.dry[i].l), inputScale);
        inputPeak = _mm512_max_pd(floatMagnitudes(in), inputPeak);
        _mm512_storeu_pd(&inputSquare[i].l, _mm512_mul_pd(in, in));
        if (settings.showGain) {
            const __m512d leveller = _mm512_permutexvar_pd(twice, _mm512_castpd256_pd512(_mm256_loadu_pd(s.levellerGain + i)));
            gainReduction = _mm512_min_pd(
                shownGains(settings.shown, _mm512_loadu_pd(&s.gain[i].l), _mm512_loadu_pd(&s.stage1[i].l), leveller),
                gainReduction);
        }
        outputPeak = _mm512_max_pd(floatMagnitudes(_mm512_loadu_pd(&s.peak[i].l)), outputPeak);
        _mm512_storeu_pd(&outputSquare[i].l, floatSquares(_mm512_loadu_pd(&s.level[i].l)));
    }
    // Extremes do not depend on the order they are taken in.
    x = {DoublePair{largestPair(inputPeak)}, DoublePair{largestPair(outputPeak)}, DoublePair{smallestPair(gainReduction)}};
    return i;
}

#pragma GCC diagnostic pop

const bool kWide = processorHasAvx512();

}  // namespace

int measureWide(const Samples& s, int count, const Settings& settings, Extremes& x, StereoPair* inputSquare,
                StereoPair* outputSquare) {
    return kWide ? measureAvx512(s, count, settings, x, inputSquare, outputSquare) : 0;
}

#else

int measureWide(const Samples&, int, const Settings&, Extremes&, StereoPair*, StereoPair*) { return 0; }

#endif

}  // namespace meterkernels
}  // namespace orv
