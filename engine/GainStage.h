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
// the time of one per sample.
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

    ORV_TARGET_AVX512 void linked(int i, __m256d followerMaxima) {
        if (kFollowLeveller) idle.setEnvelope(idle.followPeak(idle.envelope(), peaks[2 * i]));
        _mm256_storeu_pd(maxima + 4 * i, followerMaxima);
    }

    ORV_TARGET_AVX512 void endLinked(int count) { gainsOfRun<true>(count); }

    // operator() for samples 0 .. count - 1, four at a time, each value by the same operations.
    // Where no level is above 1 the divisions are all by 1, and their results are known. Where
    // only release levels are (most of the time: the brickwall path rarely acts), the transient
    // part divides by 1 and the rest by max(J, F) = F, the release stage's quotient: one division
    // instead of three, the slowest operation here.
    ORV_TARGET_AVX512 void endWide(int count) { gainsOfRun<false>(count); }

private:
    template <bool kLinked>
    ORV_TARGET_AVX512 void gainsOfRun(int count) {
        // A copy, which the stores into the run cannot change under the loop.
        const Groups groups{brickwall, audio, output, run, _mm512_broadcast_f64x2(mix.v),
                            _mm512_broadcast_f64x2(rest.v)};
        int i = 0;
        for (; i + 4 <= count; i += 4) groups.gains(i, 4, releaseLevels<kLinked>(i, 4));
        if (i < count) groups.gains(i, count - i, releaseLevels<kLinked>(i, count - i));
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
        // groups have constant masks.
        ORV_TARGET_AVX512 __attribute__((always_inline)) inline void gains(int i, int n, __m512d f) const {
            const __m512d one = _mm512_set1_pd(1.0);
            const __mmask8 lanes = n >= 4 ? 0xff : static_cast<__mmask8>((1u << (2 * n)) - 1);
            const __mmask8 samples = static_cast<__mmask8>(n >= 4 ? 0x0f : (1u << n) - 1);
            const __m512d j = _mm512_maskz_loadu_pd(lanes, &brickwall[i].l);
            const __mmask8 brickwallQuiet = _mm512_cmp_pd_mask(j, one, _CMP_LE_OQ) & lanes;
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
