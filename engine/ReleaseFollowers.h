#pragma once

#include "dsp/StereoPair.h"
#include "engine/FollowerBanks.h"
#include "engine/FollowerKernels.h"

namespace orv {

// The eight attack/release followers of each channel. Each follower has a second one-pole
// stage fed by the first: with first order it simply takes the first stage's value, with
// second order it smooths it again with the same pair of coefficients.
class ReleaseFollowers {
public:
    static constexpr int kCount = FollowerBanks::kCount;

    ReleaseFollowers() : width_(followers::widest()) {}

    void reset();
    // Moves every follower count samples toward its channel's levels and hands the release
    // level of each sample to sink(i, level): the largest follower state per channel, at least
    // 1.0. With second order the states of the second stages count, so the switch changes the
    // release curve. linked: both channels' levels are equal (full link); where the followers
    // of both channels are equal too, only one channel's are stepped.
    template <typename Sink>
    void run(const StereoPair* level, int count, const FollowerBanks& banks, bool secondOrder, bool linked,
             Sink& sink) {
        if (!secondOrder) {
            if (linked && channelsEqual()) {
                followers::runLinked(width_, &first_[0][0], level, count, banks, sink);
            } else {
                followers::run(width_, &first_[0][0], level, count, banks, sink);
            }
            secondFollowsFirst_ = true;
            return;
        }
        if (secondFollowsFirst_) startSecondOrder();
        for (int i = 0; i < count; ++i) sink(i, stepSecondOrder(level[i], banks));
    }

    // State of follower k of a channel (0 left, 1 right), first or second stage.
    double state(int k, int channel, bool second) const {
        return (second && !secondFollowsFirst_ ? second_ : first_)[k][channel];
    }

private:
    bool channelsEqual() const;
    void startSecondOrder();
    DoublePair stepSecondOrder(StereoPair level, const FollowerBanks& banks);

    followers::Width width_;
    alignas(16) double first_[kCount][2] = {};
    alignas(16) double second_[kCount][2] = {};
    // With first order the second stages equal the first ones; they are copied only when
    // second order starts, instead of on every sample.
    bool secondFollowsFirst_ = false;
};

}  // namespace orv
