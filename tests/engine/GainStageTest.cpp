// The gain computer gives the same bits sample by sample and four samples at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "engine/GainStage.h"

namespace {

using orv::StereoPair;

// The four-at-a-time form exists only in builds with run-time chosen AVX-512.
#ifdef ORV_AVX

struct Frame {
    StereoPair brickwall[64], audio[64], driven[64];
    alignas(64) double maxima[64][8];  // each sample's follower maxima, as the AVX-512 kernel hands them on
    double peaks[128];
    double output[64];
    orv::LimiterRunArrays<64> run;
};

void fill(Frame& f, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> level(0.2, 3.0), sample(-1.5, 1.5), gain(0.5, 1.2);
    for (int i = 0; i < 64; ++i) {
        // Brickwall and release levels below, at and above 1 and each other.
        f.brickwall[i] = {i % 5 == 0 ? 1.0 : level(rng), level(rng)};
        for (double& m : f.maxima[i]) m = level(rng);
        if (i % 7 == 0) {
            for (int lane = 1; lane < 8; lane += 2) f.maxima[i][lane] = std::min(f.maxima[i][lane], f.brickwall[i].r);
            f.maxima[i][5] = f.brickwall[i].r;
        }
        f.audio[i] = {sample(rng), sample(rng)};
        f.driven[i] = {sample(rng), sample(rng)};
        f.output[i] = gain(rng);
    }
    // Stretches where no level is above 1 (the divisions all by 1), one with a single lane above.
    for (int i = 8; i < 24; ++i) {
        for (int lane = 0; lane < 8; ++lane) f.maxima[i][lane] = lane % 3 == 0 ? 1.0 : 0.5;
        f.brickwall[i] = {i % 2 == 0 ? 1.0 : 0.5, 0.25};
    }
    f.brickwall[13].r = 1.2;
    // A stretch where only release levels are above 1.
    for (int i = 40; i < 52; ++i) f.brickwall[i] = {i % 3 == 0 ? 1.0 : 0.5, 0.75};
    f.maxima[18][4] = 1.0 + 1e-12;
    f.maxima[19][2] = 1.0 + 1e-12;  // among the first four, which a linked stage reads
    f.driven[30] = {0.0, -0.0};  // both below the leveller's floor
}

template <bool kFollowLeveller>
orv::GainStage<kFollowLeveller> stage(Frame& f, const orv::Leveller& leveller) {
    return {f.brickwall, f.audio, f.output, f.run.run(), orv::pairOf(0.3), orv::pairOf(0.7), f.driven, leveller,
            &f.maxima[0][0], f.peaks};
}

// No brickwall level above 1, some at it: the wide form is told so and reads none of them.
void quieten(Frame& f) {
    for (int i = 0; i < 64; ++i) {
        f.brickwall[i] = {i % 3 == 0 ? 1.0 : 0.5, i % 5 == 0 ? 1.0 : 0.0};
    }
}

// The sample-by-sample form takes each release level reduced on its own; the wide one takes the
// follower maxima and reduces them four samples at a time. Linked, each sample has four maxima
// (its first four) for both channels.
template <bool kFollowLeveller, bool kLinked, bool kBrickwallQuiet>
ORV_TARGET_AVX512 void expectSameBits(int count) {
    orv::Leveller leveller;
    leveller.setSampleRate(44100.0);
    Frame one{}, four{};
    fill(one, static_cast<unsigned>(count));
    fill(four, static_cast<unsigned>(count));
    if (kBrickwallQuiet) {
        quieten(one);
        for (StereoPair& j : four.brickwall) j = {2.0, 2.0};  // must not be read
    }
    auto bySample = stage<kFollowLeveller>(one, leveller);
    auto byFour = stage<kFollowLeveller>(four, leveller);
    byFour.brickwallQuiet = kBrickwallQuiet;
    if (kLinked) {
        byFour.beginLinked(count);
        for (int i = 0; i < count; ++i) {
            bySample(i, orv::followers::linkedReleaseLevel(_mm256_loadu_pd(one.maxima[i])));
            byFour.linked(i, _mm256_loadu_pd(one.maxima[i]));
            if (i % 4 == 3) byFour.linkedGroup(i - 3);  // as the kernel calls it
        }
        byFour.endLinked(count);
    } else {
        byFour.beginWide(count);
        for (int i = 0; i < count; ++i) {
            bySample(i, orv::followers::releaseLevel(_mm512_loadu_pd(one.maxima[i])));
            byFour.wide(i, _mm512_loadu_pd(one.maxima[i]));
        }
        byFour.endWide(count);
    }
    const size_t pairs = sizeof(StereoPair) * static_cast<size_t>(count);
    ASSERT_EQ(std::memcmp(one.run.gain, four.run.gain, pairs), 0) << count;
    ASSERT_EQ(std::memcmp(one.run.stage1, four.run.stage1, pairs), 0) << count;
    ASSERT_EQ(std::memcmp(one.run.out, four.run.out, pairs), 0) << count;
    // Nothing written past the run.
    ASSERT_EQ(std::memcmp(one.run.out + count, four.run.out + count, sizeof one.run.out - pairs), 0) << count;
    ASSERT_EQ(bySample.idle.envelope(), byFour.idle.envelope()) << count;
}

TEST(GainStage, FourAtATimeGivesTheBitsOfOneAtATimeForEveryRunLength) {
    if (!processorHasAvx512()) GTEST_SKIP() << "no AVX-512 on this processor";
    for (int count = 1; count <= 64; ++count) {
        expectSameBits<false, false, false>(count);
        expectSameBits<true, false, false>(count);
        expectSameBits<false, true, false>(count);
        expectSameBits<true, true, false>(count);
        expectSameBits<false, false, true>(count);
        expectSameBits<true, true, true>(count);
    }
}

#endif

}  // namespace
