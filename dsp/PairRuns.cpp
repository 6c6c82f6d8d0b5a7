/*
 * Loops over runs of stereo pairs that scale them, take magnitudes clamped below with their
 * maximum, find the largest value, or fill a double array. When wide is set and the processor
 * reports AVX2 (checked once at static initialisation), an AVX2 routine first does a whole number
 * of vectors at the front and returns how far it got. The DoublePair loop then carries on from
 * that index. Builds without ORV_AVX get stubs that return 0, so the DoublePair loop does
 * everything.
 */
#include "dsp/PairRuns.h"

#include <algorithm>

namespace orv {
namespace pairruns {

namespace {

#ifdef ORV_AVX
const bool kAvx2 = processorHasAvx2();

// Each returns how many values it did, in whole vectors; the caller does the rest.

ORV_TARGET_AVX2 int scaleAvx2(const StereoPair* in, StereoPair* out, DoublePair factor, int count) {
    // Duplicates the (l, r) factor into both halves, so one vector scales two pairs.
    const __m256d f = _mm256_broadcast_pd(&factor.v);
    int i = 0;
    // Two pairs per step: with count 5 it stops at i = 4 and the caller does the fifth.
    for (; i + 2 <= count; i += 2) _mm256_storeu_pd(&out[i].l, _mm256_mul_pd(_mm256_loadu_pd(&in[i].l), f));
    return i;
}

ORV_TARGET_AVX2 int magnitudesAtLeastAvx2(const StereoPair* in, StereoPair* out, double floor, int count,
                                          double& result) {
    const __m256d sign = _mm256_set1_pd(-0.0), least = _mm256_set1_pd(floor);
    __m256d largest = least;
    int i = 0;
    for (; i + 2 <= count; i += 2) {
        // max(m, floor): m where m > floor, as larger(m, floor)
        const __m256d m = _mm256_max_pd(_mm256_andnot_pd(sign, _mm256_loadu_pd(&in[i].l)), least);
        _mm256_storeu_pd(&out[i].l, m);
        largest = _mm256_max_pd(m, largest);
    }
    // Folds the four lanes to one: the upper half against the lower, then the two remaining lanes.
    const __m128d two = _mm_max_pd(_mm256_castpd256_pd128(largest), _mm256_extractf128_pd(largest, 1));
    result = _mm_cvtsd_f64(_mm_max_sd(two, _mm_unpackhi_pd(two, two)));
    return i;
}

ORV_TARGET_AVX2 int largestAvx2(const StereoPair* in, int count, double& result) {
    // The four accumulators are seeded from the first eight pairs, so this needs count >= 8;
    // otherwise nothing is done and result keeps in[0].l.
    if (count < 8) return 0;
    __m256d a = _mm256_loadu_pd(&in[0].l), b = _mm256_loadu_pd(&in[2].l), c = _mm256_loadu_pd(&in[4].l),
            d = _mm256_loadu_pd(&in[6].l);
    int i = 8;
    // With count 20 the loop does pairs 8 .. 15 and returns 16; the scalar loops finish pairs 16
    // .. 19.
    for (; i + 8 <= count; i += 8) {
        a = _mm256_max_pd(a, _mm256_loadu_pd(&in[i].l));
        b = _mm256_max_pd(b, _mm256_loadu_pd(&in[i + 2].l));
        c = _mm256_max_pd(c, _mm256_loadu_pd(&in[i + 4].l));
        d = _mm256_max_pd(d, _mm256_loadu_pd(&in[i + 6].l));
    }
    const __m256d four = _mm256_max_pd(_mm256_max_pd(a, b), _mm256_max_pd(c, d));
    const __m128d two = _mm_max_pd(_mm256_castpd256_pd128(four), _mm256_extractf128_pd(four, 1));
    result = _mm_cvtsd_f64(_mm_max_sd(two, _mm_unpackhi_pd(two, two)));
    return i;
}

ORV_TARGET_AVX2 int fillAvx2(double* to, double value, int count) {
    const __m256d v = _mm256_set1_pd(value);
    int i = 0;
    // Counts doubles, not pairs: four per store.
    for (; i + 4 <= count; i += 4) _mm256_storeu_pd(to + i, v);
    return i;
}
#else
constexpr bool kAvx2 = false;
int scaleAvx2(const StereoPair*, StereoPair*, DoublePair, int) { return 0; }
int magnitudesAtLeastAvx2(const StereoPair*, StereoPair*, double, int, double&) { return 0; }
int largestAvx2(const StereoPair*, int, double&) { return 0; }
int fillAvx2(double*, double, int) { return 0; }
#endif

}  // namespace

void scale(const StereoPair* in, StereoPair* out, DoublePair factor, int count, bool wide) {
    int i = wide && kAvx2 ? scaleAvx2(in, out, factor, count) : 0;
    for (; i < count; ++i) store(out[i], load(in[i]) * factor);
}

double magnitudesAtLeast(const StereoPair* in, StereoPair* out, double floor, int count, bool wide) {
    double result = floor;  // every value written is at least floor
    // result is written only when the AVX2 routine runs; otherwise it stays floor, which is
    // already a lower bound on every output.
    int i = wide && kAvx2 ? magnitudesAtLeastAvx2(in, out, floor, count, result) : 0;
    // Branch-free: the signs of audio samples are not predictable.
    const DoublePair least = pairOf(floor);
    // Seeding with the AVX2 maximum merges both parts into one result.
    DoublePair largest = pairOf(result);
    for (; i < count; ++i) {
        const DoublePair m = larger(magnitude(load(in[i])), least);
        store(out[i], m);
        largest = larger(m, largest);
    }
    return std::max(left(largest), right(largest));
}

// Four maxima side by side, so the comparisons do not wait for each other; the largest of
// values that are not NaN does not depend on the order they are compared in.
double largest(const StereoPair* in, int count, bool wide) {
    // in[0] is read before any check, so count must be at least 1; because it is one of the
    // values, it cannot raise the maximum.
    double result = in[0].l;
    int i = wide && kAvx2 ? largestAvx2(in, count, result) : 0;
    DoublePair a = pairOf(result), b = a, c = a, d = a;
    for (; i + 4 <= count; i += 4) {
        a = larger(a, load(in[i]));
        b = larger(b, load(in[i + 1]));
        c = larger(c, load(in[i + 2]));
        d = larger(d, load(in[i + 3]));
    }
    // Up to three leftover pairs go into a alone.
    for (; i < count; ++i) a = larger(a, load(in[i]));
    const DoublePair m = larger(larger(a, b), larger(c, d));
    return std::max(left(m), right(m));
}

void fill(double* to, double value, int count, bool wide) {
    int i = wide && kAvx2 ? fillAvx2(to, value, count) : 0;
    const DoublePair both = pairOf(value);
    for (; i + 2 <= count; i += 2) storePair(to + i, both);  // two per store
    // An odd count leaves one last double.
    if (i < count) to[i] = value;
}

}  // namespace pairruns
}  // namespace orv
