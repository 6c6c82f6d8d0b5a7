/*
 * Holds the two one-pole stages of every follower for both channels. reset clears both stages.
 * channelsEqual lets run() step one channel's followers for both under full link. stepSecondOrder
 * feeds each first stage into its second stage, one sample at a time, after startSecondOrder has
 * seeded the second stages from the first.
 */
#include "engine/ReleaseFollowers.h"

#include <cstring>

namespace orv {

void ReleaseFollowers::reset() {
    for (int k = 0; k < kCount; ++k) {
        for (int c = 0; c < 2; ++c) {
            first_[k][c] = 0.0;
            second_[k][c] = 0.0;
        }
    }
    secondFollowsFirst_ = false;
}

// Bit for bit: a follower's next states depend only on its state and its level.
bool ReleaseFollowers::channelsEqual() const {
    for (int k = 0; k < kCount; ++k) {
        if (std::memcmp(&first_[k][0], &first_[k][1], sizeof(double)) != 0) return false;
    }
    return true;
}

void ReleaseFollowers::startSecondOrder() {
    for (int k = 0; k < kCount; ++k) {
        second_[k][0] = first_[k][0];
        second_[k][1] = first_[k][1];
    }
    secondFollowsFirst_ = false;
}

DoublePair ReleaseFollowers::stepSecondOrder(StereoPair level, const FollowerBanks& banks) {
    const double in[2] = {level.l, level.r};
    // Starting at 1.0 keeps the release level at 1.0 or more even when every state is lower.
    double release[2] = {1.0, 1.0};
    for (int k = 0; k < kCount; ++k) {
        const double attack = banks.attack[k];
        const double decay = banks.release[k];
        for (int c = 0; c < 2; ++c) {
            double s = first_[k][c];
            // A rising level moves by attack and a falling one by decay; for example, state 0.5,
            // level 2.0 and attack 0.1 give 0.5 + 1.5 * 0.1 = 0.65.
            s = s + (in[c] - s) * (in[c] >= s ? attack : decay);
            first_[k][c] = s;
            double t = second_[k][c];
            t = t + (s - t) * (s > t ? attack : decay);
            second_[k][c] = t;
            if (t > release[c]) release[c] = t;
        }
    }
    return pairOf(release[0], release[1]);
}

}  // namespace orv
