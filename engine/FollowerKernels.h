#pragma once

#include "dsp/DoublePair.h"
#include "dsp/Simd.h"
#include "dsp/StereoPair.h"
#include "engine/FollowerBanks.h"

namespace orv {

// The first stages of the eight attack/release followers of both channels, run over a run of
// samples. state holds follower k of channel c at [2k + c]. For each sample, every follower
// moves toward the channel's level (attack coefficient when the level is at or above it,
// release otherwise), and the release level is the largest follower, at least 1.0.
//
// Every kernel performs the same operations on each value in the same order, so all of them
// give the same bits; the wider ones only do more values at once.
//
// The followers' steps depend on each other from sample to sample and leave most of the
// processor idle, so each kernel hands every sample's release level to a sink, sink(i, level),
// which does the work that follows it (the gain computer) in the same loop. The AVX-512 kernel's
// loop has little room beside its chain (its wide operations share two ports): where the sink
// has wide(), it calls sink.beginWide(count) before the run, sink.wide(i, maxima) with each
// sample's four largest followers per channel (the release level before its last reductions,
// which releaseLevels() does four samples at a time), and sink.endWide(count) after the run.
// Each kernel works on its own copy of the sink and hands it back at the end: through a
// reference, every store in the loop might change the sink's members, which would then be
// reloaded and stored on every sample.
namespace followers {

constexpr int kCount = FollowerBanks::kCount;

template <typename Sink>
void plain(double* state, const StereoPair* level, int count, const FollowerBanks& banks, Sink& outer) {
    Sink sink = outer;
    for (int i = 0; i < count; ++i) {
        const double in[2] = {level[i].l, level[i].r};
        double out[2] = {1.0, 1.0};
        for (int k = 0; k < kCount; ++k) {
            for (int c = 0; c < 2; ++c) {
                double& s = state[2 * k + c];
                const double coef = in[c] >= s ? banks.attack[k] : banks.release[k];
                s = s + (in[c] - s) * coef;
                if (s > out[c]) out[c] = s;
            }
        }
        sink(i, pairOf(out[0], out[1]));
    }
    outer = sink;
}

#ifdef ORV_SSE2
// One follower for both channels: lanes are left and right.
template <typename Sink>
void sse2(double* state, const StereoPair* level, int count, const FollowerBanks& banks, Sink& outer) {
    Sink sink = outer;
    __m128d s[kCount], attack[kCount], decay[kCount];
    for (int k = 0; k < kCount; ++k) {
        s[k] = _mm_loadu_pd(state + 2 * k);
        attack[k] = _mm_set1_pd(banks.attack[k]);
        decay[k] = _mm_set1_pd(banks.release[k]);
    }
    const __m128d one = _mm_set1_pd(1.0);
    for (int i = 0; i < count; ++i) {
        const __m128d e = _mm_loadu_pd(&level[i].l);
        __m128d out = one;
#pragma GCC unroll 8
        for (int k = 0; k < kCount; ++k) {
            const __m128d rising = _mm_cmpge_pd(e, s[k]);
            const __m128d coef = _mm_or_pd(_mm_and_pd(rising, attack[k]), _mm_andnot_pd(rising, decay[k]));
            s[k] = _mm_add_pd(s[k], _mm_mul_pd(_mm_sub_pd(e, s[k]), coef));
            out = _mm_max_pd(s[k], out);  // s where s > out, as the plain kernel
        }
        sink(i, DoublePair{out});
    }
    for (int k = 0; k < kCount; ++k) _mm_storeu_pd(state + 2 * k, s[k]);
    outer = sink;
}
#endif

#ifdef ORV_AVX
// Two followers for both channels: lanes are (k, left), (k, right), (k + 1, left), (k + 1, right).
// AVX2, not AVX alone: with AVX alone GCC 12 turns the blend of two coefficients under a
// comparison into a branch per lane.
template <typename Sink>
ORV_TARGET_AVX2 void avx2(double* state, const StereoPair* level, int count, const FollowerBanks& banks, Sink& outer) {
    Sink sink = outer;
    constexpr int kQuads = kCount / 2;
    __m256d s[kQuads], attack[kQuads], decay[kQuads];
    for (int q = 0; q < kQuads; ++q) {
        s[q] = _mm256_loadu_pd(state + 4 * q);
        const int k = 2 * q;
        attack[q] = _mm256_set_pd(banks.attack[k + 1], banks.attack[k + 1], banks.attack[k], banks.attack[k]);
        decay[q] = _mm256_set_pd(banks.release[k + 1], banks.release[k + 1], banks.release[k], banks.release[k]);
    }
    const __m128d one = _mm_set1_pd(1.0);
    for (int i = 0; i < count; ++i) {
        const __m256d e = _mm256_broadcast_pd(reinterpret_cast<const __m128d*>(&level[i].l));
#pragma GCC unroll 4
        for (int q = 0; q < kQuads; ++q) {
            const __m256d rising = _mm256_cmp_pd(e, s[q], _CMP_GE_OQ);
            const __m256d coef = _mm256_blendv_pd(decay[q], attack[q], rising);
            s[q] = _mm256_add_pd(s[q], _mm256_mul_pd(_mm256_sub_pd(e, s[q]), coef));
        }
        // The largest of exact values does not depend on the order they are compared in.
        const __m256d four = _mm256_max_pd(_mm256_max_pd(s[0], s[1]), _mm256_max_pd(s[2], s[3]));
        const __m128d two = _mm_max_pd(_mm256_castpd256_pd128(four), _mm256_extractf128_pd(four, 1));
        sink(i, DoublePair{_mm_max_pd(two, one)});
    }
    for (int q = 0; q < kQuads; ++q) _mm256_storeu_pd(state + 4 * q, s[q]);
    outer = sink;
}

// At full link both channels follow the same level, and followers that are equal in both
// channels stay equal: the linked kernels step the left channel's eight followers only, half the
// work, and hand on each sample's release level, the same for both channels. state is the stereo
// layout with both channels equal, on entry and on return; each level's left and right are equal.
// Register h holds followers 4h .. 4h + 3.
ORV_TARGET_AVX2 inline __m256d leftFollowers(const double* state, int h) {
    return _mm256_set_pd(state[8 * h + 6], state[8 * h + 4], state[8 * h + 2], state[8 * h]);
}

ORV_TARGET_AVX2 inline void storeLinked(double* state, const __m256d (&s)[2]) {
    for (int h = 0; h < 2; ++h) {
        // Each follower for both channels: k k k+1 k+1, then k+2 k+2 k+3 k+3.
        _mm256_storeu_pd(state + 8 * h, _mm256_permute4x64_pd(s[h], _MM_SHUFFLE(1, 1, 0, 0)));
        _mm256_storeu_pd(state + 8 * h + 4, _mm256_permute4x64_pd(s[h], _MM_SHUFFLE(3, 3, 2, 2)));
    }
}

ORV_TARGET_AVX2 inline void startLinked(const double* state, const FollowerBanks& banks, __m256d (&s)[2],
                                        __m256d (&attack)[2], __m256d (&decay)[2]) {
    for (int h = 0; h < 2; ++h) {
        s[h] = leftFollowers(state, h);
        attack[h] = _mm256_loadu_pd(banks.attack + 4 * h);
        decay[h] = _mm256_loadu_pd(banks.release + 4 * h);
    }
}

// The release level from the larger of followers k and k + 4, k = 0 .. 3, for both channels.
ORV_TARGET_AVX2 inline DoublePair linkedReleaseLevel(__m256d maxima) {
    const __m128d two = _mm_max_pd(_mm256_castpd256_pd128(maxima), _mm256_extractf128_pd(maxima, 1));
    const __m128d atLeastOne = _mm_max_pd(two, _mm_set1_pd(1.0));
    return DoublePair{_mm_max_pd(atLeastOne, _mm_shuffle_pd(atLeastOne, atLeastOne, 1))};
}

// The coefficient of each step is guessed from the state one step earlier and checked, as in
// avx512Pass() below. The check reads the sign of the step's own difference: e - s is at least
// +0 exactly where e >= s (where it flushes to zero too), for the finite, non-negative levels
// and states here.
template <bool kGuess, typename Sink>
ORV_TARGET_AVX2 inline bool linkedAvx2Pass(__m256d (&s)[2], const __m256d (&attack)[2], const __m256d (&decay)[2],
                                           const StereoPair* level, int count, Sink& sink) {
    __m256d before[2] = {s[0], s[1]};
    __m256d right = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));  // sign set while every guess was right
    for (int i = 0; i < count; ++i) {
        const __m256d e = _mm256_broadcast_sd(&level[i].l);
        for (int h = 0; h < 2; ++h) {
            const __m256d d = _mm256_sub_pd(e, s[h]);
            const __m256d choice = _mm256_cmp_pd(e, kGuess ? before[h] : s[h], _CMP_GE_OQ);
            if (kGuess) {
                right = _mm256_and_pd(right, _mm256_xor_pd(choice, d));
                before[h] = s[h];
            }
            s[h] = _mm256_add_pd(s[h], _mm256_mul_pd(d, _mm256_blendv_pd(decay[h], attack[h], choice)));
        }
        sink(i, linkedReleaseLevel(_mm256_max_pd(s[0], s[1])));
    }
    return _mm256_movemask_pd(right) == 0xf;
}

template <typename Sink>
ORV_TARGET_AVX2 void linkedAvx2(double* state, const StereoPair* level, int count, const FollowerBanks& banks,
                                Sink& outer) {
    __m256d s[2], attack[2], decay[2];
    startLinked(state, banks, s, attack, decay);
    Sink sink = outer;
    const Sink begun = sink;
    if (!linkedAvx2Pass<true>(s, attack, decay, level, count, sink)) {
        sink = begun;
        for (int h = 0; h < 2; ++h) s[h] = leftFollowers(state, h);
        linkedAvx2Pass<false>(s, attack, decay, level, count, sink);
    }
    storeLinked(state, s);
    outer = sink;
}

// One step of four followers toward level e; before is the state a step earlier. The check
// compares the guess with the sign of the step's difference (set where e < s).
template <bool kGuess>
ORV_TARGET_AVX512 __attribute__((always_inline)) inline void linkedAvx512Step(__m256d e, __m256d& state,
                                                                              __m256d& before, __m256d attack,
                                                                              __m256d decay, __m256i& wrong) {
    const __m256d d = _mm256_sub_pd(e, state);
    const __m256i choice = _mm256_castpd_si256(_mm256_cmp_pd(e, kGuess ? before : state, _CMP_GE_OQ));
    if (kGuess) {
        // wrong | ~(choice ^ d): the guess rose (all ones) where the step falls (sign set), or not
        wrong = _mm256_ternarylogic_epi64(wrong, choice, _mm256_castpd_si256(d), 0xf9);
        before = state;
    }
    // choice ? attack : decay, bit by bit
    const __m256d coef = _mm256_castsi256_pd(
        _mm256_ternarylogic_epi64(choice, _mm256_castpd_si256(attack), _mm256_castpd_si256(decay), 0xca));
    state = _mm256_add_pd(state, _mm256_mul_pd(d, coef));
}

struct LinkedAvx512State {
    __m256d s0, s1, before0, before1;
    __m256d attack0, attack1, decay0, decay1;
    __m256i wrong;  // sign set where a guess was wrong
};

// Sample i: both registers' steps, and the sink.
template <bool kGuess, typename Sink>
ORV_TARGET_AVX512 __attribute__((always_inline)) inline void linkedAvx512Sample(const StereoPair* level, int i,
                                                                                LinkedAvx512State& x, Sink& sink) {
    const __m256d e = _mm256_broadcast_sd(&level[i].l);
    linkedAvx512Step<kGuess>(e, x.s0, x.before0, x.attack0, x.decay0, x.wrong);
    linkedAvx512Step<kGuess>(e, x.s1, x.before1, x.attack1, x.decay1, x.wrong);
    const __m256d maxima = _mm256_max_pd(x.s0, x.s1);
    if constexpr (requires { sink.linked(i, maxima); }) {
        sink.linked(i, maxima);
    } else {
        sink(i, linkedReleaseLevel(maxima));
    }
}

// As linkedAvx2Pass(), with AVX-512's ternary logic: one operation to choose the coefficient, one
// to keep the check, and no second difference for it. Where the sink has linked(), it gets each
// sample's larger of followers k and k + 4 (k = 0 .. 3), and with linkedGroup() each group of
// four samples as it completes; it finishes the run in endLinked(). Inlined into its caller: out
// of line, the sink's idle leveller envelope went through memory on every step of its chain.
template <bool kGuess, typename Sink>
ORV_TARGET_AVX512 __attribute__((always_inline)) inline bool linkedAvx512Pass(__m256d (&s)[2],
                                                                              const __m256d (&attack)[2],
                                                                              const __m256d (&decay)[2],
                                                                              const StereoPair* level, int count,
                                                                              Sink& sink) {
    // Named values, not arrays: GCC keeps arrays of vectors in memory once the loop holds more
    // than the steps, and the chain then waits for its own stores.
    LinkedAvx512State x{s[0], s[1], s[0], s[1], attack[0], attack[1], decay[0], decay[1], _mm256_setzero_si256()};
    // Four samples a round, then the sink's work on whole groups (linkedGroup(i): samples i ..
    // i + 3 are done).
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        linkedAvx512Sample<kGuess>(level, i, x, sink);
        linkedAvx512Sample<kGuess>(level, i + 1, x, sink);
        linkedAvx512Sample<kGuess>(level, i + 2, x, sink);
        linkedAvx512Sample<kGuess>(level, i + 3, x, sink);
        if constexpr (requires { sink.linkedGroup(i); }) sink.linkedGroup(i);
    }
    for (; i < count; ++i) linkedAvx512Sample<kGuess>(level, i, x, sink);
    s[0] = x.s0;
    s[1] = x.s1;
    return _mm256_movemask_pd(_mm256_castsi256_pd(x.wrong)) == 0;
}

template <typename Sink>
ORV_TARGET_AVX512 void linkedAvx512(double* state, const StereoPair* level, int count, const FollowerBanks& banks,
                                    Sink& outer) {
    __m256d s[2], attack[2], decay[2];
    startLinked(state, banks, s, attack, decay);
    Sink sink = outer;
    if constexpr (requires { sink.beginLinked(count); }) sink.beginLinked(count);
    const Sink begun = sink;
    if (!linkedAvx512Pass<true>(s, attack, decay, level, count, sink)) {
        sink = begun;
        for (int h = 0; h < 2; ++h) s[h] = leftFollowers(state, h);
        linkedAvx512Pass<false>(s, attack, decay, level, count, sink);
    }
    if constexpr (requires { sink.endLinked(count); }) sink.endLinked(count);
    storeLinked(state, s);
    outer = sink;
}

// GCC 12's AVX-512 headers start broadcasts and extracts from an "undefined" register it then
// warns about.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
// The release level from a sample's follower maxima, lanes (k, left), (k, right) for four k:
// the largest per channel, at least 1.0. The largest of exact values does not depend on the
// order they are compared in.
ORV_TARGET_AVX512 inline DoublePair releaseLevel(__m512d maxima) {
    const __m256d four = _mm256_max_pd(_mm512_castpd512_pd256(maxima), _mm512_extractf64x4_pd(maxima, 1));
    const __m128d two = _mm_max_pd(_mm256_castpd256_pd128(four), _mm256_extractf128_pd(four, 1));
    return DoublePair{_mm_max_pd(two, _mm_set1_pd(1.0))};
}

// releaseLevel() of samples 0 .. 3 of maxima (eight values each; only the first count, at
// least 1, are read) as one register of pairs: half the shuffles of four single reductions.
ORV_TARGET_AVX512 inline __m512d releaseLevels(const double* maxima, int count) {
    // Named values, not an array: GCC 12 keeps an array of vectors on the stack.
    const __m512d v0 = _mm512_loadu_pd(maxima);
    const __m512d v1 = _mm512_maskz_loadu_pd(count > 1 ? 0xff : 0, maxima + 8);
    const __m512d v2 = _mm512_maskz_loadu_pd(count > 2 ? 0xff : 0, maxima + 16);
    const __m512d v3 = _mm512_maskz_loadu_pd(count > 3 ? 0xff : 0, maxima + 24);
    // Sample j's pairs k and k + 2, then those two halves' larger.
    const __m512d low = _mm512_max_pd(_mm512_shuffle_f64x2(v0, v1, _MM_SHUFFLE(1, 0, 1, 0)),
                                      _mm512_shuffle_f64x2(v0, v1, _MM_SHUFFLE(3, 2, 3, 2)));
    const __m512d high = _mm512_max_pd(_mm512_shuffle_f64x2(v2, v3, _MM_SHUFFLE(1, 0, 1, 0)),
                                       _mm512_shuffle_f64x2(v2, v3, _MM_SHUFFLE(3, 2, 3, 2)));
    const __m512d largest = _mm512_max_pd(_mm512_shuffle_f64x2(low, high, _MM_SHUFFLE(2, 0, 2, 0)),
                                          _mm512_shuffle_f64x2(low, high, _MM_SHUFFLE(3, 1, 3, 1)));
    return _mm512_max_pd(largest, _mm512_set1_pd(1.0));
}

// linkedReleaseLevel() of samples 0 .. 3 of maxima (four values each; only the first count, at
// least 1, are read), one per sample.
ORV_TARGET_AVX512 inline __m256d linkedReleaseLevelsOnce(const double* maxima, int count) {
    const __m256d v0 = _mm256_loadu_pd(maxima);
    const __m256d v1 = _mm256_maskz_loadu_pd(count > 1 ? 0xf : 0, maxima + 4);
    const __m256d v2 = _mm256_maskz_loadu_pd(count > 2 ? 0xf : 0, maxima + 8);
    const __m256d v3 = _mm256_maskz_loadu_pd(count > 3 ? 0xf : 0, maxima + 12);
    // Lanes 0 and 2 of samples 0 1 0 1 and 2 3 2 3 against lanes 1 and 3, then the halves.
    const __m256d low = _mm256_max_pd(_mm256_unpacklo_pd(v0, v1), _mm256_unpackhi_pd(v0, v1));
    const __m256d high = _mm256_max_pd(_mm256_unpacklo_pd(v2, v3), _mm256_unpackhi_pd(v2, v3));
    const __m256d largest =
        _mm256_max_pd(_mm256_permute2f128_pd(low, high, 0x20), _mm256_permute2f128_pd(low, high, 0x31));
    return _mm256_max_pd(largest, _mm256_set1_pd(1.0));
}

// The same, each twice: as releaseLevels() gives them.
ORV_TARGET_AVX512 inline __m512d linkedReleaseLevels(const double* maxima, int count) {
    const __m256d levels = linkedReleaseLevelsOnce(maxima, count);
    return _mm512_permutexvar_pd(_mm512_set_epi64(3, 3, 2, 2, 1, 1, 0, 0), _mm512_castpd256_pd512(levels));
}

// Four followers for both channels in each of two registers: lanes are (k, left), (k, right)
// for k = 4h .. 4h + 3. The choice of coefficient is a mask, not three logical operations.
//
// With kGuess the coefficient of each step is chosen by comparing the level with the state one
// step earlier, which is known a step ahead, so the comparison leaves the chain of dependent
// operations (it took a third of each step's time there). Each guess is checked against the
// true comparison beside the chain; the pass returns false if any was wrong, and its results
// are then to be thrown away. The levels are held or move in steps, so a level falling between
// two successive states of a follower is rare.
template <bool kGuess, typename Sink>
ORV_TARGET_AVX512 inline bool avx512Pass(__m512d (&s)[2], const __m512d (&attack)[2], const __m512d (&decay)[2],
                                         const StereoPair* level, int count, Sink& sink) {
    __m512d before[2] = {s[0], s[1]};
    __mmask8 wrong = 0;
    for (int i = 0; i < count; ++i) {
        const __m512d e = _mm512_broadcast_f64x2(_mm_loadu_pd(&level[i].l));
        for (int h = 0; h < 2; ++h) {
            const __mmask8 rising = _mm512_cmp_pd_mask(e, s[h], _CMP_GE_OQ);
            __mmask8 choice = rising;
            if (kGuess) {
                choice = _mm512_cmp_pd_mask(e, before[h], _CMP_GE_OQ);
                wrong |= choice ^ rising;
                before[h] = s[h];
            }
            const __m512d coef = _mm512_mask_blend_pd(choice, decay[h], attack[h]);
            s[h] = _mm512_add_pd(s[h], _mm512_mul_pd(_mm512_sub_pd(e, s[h]), coef));
        }
        const __m512d maxima = _mm512_max_pd(s[0], s[1]);
        if constexpr (requires { sink.wide(i, maxima); }) {
            sink.wide(i, maxima);
        } else {
            sink(i, releaseLevel(maxima));
        }
    }
    return wrong == 0;
}

// A guessing pass, and where a guess was wrong the run again from the start without guesses.
template <typename Sink>
ORV_TARGET_AVX512 void avx512(double* state, const StereoPair* level, int count, const FollowerBanks& banks,
                              Sink& outer) {
    __m512d s[2], attack[2], decay[2];
    for (int h = 0; h < 2; ++h) {
        s[h] = _mm512_loadu_pd(state + 8 * h);
        double a[8], d[8];
        for (int j = 0; j < 8; ++j) {
            a[j] = banks.attack[4 * h + j / 2];
            d[j] = banks.release[4 * h + j / 2];
        }
        attack[h] = _mm512_loadu_pd(a);
        decay[h] = _mm512_loadu_pd(d);
    }
    Sink sink = outer;
    if constexpr (requires { sink.beginWide(count); }) sink.beginWide(count);
    const Sink begun = sink;
    if (!avx512Pass<true>(s, attack, decay, level, count, sink)) {
        sink = begun;
        for (int h = 0; h < 2; ++h) s[h] = _mm512_loadu_pd(state + 8 * h);
        avx512Pass<false>(s, attack, decay, level, count, sink);
    }
    if constexpr (requires { sink.endWide(count); }) sink.endWide(count);
    for (int h = 0; h < 2; ++h) _mm512_storeu_pd(state + 8 * h, s[h]);
    outer = sink;
}
#pragma GCC diagnostic pop
#endif

enum class Width { kPlain, kSse2, kAvx2, kAvx512 };

// The widest kernel the build and this processor offer.
Width widest();

// Runs the kernel of that width (a narrower one where the build lacks it).
template <typename Sink>
void run(Width width, double* state, const StereoPair* level, int count, const FollowerBanks& banks, Sink& sink) {
    switch (width) {
#ifdef ORV_AVX
        case Width::kAvx512:
            return avx512(state, level, count, banks, sink);
        case Width::kAvx2:
            return avx2(state, level, count, banks, sink);
#endif
#ifdef ORV_SSE2
        default:
            return sse2(state, level, count, banks, sink);
#else
        default:
            return plain(state, level, count, banks, sink);
#endif
    }
}

// run() at full link, where both channels' followers are equal: the linked kernel of that width,
// or run() where there is none.
template <typename Sink>
void runLinked(Width width, double* state, const StereoPair* level, int count, const FollowerBanks& banks,
               Sink& sink) {
#ifdef ORV_AVX
    if (width == Width::kAvx512) return linkedAvx512(state, level, count, banks, sink);
    if (width == Width::kAvx2) return linkedAvx2(state, level, count, banks, sink);
#endif
    run(width, state, level, count, banks, sink);
}

}  // namespace followers

// The kernels writing each release level to an array, for their tests.
using FollowerKernel = void (*)(double* state, const StereoPair* level, StereoPair* release, int count,
                                const FollowerBanks& banks);

void followersPlain(double* state, const StereoPair* level, StereoPair* release, int count, const FollowerBanks& banks);
// Null where the build or the processor lacks the instructions.
FollowerKernel followersSse2();
FollowerKernel followersAvx2();
FollowerKernel followersAvx512();
// The widest kernel this processor runs.
FollowerKernel bestFollowerKernel();
// The linked kernels: both channels' states and levels equal. Null where the build or the
// processor lacks the instructions.
FollowerKernel linkedFollowersAvx2();
FollowerKernel linkedFollowersAvx512();

}  // namespace orv
