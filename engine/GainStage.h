#pragma once

#include "dsp/DoublePair.h"
#include "dsp/Simd.h"
#include "dsp/StereoPair.h"
#include "engine/FollowerKernels.h"
#include "engine/GainComputer.h"
#include "engine/Leveller.h"
#include "engine/LimiterRun.h"

namespace orv {

// The gain computer, run as the release followers' sink: for each sample's release level F, the
// final gain, the release stage's gain and the output pair into the run. The followers' steps
// are a chain of dependent operations; the narrower kernels leave the processor idle enough
// that this work costs little in the same loop. The AVX-512 kernel's loop is full: there the
// sink only keeps each sample's follower maxima (wide) and computes four samples at a time
// after the loop (endWide), the release levels with half the shuffles and three divisions in
// the time of one per sample. The linked AVX-512 kernel steps half the followers: in its loop
// the sink computes the gains of quiet runs a group of four samples behind (linkedGroup).
// With kFollowLeveller the idle leveller's envelope, another such chain, is stepped per sample;
// with AVX-512 only the chain itself is in the loop, the peaks it follows are taken before it
// (beginWide).
// Values and pointers only: the follower kernels keep their copy of the stage in registers.
template <bool kFollowLeveller>
struct GainStage {
    const StereoPair* brickwall;
    const StereoPair* audio;
    const double* output;
    LimiterRun run;
    DoublePair mix, rest;
    const StereoPair* driven;
    Leveller idle;    // a copy of the leveller, whose envelope moves here
    double* maxima;   // room for eight values per sample of the run, for endWide
    double* peaks;    // room for two values per sample of the run, rounded up to four samples
    bool brickwallQuiet = false;  // every brickwall level of the run is at most 1

    void operator()(int i, DoublePair release) {
        if (kFollowLeveller) idle.setEnvelope(idle.follow(idle.envelope(), driven[i]));
        const DoublePair gain = limiterGain(load(brickwall[i]), release, mix, rest);
        store(run.gain[i], gain);
        store(run.stage1[i], releaseStageGain(release, mix, rest));
        store(run.out[i], gain * load(audio[i]) * pairOf(output[i]));
    }

#ifdef ORV_AVX
// GCC 12's AVX-512 headers start some operations from an "undefined" register it then warns about.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
    // The leveller's peakOf() for samples 0 .. count - 1, four at a time: peak i at peaks[2 i].
    ORV_TARGET_AVX512 void beginWide(int count) {
        if (!kFollowLeveller) return;
        const __m512d floor = _mm512_set1_pd(Leveller::kFloor), sign = _mm512_set1_pd(-0.0);
        for (int i = 0; i < count; i += 4) {
            const __mmask8 lanes = count - i >= 4 ? 0xff : static_cast<__mmask8>((1u << (2 * (count - i))) - 1);
            const __m512d m = _mm512_andnot_pd(sign, _mm512_maskz_loadu_pd(lanes, &driven[i].l));
            _mm512_storeu_pd(peaks + 2 * i, _mm512_max_pd(floor, _mm512_max_pd(_mm512_unpackhi_pd(m, m), m)));
        }
    }

    ORV_TARGET_AVX512 void wide(int i, __m512d followerMaxima) {
        if (kFollowLeveller) idle.setEnvelope(idle.followPeak(idle.envelope(), peaks[2 * i]));
        _mm512_storeu_pd(maxima + 8 * i, followerMaxima);
    }

    // The linked kernels' hooks: the same with the larger of followers k and k + 4 for both channels.
    ORV_TARGET_AVX512 void beginLinked(int count) { beginWide(count); }

    // With no brickwall level above 1 the gains of each group of four samples are computed in
    // the loop, a group behind (its maxima are ready): the followers' chain leaves room for them.
    ORV_TARGET_AVX512 void linked(int i, __m256d followerMaxima) {
        if (kFollowLeveller) idle.setEnvelope(idle.followPeak(idle.envelope(), peaks[2 * i]));
        _mm256_storeu_pd(maxima + 4 * i, followerMaxima);
    }

    // Samples i .. i + 3 are done: the group before them gets its gains.
    ORV_TARGET_AVX512 void linkedGroup(int i) {
        if (brickwallQuiet && i >= 4) quietLinkedGains(i - 4, 4);
    }

    ORV_TARGET_AVX512 void endLinked(int count) {
        if (!brickwallQuiet) return gainsOfRun<true>(count);
        int i = count >= 4 ? (count / 4 - 1) * 4 : 0;  // the groups before it are done
        for (; i + 4 <= count; i += 4) quietLinkedGains(i, 4);
        if (i < count) quietLinkedGains(i, count - i);
    }

    // operator() for samples 0 .. count - 1, four at a time, each value by the same operations.
    // Where no level is above 1 the divisions are all by 1, and their results are known. Where
    // only release levels are (most of the time: the brickwall path rarely acts), the transient
    // part divides by 1 and the rest by max(J, F) = F, the release stage's quotient: one division
    // instead of three, the slowest operation here.
    ORV_TARGET_AVX512 void endWide(int count) { gainsOfRun<false>(count); }

private:
    struct Groups;

    template <bool kLinked>
    ORV_TARGET_AVX512 void gainsOfRun(int count) {
        // A copy, which the stores into the run cannot change under the loop.
        const Groups groups{brickwall, audio, output, run, _mm512_broadcast_f64x2(mix.v),
                            _mm512_broadcast_f64x2(rest.v)};
        if (brickwallQuiet) {
            groupsOfRun<kLinked, true>(groups, count);
        } else {
            groupsOfRun<kLinked, false>(groups, count);
        }
    }

    // Samples i .. i + n - 1 (n 1 .. 4) at full link with no brickwall level above 1: gain and
    // release stage gain are mix + rest / F (dividing by max(J, 1) = 1 and max(J, F) = F gives
    // the same bits), one value for both channels.
    ORV_TARGET_AVX512 __attribute__((always_inline)) inline void quietLinkedGains(int i, int n) const {
        const __mmask8 samples = static_cast<__mmask8>(n >= 4 ? 0x0f : (1u << n) - 1);
        const __mmask8 low = samples & 3, high = samples >> 2;
        const __m256d f = followers::linkedReleaseLevelsOnce(maxima + 4 * i, n);
        const __m256d g = _mm256_add_pd(_mm256_broadcastsd_pd(mix.v), _mm256_div_pd(_mm256_broadcastsd_pd(rest.v), f));
        const __m256d o = _mm256_maskz_loadu_pd(samples, output + i);
        // Samples i, i + 1 and i + 2, i + 3 as pairs for both channels.
        const __m256d g01 = _mm256_permute4x64_pd(g, _MM_SHUFFLE(1, 1, 0, 0));
        const __m256d g23 = _mm256_permute4x64_pd(g, _MM_SHUFFLE(3, 3, 2, 2));
        const __m256d o01 = _mm256_permute4x64_pd(o, _MM_SHUFFLE(1, 1, 0, 0));
        const __m256d o23 = _mm256_permute4x64_pd(o, _MM_SHUFFLE(3, 3, 2, 2));
        const __mmask8 lanes01 = static_cast<__mmask8>((low & 1 ? 3 : 0) | (low & 2 ? 12 : 0));
        const __mmask8 lanes23 = static_cast<__mmask8>((high & 1 ? 3 : 0) | (high & 2 ? 12 : 0));
        _mm256_mask_storeu_pd(&run.gain[i].l, lanes01, g01);
        _mm256_mask_storeu_pd(&run.gain[i + 2].l, lanes23, g23);
        _mm256_mask_storeu_pd(&run.stage1[i].l, lanes01, g01);
        _mm256_mask_storeu_pd(&run.stage1[i + 2].l, lanes23, g23);
        const __m256d a01 = _mm256_maskz_loadu_pd(lanes01, &audio[i].l);
        const __m256d a23 = _mm256_maskz_loadu_pd(lanes23, &audio[i + 2].l);
        _mm256_mask_storeu_pd(&run.out[i].l, lanes01, _mm256_mul_pd(_mm256_mul_pd(g01, a01), o01));
        _mm256_mask_storeu_pd(&run.out[i + 2].l, lanes23, _mm256_mul_pd(_mm256_mul_pd(g23, a23), o23));
    }

    template <bool kLinked, bool kBrickwallQuiet>
    ORV_TARGET_AVX512 void groupsOfRun(const Groups& groups, int count) const {
        int i = 0;
        for (; i + 4 <= count; i += 4) groups.template gains<kBrickwallQuiet>(i, 4, releaseLevels<kLinked>(i, 4));
        if (i < count) groups.template gains<kBrickwallQuiet>(i, count - i, releaseLevels<kLinked>(i, count - i));
    }

    // Samples i .. i + n - 1's release levels from the maxima the follower kernel left.
    template <bool kLinked>
    ORV_TARGET_AVX512 __m512d releaseLevels(int i, int n) const {
        return kLinked ? followers::linkedReleaseLevels(maxima + 4 * i, n)
                       : followers::releaseLevels(maxima + 8 * i, n);
    }

    struct Groups {
        const StereoPair* brickwall;
        const StereoPair* audio;
        const double* output;
        LimiterRun run;
        __m512d transientMix, restMix;

        // Samples i .. i + n - 1, n 1 .. 4, with their release levels f; inlined, so that whole
        // groups have constant masks. kBrickwallQuiet: no brickwall level is above 1.
        template <bool kBrickwallQuiet>
        ORV_TARGET_AVX512 __attribute__((always_inline)) inline void gains(int i, int n, __m512d f) const {
            const __m512d one = _mm512_set1_pd(1.0);
            const __mmask8 lanes = n >= 4 ? 0xff : static_cast<__mmask8>((1u << (2 * n)) - 1);
            const __mmask8 samples = static_cast<__mmask8>(n >= 4 ? 0x0f : (1u << n) - 1);
            const __m512d j = kBrickwallQuiet ? one : _mm512_maskz_loadu_pd(lanes, &brickwall[i].l);
            const __mmask8 brickwallQuiet =
                kBrickwallQuiet ? lanes : static_cast<__mmask8>(_mm512_cmp_pd_mask(j, one, _CMP_LE_OQ) & lanes);
            const __mmask8 quiet = _mm512_cmp_pd_mask(f, one, _CMP_EQ_OQ) & brickwallQuiet;
            const __m512d restGain = _mm512_div_pd(restMix, one);
            __m512d gain = _mm512_add_pd(_mm512_div_pd(transientMix, one), restGain);
            __m512d stage1 = _mm512_add_pd(transientMix, restGain);
            if (brickwallQuiet == lanes && quiet != lanes) {
                stage1 = _mm512_add_pd(transientMix, _mm512_maskz_div_pd(lanes, restMix, f));
                gain = stage1;
            } else if (quiet != lanes) {
                const __m512d brickwallOnly = _mm512_max_pd(j, one);
                const __m512d both = _mm512_max_pd(j, f);
                gain = _mm512_add_pd(_mm512_maskz_div_pd(lanes, transientMix, brickwallOnly),
                                     _mm512_maskz_div_pd(lanes, restMix, both));
                stage1 = _mm512_add_pd(transientMix, _mm512_maskz_div_pd(lanes, restMix, f));
            }
            // Output gains 0 0 1 1 2 2 3 3: one per sample, for both channels.
            const __m512i twice = _mm512_set_epi64(3, 3, 2, 2, 1, 1, 0, 0);
            const __m512d outputGain = _mm512_permutexvar_pd(twice, _mm512_maskz_loadu_pd(samples, output + i));
            const __m512d out = _mm512_mul_pd(_mm512_mul_pd(gain, _mm512_maskz_loadu_pd(lanes, &audio[i].l)), outputGain);
            _mm512_mask_storeu_pd(&run.gain[i].l, lanes, gain);
            _mm512_mask_storeu_pd(&run.stage1[i].l, lanes, stage1);
            _mm512_mask_storeu_pd(&run.out[i].l, lanes, out);
        }
    };
#pragma GCC diagnostic pop
#endif
};

}  // namespace orv
