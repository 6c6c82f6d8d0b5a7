#include "dsp/SlidingMax.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <new>
#include <random>
#include <vector>

namespace orv {
namespace {

SlidingMax makeWindow(int window) {
    SlidingMax max;
    max.setWindow(window);
    max.reset();
    return max;
}

TEST(SlidingMax, StartsAsAWindowOfZeros) {
    SlidingMax max = makeWindow(16);
    StereoPair first = max.push(StereoPair{-0.5, 3.0});
    EXPECT_EQ(first.l, 0.0);
    EXPECT_EQ(first.r, 3.0);
    EXPECT_EQ(max.push(StereoPair{0.25, -1.0}).l, 0.25);
}

// A spike in one channel holds there for exactly W pushes and never shows in the other.
TEST(SlidingMax, LargeValueHoldsForExactlyWindowPushesInItsChannel) {
    for (int window : {1, 2, 3, 8, 100, 128, 512}) {
        SCOPED_TRACE(window);
        SlidingMax max = makeWindow(window);
        for (int i = 0; i < 5; ++i) max.push(StereoPair{0.1 * i, 0.0});  // start mid-window
        StereoPair out = max.push(StereoPair{10.0, 0.5});
        EXPECT_EQ(out.l, 10.0);
        EXPECT_EQ(out.r, 0.5);
        for (int i = 1; i < window; ++i) {
            out = max.push(StereoPair{1.0, 0.25});
            ASSERT_EQ(out.l, 10.0) << "push " << i;
            ASSERT_EQ(out.r, 0.5) << "push " << i;
        }
        out = max.push(StereoPair{0.5, 0.25});
        EXPECT_EQ(out.l, window == 1 ? 0.5 : 1.0);
        EXPECT_EQ(out.r, 0.25);
    }
}

TEST(SlidingMax, MatchesBruteForceInBothChannels) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> dist(1e-5, 2.0);
    for (int window : {1, 5, 8, 64, 127, 256, 512}) {
        SCOPED_TRACE(window);
        SlidingMax max = makeWindow(window);
        std::deque<double> recentL(window, 0.0), recentR(window, 0.0);
        for (int n = 0; n < 4 * window + 50; ++n) {
            // Runs of falling values put the maximum at every position of a block.
            const StereoPair v = {(n % 37 < 20) ? dist(rng) : 2.0 - 0.01 * (n % 37), dist(rng)};
            recentL.push_back(v.l);
            recentL.pop_front();
            recentR.push_back(v.r);
            recentR.pop_front();
            const StereoPair out = max.push(v);
            ASSERT_EQ(out.l, *std::max_element(recentL.begin(), recentL.end())) << "push " << n;
            ASSERT_EQ(out.r, *std::max_element(recentR.begin(), recentR.end())) << "push " << n;
        }
    }
}

// Runs of any length, in place as the limiter calls it, crossing block ends at every offset.
TEST(SlidingMax, RunsMatchBruteForceInBothChannels) {
    std::mt19937 rng(6);
    std::uniform_real_distribution<double> dist(1e-5, 2.0);
    for (int window : {1, 7, 16, 128, 512}) {
        SCOPED_TRACE(window);
        SlidingMax max = makeWindow(window);
        std::vector<StereoPair> x(3 * window + 300);
        for (size_t n = 0; n < x.size(); ++n) x[n] = {(n % 29 < 15) ? dist(rng) : 2.0 - 0.01 * (n % 29), dist(rng)};
        std::vector<StereoPair> out = x;
        for (size_t at = 0, run = 1; at < x.size(); at += run, run = run % 64 + 5)
            max.run(&out[at], &out[at], static_cast<int>(std::min(run, x.size() - at)));
        for (size_t n = 0; n < x.size(); ++n) {
            double l = 0.0, r = 0.0;  // the window starts full of zeros
            for (size_t k = n + 1 > static_cast<size_t>(window) ? n + 1 - window : 0; k <= n; ++k) {
                l = std::max(l, x[k].l);
                r = std::max(r, x[k].r);
            }
            ASSERT_EQ(out[n].l, l) << "sample " << n;
            ASSERT_EQ(out[n].r, r) << "sample " << n;
        }
    }
}

// Linked runs give the louder channel's window maximum in both; they share the window's state
// with plain runs, as the limiter switches between them when the link changes.
TEST(SlidingMax, LinkedRunsMatchBruteForceAndMixWithPlainRuns) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> dist(1e-5, 2.0);
    for (int window : {1, 3, 6, 16, 129, 512}) {
        SCOPED_TRACE(window);
        SlidingMax max = makeWindow(window);
        std::vector<StereoPair> x(3 * window + 400);
        for (size_t n = 0; n < x.size(); ++n) {
            // Falling stretches in either channel put the maximum at every position of a block.
            const double falling = 2.0 - 0.01 * (n % 31);
            x[n] = {(n % 62 < 31) ? falling : dist(rng), (n % 62 >= 31) ? falling : dist(rng)};
        }
        std::vector<StereoPair> out(x.size());
        std::vector<bool> linked(x.size());
        int turn = 0;
        for (size_t at = 0, run = 1; at < x.size(); at += run, run = run % 64 + 3, ++turn) {
            const int n = static_cast<int>(std::min(run, x.size() - at));
            const bool link = turn % 3 != 2;
            if (link) {
                max.runLouder(&x[at], &out[at], n);
            } else {
                max.run(&x[at], &out[at], n);
            }
            for (int k = 0; k < n; ++k) linked[at + k] = link;
        }
        for (size_t n = 0; n < x.size(); ++n) {
            double l = 0.0, r = 0.0;  // the window starts full of zeros
            for (size_t k = n + 1 > static_cast<size_t>(window) ? n + 1 - window : 0; k <= n; ++k) {
                l = std::max(l, x[k].l);
                r = std::max(r, x[k].r);
            }
            if (linked[n]) l = r = std::max(l, r);
            ASSERT_EQ(out[n].l, l) << "sample " << n;
            ASSERT_EQ(out[n].r, r) << "sample " << n;
        }
    }
}

TEST(SlidingMax, HugeValuesAreStillTheMaximum) {
    SlidingMax max = makeWindow(4);
    const double pushed[] = {3e10, 1.0, 5e10, 2.0, 1.0, 1.0, 1.0, 1.0};
    const double expected[] = {3e10, 3e10, 5e10, 5e10, 5e10, 5e10, 2.0, 1.0};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(max.push(StereoPair{pushed[i], 0.0}).l, expected[i]) << i;
}

// A reset or a new window mid-block forgets every value pushed before it.
TEST(SlidingMax, ResetAndNewWindowStartFromZeros) {
    SlidingMax max = makeWindow(8);
    for (int i = 0; i < 11; ++i) max.push(StereoPair{5.0, 5.0});
    max.reset();
    for (int i = 0; i < 8; ++i) {
        const StereoPair out = max.push(StereoPair{-1.0, -2.0});
        ASSERT_EQ(out.l, i < 7 ? 0.0 : -1.0) << "push " << i;
        ASSERT_EQ(out.r, i < 7 ? 0.0 : -2.0) << "push " << i;
    }
    for (int i = 0; i < 3; ++i) max.push(StereoPair{5.0, 5.0});
    max.setWindow(3);
    EXPECT_EQ(max.push(StereoPair{-2.0, -2.0}).l, 0.0);
    EXPECT_EQ(max.push(StereoPair{-2.0, -2.0}).l, 0.0);
    EXPECT_EQ(max.push(StereoPair{-2.0, -2.0}).l, -2.0);
}

// 32-bit Windows heaps align to 8 bytes only; the window lives inside the engine on such a heap.
TEST(SlidingMax, WorksAtAnAddressAlignedToEightBytesOnly) {
    static_assert(alignof(SlidingMax) <= 8, "a member needs more alignment than 32-bit heaps give");
    alignas(16) unsigned char storage[sizeof(SlidingMax) + 8];
    SlidingMax* max = new (storage + 8) SlidingMax;
    ASSERT_TRUE(max->valid());
    max->setWindow(3);
    const double pushed[] = {0.5, 2.0, 1.0, 0.25, 0.75, 0.1};
    const double expected[] = {0.5, 2.0, 2.0, 2.0, 1.0, 0.75};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(max->push(StereoPair{pushed[i], -pushed[i]}).l, expected[i]) << i;
    max->~SlidingMax();
}

TEST(SlidingMax, WindowOutsideTheRangeIsIgnored) {
    SlidingMax max = makeWindow(8);
    for (int window : {0, -3, 513, 1024}) {
        max.setWindow(window);
        EXPECT_EQ(max.window(), 8);
    }
}

}  // namespace
}  // namespace orv
