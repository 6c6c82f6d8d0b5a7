// The brickwall path skips smoothing quiet peaks, and still gives the exact level wherever it
// exceeds 1, the only place the gain computer takes it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dsp/DirectConvolver.h"
#include "dsp/PairRuns.h"
#include "dsp/SlidingMax.h"
#include "dsp/InPlaceDelay.h"
#include "engine/BrickwallPath.h"

namespace {

using orv::StereoPair;

// Quiet stretches (peaks up to just under 1) broken by a loud stretch, a single huge peak
// whose smoothed level exceeds 1 even at the kernel's small outer taps, and short peaks just
// above 1 whose smoothed level may stay below it.
std::vector<StereoPair> magnitudes() {
    std::vector<StereoPair> m;
    for (int i = 0; i < 6000; ++i) {
        const double quiet = 0.5 + 0.49 * std::fabs(std::sin(i * 0.013));
        const int t = (i + i / 1500 * 17) % 1500;  // the events fall at other run offsets each time
        StereoPair p{quiet, quiet * 0.7};
        if (t > 1200 && t < 1240) p.l = 1.8;
        if (t == 700) p.l = 1e4;
        if (t >= 1000 && t < 1004) p.r = 1.1;
        m.push_back(p);
    }
    return m;
}

TEST(BrickwallPath, LevelsAboveOneAreExactAndSkippedOnesStayAtMostOne) {
    for (int shape : {8, 16, 32}) {
        const int delay = 128 - 2 * shape + 2;
        orv::BrickwallPath path;
        path.setGeometry(shape, delay);
        path.reset();
        // The same stages without skipping.
        orv::SlidingMax window;
        window.setWindow(shape);
        orv::DirectConvolver smoothing;
        smoothing.setShapeLength(shape);
        smoothing.reset();
        orv::InPlaceDelay envelope(orv::BrickwallPath::kMaxEnvelopeDelay, 64);
        envelope.setLength(delay);
        envelope.reset();

        const std::vector<StereoPair> in = magnitudes();
        int above = 0;
        for (size_t at = 0, run = 1; at < in.size(); at += run, run = run % 60 + 5) {  // runs of 1 .. 64
            const int n = static_cast<int>(std::min(run, in.size() - at));
            StereoPair* smoothed = envelope.next(n);
            const StereoPair* level = path.run(in.data() + at, n, orv::pairruns::largest(in.data() + at, n));
            window.run(in.data() + at, smoothed, n);
            smoothing.run(smoothed, smoothed, n);
            const StereoPair* expected = envelope.delayed();
            for (int i = 0; i < n; ++i) {
                for (int c = 0; c < 2; ++c) {
                    const double want = c == 0 ? expected[i].l : expected[i].r, got = c == 0 ? level[i].l : level[i].r;
                    if (want > 1.0) {
                        ++above;
                        ASSERT_EQ(got, want) << shape << " at " << at + static_cast<size_t>(i);
                    } else {
                        ASSERT_LE(got, 1.0) << shape << " at " << at + static_cast<size_t>(i);
                    }
                }
            }
        }
        EXPECT_GT(above, 100) << shape;  // the bursts reach the gain computer
    }
}

}  // namespace
