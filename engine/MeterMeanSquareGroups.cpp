/*
 * Advances the two running mean squares over whole sixteen-sample groups, with a plain kernel and,
 * where the build defines ORV_AVX, AVX2 and AVX-512 kernels that are used only if the processor
 * runs them. The kernels differ only in how they form each group's weighted sum W. recur feeds
 * those sums, eight groups at a time, into one shared recurrence, m = flush(m · decay + W), so
 * every kernel runs the dependent chain through the same code. best takes the widest wide kernel
 * that widestKernel returns and falls back to plain.
 */
#include "engine/MeterMeanSquareGroups.h"

#include "dsp/DoublePair.h"
#include "dsp/Simd.h"
#include "engine/DenormalFlush.h"

namespace orv {
namespace meansquaregroups {

namespace {

// The weighted sum W of each group into sums: the only part in which the kernels differ. The sums
// depend neither on each other nor on the states, so they are taken apart from the chain of
// dependent steps.
using Sums = void (*)(const StereoPair* x, int groups, const double* w, StereoPair* sums);

// Each group spans sixteen StereoPairs, so x advances by 16 per group. Each scalar weight is
// applied to both channels of its sample.
void sumsPlain(const StereoPair* x, int groups, const double* w, StereoPair* sums) {
    for (int g = 0; g < groups; ++g, x += 16) {
        DoublePair s[4];
        for (int j = 0; j < 4; ++j) {
            // Near pairs sample j with j + 4 and far pairs j + 8 with j + 12. The vector kernels
            // add lane by lane in this same grouping, so keeping it is what makes every kernel
            // give the same bits.
            const DoublePair near = load(x[j]) * pairOf(w[j]) + load(x[j + 4]) * pairOf(w[j + 4]);
            const DoublePair far = load(x[j + 8]) * pairOf(w[j + 8]) + load(x[j + 12]) * pairOf(w[j + 12]);
            s[j] = near + far;
        }
        // (S₀ + S₂) + (S₁ + S₃) matches the wide kernels, which fold the upper half of a register
        // onto the lower half.
        store(sums[g], (s[0] + s[2]) + (s[1] + s[3]));
    }
}

// The recurrence over the sums, a stretch of groups at a time.
void recur(Sums sums, const StereoPair* inputSquare, const StereoPair* outputSquare, int groups,
           const Weights& weights, StereoPair& input, StereoPair& output) {
    // Stretches keep the sum arrays at eight entries each. For example, 20 groups go as stretches
    // of 8, 8 and 4.
    constexpr int kStretch = 8;
    DoublePair in = load(input), out = load(output);
    const DoublePair decay = pairOf(weights.decay);
    for (int g = 0; g < groups; g += kStretch) {
        // This is the last, short stretch, or kStretch otherwise.
        const int n = groups - g < kStretch ? groups - g : kStretch;
        StereoPair inputSums[kStretch], outputSums[kStretch];
        sums(inputSquare + 16 * g, n, weights.w, inputSums);
        sums(outputSquare + 16 * g, n, weights.w, outputSums);
        for (int k = 0; k < n; ++k) {
            in = flushDenormal(in * decay + load(inputSums[k]));
            out = flushDenormal(out * decay + load(outputSums[k]));
        }
    }
    // The states are written back once, after all groups. With zero groups they are stored
    // unchanged.
    store(input, in);
    store(output, out);
}

}  // namespace

void plain(const StereoPair* inputSquare, const StereoPair* outputSquare, int groups, const Weights& weights,
           StereoPair& input, StereoPair& output) {
    recur(&sumsPlain, inputSquare, outputSquare, groups, weights, input, output);
}

#ifdef ORV_AVX

namespace {

// Two pairs a register: (S₀, S₁) and (S₂, S₃), each a near and a far sum of two products.
ORV_TARGET_AVX2 inline __m128d groupSumAvx2(const StereoPair* x, const __m256d (&w)[8]) {
    // Each 256-bit load holds two samples. h = 0 covers samples 0 and 1 (and the same pair 4, 8
    // and 12 on), and h = 1 covers samples 2 and 3, so s[0] holds S₀ and S₁, and s[1] holds S₂ and
    // S₃.
    __m256d s[2];
    for (int h = 0; h < 2; ++h) {
        const StereoPair* v = x + 2 * h;
        const __m256d near = _mm256_add_pd(_mm256_mul_pd(_mm256_loadu_pd(&v[0].l), w[h]),
                                           _mm256_mul_pd(_mm256_loadu_pd(&v[4].l), w[h + 2]));
        const __m256d far = _mm256_add_pd(_mm256_mul_pd(_mm256_loadu_pd(&v[8].l), w[h + 4]),
                                          _mm256_mul_pd(_mm256_loadu_pd(&v[12].l), w[h + 6]));
        s[h] = _mm256_add_pd(near, far);
    }
    const __m256d half = _mm256_add_pd(s[0], s[1]);  // S₀ + S₂, S₁ + S₃
    // Adding the low half (S₀ + S₂) to the high half (S₁ + S₃) gives W for each channel.
    return _mm_add_pd(_mm256_castpd256_pd128(half), _mm256_extractf128_pd(half, 1));
}

ORV_TARGET_AVX2 void sumsAvx2(const StereoPair* x, int groups, const double* w, StereoPair* sums) {
    __m256d weight[8];
    // _mm256_set_pd lists lanes from high to low, so from the low lane up weight[q] is w[2q],
    // w[2q], w[2q+1], w[2q+1], one weight per sample across both of its channels.
    for (int q = 0; q < 8; ++q) weight[q] = _mm256_set_pd(w[2 * q + 1], w[2 * q + 1], w[2 * q], w[2 * q]);
    for (int g = 0; g < groups; ++g) _mm_storeu_pd(&sums[g].l, groupSumAvx2(x + 16 * g, weight));
}

void groupsAvx2(const StereoPair* inputSquare, const StereoPair* outputSquare, int groups, const Weights& weights,
                StereoPair& input, StereoPair& output) {
    recur(&sumsAvx2, inputSquare, outputSquare, groups, weights, input, output);
}

// GCC 12's AVX-512 headers start extracts from an "undefined" register it then warns about.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

ORV_TARGET_AVX512 inline __m128d groupSumAvx512(const StereoPair* x, const __m512d (&w)[4]) {
    // One 512-bit load covers four samples, so near and far hold S₀ to S₃ in a single register,
    // one lane pair each.
    const __m512d near = _mm512_add_pd(_mm512_mul_pd(_mm512_loadu_pd(&x[0].l), w[0]),
                                       _mm512_mul_pd(_mm512_loadu_pd(&x[4].l), w[1]));
    const __m512d far = _mm512_add_pd(_mm512_mul_pd(_mm512_loadu_pd(&x[8].l), w[2]),
                                      _mm512_mul_pd(_mm512_loadu_pd(&x[12].l), w[3]));
    const __m512d s = _mm512_add_pd(near, far);  // S₀ S₁ S₂ S₃
    // The fold follows the AVX2 kernel: first S₀ + S₂ and S₁ + S₃, then their sum, the same order
    // as sumsPlain.
    const __m256d half = _mm256_add_pd(_mm512_castpd512_pd256(s), _mm512_extractf64x4_pd(s, 1));
    return _mm_add_pd(_mm256_castpd256_pd128(half), _mm256_extractf128_pd(half, 1));
}

ORV_TARGET_AVX512 void sumsAvx512(const StereoPair* x, int groups, const double* w, StereoPair* sums) {
    __m512d weight[4];
    for (int q = 0; q < 4; ++q) {
        const double* v = w + 4 * q;
        // From the low lane up the lanes are w[4q] twice, then w[4q+1] twice and so on, which
        // matches the four samples loaded from x + 4q.
        weight[q] = _mm512_set_pd(v[3], v[3], v[2], v[2], v[1], v[1], v[0], v[0]);
    }
    for (int g = 0; g < groups; ++g) _mm_storeu_pd(&sums[g].l, groupSumAvx512(x + 16 * g, weight));
}

void groupsAvx512(const StereoPair* inputSquare, const StereoPair* outputSquare, int groups, const Weights& weights,
                  StereoPair& input, StereoPair& output) {
    recur(&sumsAvx512, inputSquare, outputSquare, groups, weights, input, output);
}

#pragma GCC diagnostic pop

}  // namespace

// Any width other than kAvx512 gets the AVX2 kernel. The processor check is made at run time and
// yields null where the processor lacks the instructions.
Kernel wide(SimdWidth width) {
    if (width == SimdWidth::kAvx512) return processorHasAvx512() ? &groupsAvx512 : nullptr;
    return processorHasAvx2() ? &groupsAvx2 : nullptr;
}

#else

Kernel wide(SimdWidth) { return nullptr; }

#endif

Kernel best() {
    if (const Kernel w = widestKernel(&wide)) return w;
    return &plain;
}

}  // namespace meansquaregroups
}  // namespace orv
