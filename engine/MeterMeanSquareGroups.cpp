#include "engine/MeterMeanSquareGroups.h"

#include "dsp/DoublePair.h"
#include "dsp/Simd.h"
#include "engine/DenormalFlush.h"

namespace orv {
namespace meansquaregroups {

namespace {

DoublePair groupSum(const StereoPair* x, const double* w) {
    DoublePair s[4];
    for (int j = 0; j < 4; ++j) {
        const DoublePair near = load(x[j]) * pairOf(w[j]) + load(x[j + 4]) * pairOf(w[j + 4]);
        const DoublePair far = load(x[j + 8]) * pairOf(w[j + 8]) + load(x[j + 12]) * pairOf(w[j + 12]);
        s[j] = near + far;
    }
    return (s[0] + s[2]) + (s[1] + s[3]);
}

}  // namespace

void plain(const StereoPair* inputSquare, const StereoPair* outputSquare, int groups, const Weights& weights,
           StereoPair& input, StereoPair& output) {
    DoublePair in = load(input), out = load(output);
    const DoublePair decay = pairOf(weights.decay);
    for (int g = 0; g < groups; ++g) {
        in = flushDenormal(in * decay + groupSum(inputSquare + 16 * g, weights.w));
        out = flushDenormal(out * decay + groupSum(outputSquare + 16 * g, weights.w));
    }
    store(input, in);
    store(output, out);
}

#ifdef ORV_AVX

namespace {

// GCC 12's AVX-512 headers start extracts from an "undefined" register it then warns about.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

ORV_TARGET_AVX512 inline __m128d groupSumAvx512(const StereoPair* x, const __m512d (&w)[4]) {
    const __m512d near = _mm512_add_pd(_mm512_mul_pd(_mm512_loadu_pd(&x[0].l), w[0]),
                                       _mm512_mul_pd(_mm512_loadu_pd(&x[4].l), w[1]));
    const __m512d far = _mm512_add_pd(_mm512_mul_pd(_mm512_loadu_pd(&x[8].l), w[2]),
                                      _mm512_mul_pd(_mm512_loadu_pd(&x[12].l), w[3]));
    const __m512d s = _mm512_add_pd(near, far);  // S₀ S₁ S₂ S₃
    const __m256d half = _mm256_add_pd(_mm512_castpd512_pd256(s), _mm512_extractf64x4_pd(s, 1));
    return _mm_add_pd(_mm256_castpd256_pd128(half), _mm256_extractf128_pd(half, 1));
}

ORV_TARGET_AVX512 void groupsAvx512(const StereoPair* inputSquare, const StereoPair* outputSquare, int groups,
                                    const Weights& weights, StereoPair& input, StereoPair& output) {
    __m512d w[4];
    for (int q = 0; q < 4; ++q) {
        const double* v = weights.w + 4 * q;
        w[q] = _mm512_set_pd(v[3], v[3], v[2], v[2], v[1], v[1], v[0], v[0]);
    }
    const __m128d decay = _mm_set1_pd(weights.decay), tiny = _mm_set1_pd(1e-30);
    __m128d in = _mm_loadu_pd(&input.l), out = _mm_loadu_pd(&output.l);
    for (int g = 0; g < groups; ++g) {
        in = _mm_sub_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(in, decay), groupSumAvx512(inputSquare + 16 * g, w)), tiny), tiny);
        out = _mm_sub_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(out, decay), groupSumAvx512(outputSquare + 16 * g, w)), tiny), tiny);
    }
    _mm_storeu_pd(&input.l, in);
    _mm_storeu_pd(&output.l, out);
}

#pragma GCC diagnostic pop

}  // namespace

Kernel wide() { return processorHasAvx512() ? &groupsAvx512 : nullptr; }

#else

Kernel wide() { return nullptr; }

#endif

Kernel best() {
    const Kernel w = wide();
    return w ? w : &plain;
}

}  // namespace meansquaregroups
}  // namespace orv
