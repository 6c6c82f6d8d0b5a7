// Every follower kernel the build and processor offer computes the same bits as the plain one.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "dsp/Simd.h"
#include "engine/FollowerKernels.h"
#include "engine/ReleaseFollowers.h"

namespace {

using orv::FollowerBanks;
using orv::FollowerKernel;
using orv::StereoPair;

// Levels that rise, hold, fall and tie with the states, over banks of several release times.
std::vector<StereoPair> levels(unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> jump(1e-5, 8.0);
    std::vector<StereoPair> x(3000);
    StereoPair held{1e-5, 1e-5};
    for (size_t i = 0; i < x.size(); ++i) {
        if (rng() % 40 == 0) held = {jump(rng), jump(rng)};
        if (rng() % 300 == 0) held = {1e-5, held.l};
        x[i] = held;
    }
    return x;
}

std::vector<StereoPair> runKernel(FollowerKernel kernel, const std::vector<StereoPair>& in, const FollowerBanks& banks,
                                  double* state) {
    std::vector<StereoPair> out(in.size());
    // Uneven runs, so state carries over between calls as in the engine.
    for (size_t at = 0, run = 1; at < in.size(); at += run, run = run % 64 + 7) {
        const size_t n = std::min(run, in.size() - at);
        kernel(state, in.data() + at, out.data() + at, static_cast<int>(n), banks);
    }
    return out;
}

#ifdef ORV_AVX
// At full link: both channels' levels equal, and their states too.
std::vector<StereoPair> linkedLevels(unsigned seed) {
    std::vector<StereoPair> x = levels(seed);
    for (StereoPair& p : x) p.r = p.l;
    return x;
}
#endif

// Levels where every ninth sample lies between follower (i % 8)'s last two states, for a guessing
// kernel to guess wrong; channels as the level function makes them.
template <typename Level>
std::vector<StereoPair> levelsBetweenStates(const FollowerBanks& banks, Level level) {
    std::vector<StereoPair> in;
    double state[16] = {}, previous[16] = {};
    for (int i = 0; i < 2000; ++i) {
        const int k = i % 8;
        StereoPair at = level(i);
        if (i % 9 == 8) at = {(state[2 * k] + previous[2 * k]) / 2, (state[2 * k + 1] + previous[2 * k + 1]) / 2};
        std::memcpy(previous, state, sizeof state);
        StereoPair release;
        orv::followersPlain(state, &at, &release, 1, banks);
        in.push_back(at);
    }
    return in;
}

TEST(FollowerKernels, WiderKernelsGiveThePlainKernelsBits) {
    const FollowerKernel kernels[] = {orv::followersSse2(), orv::followersAvx2(), orv::followersAvx512(),
                                       orv::bestFollowerKernel()};
    for (double releaseMs : {1.0, 37.5, 1000.0}) {
        FollowerBanks banks;
        banks.compute(releaseMs, 44100.0);
        const std::vector<StereoPair> in = levels(static_cast<unsigned>(releaseMs));
        double plainState[16] = {};
        const std::vector<StereoPair> expected = runKernel(&orv::followersPlain, in, banks, plainState);
        for (FollowerKernel kernel : kernels) {
            if (!kernel) continue;
            double state[16] = {};
            const std::vector<StereoPair> out = runKernel(kernel, in, banks, state);
            ASSERT_EQ(std::memcmp(out.data(), expected.data(), out.size() * sizeof(StereoPair)), 0) << releaseMs;
            ASSERT_EQ(std::memcmp(state, plainState, sizeof state), 0) << releaseMs;
        }
    }
}

// The AVX-512 kernel chooses each step's coefficient by comparing the level with the state one
// step earlier and runs again where that differs from the true comparison. Levels that fall
// between two successive states of a follower make it differ, in runs of every length.
TEST(FollowerKernels, LevelsBetweenSuccessiveStatesGiveThePlainKernelsBits) {
    FollowerBanks banks;
    banks.compute(20.0, 44100.0);
    const std::vector<StereoPair> in = levelsBetweenStates(
        banks, [](int i) { return StereoPair{i % 400 < 200 ? 3.0 : 0.2, i % 300 < 120 ? 0.5 : 2.0}; });
    double plainState[16] = {};
    const std::vector<StereoPair> expected = runKernel(&orv::followersPlain, in, banks, plainState);
    for (FollowerKernel kernel : {orv::followersAvx512(), orv::bestFollowerKernel()}) {
        if (!kernel) continue;
        double kernelState[16] = {};
        const std::vector<StereoPair> out = runKernel(kernel, in, banks, kernelState);
        ASSERT_EQ(std::memcmp(out.data(), expected.data(), out.size() * sizeof(StereoPair)), 0);
        ASSERT_EQ(std::memcmp(kernelState, plainState, sizeof kernelState), 0);
    }
}

// Builds without the wider kernels (the Windows ones) have no linked kernel to compare. There
// the test is left out rather than skipped: a skipped test crashed the 32-bit suite under
// Wine on an emulated processor.
#ifdef ORV_AVX
// The linked kernels step one channel's followers for both: the same bits as the plain kernel's
// two, in runs of every length, with guesses right and wrong.
TEST(FollowerKernels, LinkedKernelsGiveThePlainKernelsBits) {
    FollowerBanks banks20;
    banks20.compute(20.0, 44100.0);
    struct Case {
        double releaseMs;
        std::vector<StereoPair> in;
    };
    const Case cases[] = {
        {1.0, linkedLevels(1)},
        {37.5, linkedLevels(37)},
        {1000.0, linkedLevels(1000)},
        {20.0, levelsBetweenStates(banks20,
                                   [](int i) { return StereoPair{i % 400 < 200 ? 3.0 : 0.2, i % 400 < 200 ? 3.0 : 0.2}; })},
    };
    int kernelsRun = 0;
    for (const Case& c : cases) {
        FollowerBanks banks;
        banks.compute(c.releaseMs, 44100.0);
        double plainState[16] = {};
        const std::vector<StereoPair> expected = runKernel(&orv::followersPlain, c.in, banks, plainState);
        for (FollowerKernel kernel : {orv::linkedFollowersAvx2(), orv::linkedFollowersAvx512()}) {
            if (!kernel) continue;
            ++kernelsRun;
            double state[16] = {};
            const std::vector<StereoPair> out = runKernel(kernel, c.in, banks, state);
            ASSERT_EQ(std::memcmp(out.data(), expected.data(), out.size() * sizeof(StereoPair)), 0) << c.releaseMs;
            ASSERT_EQ(std::memcmp(state, plainState, sizeof state), 0) << c.releaseMs;
        }
    }
    if (kernelsRun == 0) GTEST_SKIP() << "no linked kernel on this processor";
}
#endif

// Followers that parted while the link was partial stay apart at full link until they are equal
// again: the release levels stay each channel's own.
TEST(FollowerKernels, FullLinkWithChannelsApartGivesEachChannelsOwnLevel) {
    FollowerBanks banks;
    banks.compute(50.0, 44100.0);
    struct Sink {
        std::vector<StereoPair>* out;
        void operator()(int, orv::DoublePair level) { out->push_back({orv::left(level), orv::right(level)}); }
    };
    orv::ReleaseFollowers followers;
    double plainState[16] = {};
    std::vector<StereoPair> out, expected;
    const std::vector<StereoPair> apart(64, StereoPair{3.0, 1.5}), together(64, StereoPair{3.0, 3.0});
    for (const std::vector<StereoPair>* in : {&apart, &together, &together}) {
        Sink sink{&out};
        followers.run(in->data(), 64, banks, false, in == &together, sink);
        std::vector<StereoPair> plain(64);
        orv::followersPlain(plainState, in->data(), plain.data(), 64, banks);
        expected.insert(expected.end(), plain.begin(), plain.end());
    }
    ASSERT_EQ(out.size(), expected.size());
    EXPECT_EQ(std::memcmp(out.data(), expected.data(), out.size() * sizeof(StereoPair)), 0);
    EXPECT_NE(out.back().l, out.back().r);  // still apart
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(followers.state(k, 0, false), plainState[2 * k]);
        EXPECT_EQ(followers.state(k, 1, false), plainState[2 * k + 1]);
    }
}

TEST(FollowerKernels, ReleaseLevelIsTheLargestFollowerAndNeverBelowOne) {
    FollowerBanks banks;
    banks.compute(50.0, 48000.0);
    double state[16] = {};
    const std::vector<StereoPair> in(2000, StereoPair{4.0, 0.5});
    std::vector<StereoPair> out(in.size());
    orv::bestFollowerKernel()(state, in.data(), out.data(), 2000, banks);
    // The left followers approach 4 (the fastest first), the right ones stay below 1.
    EXPECT_GT(out.back().l, 3.99);
    EXPECT_LE(out.back().l, 4.0);
    double largest = 0.0;
    for (int k = 0; k < 8; ++k) largest = std::max(largest, state[2 * k]);
    EXPECT_EQ(out.back().l, largest);
    for (const StereoPair& p : out) ASSERT_EQ(p.r, 1.0);
}

}  // namespace
