#pragma once

#include "dsp/SlidingMax.h"
#include "dsp/StereoPair.h"
#include "engine/ReleaseFollowers.h"

namespace orv {

// The program-dependent part of the gain: the detector peak over the look-ahead window,
// linked between the channels, followed by the eight attack/release followers.
class ReleasePath {
public:
    static constexpr int kMaxRun = 64;

    bool valid() const { return window_.valid(); }
    // The caller resets afterwards.
    void setWindow(int lookAhead);
    void reset();
    // Hands the release level F per channel (>= 1) of each of count (at most kMaxRun) samples
    // to sink(i, F).
    template <typename Sink>
    void run(const StereoPair* magnitude, int count, double linkAmount, const FollowerBanks& banks, bool secondOrder,
             Sink& sink) {
        StereoPair level[kMaxRun];
        // At link 1 both channels follow the louder one, at 0 each follows itself.
        const auto louderOf = [](DoublePair peak) {
            return larger(lefts(peak, peak), rights(peak, peak));  // left > right ? left : right
        };
        if (linkAmount == 1.0) {
            // 0 * peak + louder * 1 is louder itself: the peaks are finite and at least +0.
            window_.runLouder(magnitude, level, count);
        } else {
            const DoublePair own = pairOf(1.0 - linkAmount), link = pairOf(linkAmount);
            window_.run(magnitude, level, count,
                        [own, link, louderOf](DoublePair peak) { return own * peak + louderOf(peak) * link; });
        }
        followers_.run(level, count, banks, secondOrder, linkAmount == 1.0, sink);
    }

    const ReleaseFollowers& followers() const { return followers_; }

private:
    SlidingMax window_;
    ReleaseFollowers followers_;
};

}  // namespace orv
