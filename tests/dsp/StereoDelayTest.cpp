/*
 * Checks the two-channel delay line. Each input comes back exactly setLength pushes later, with
 * zeros before that. Runs done in place give the same pairs as single pushes. A length outside 1
 * to the capacity keeps the old length. Each test constructs the line with its capacity, then
 * calls setLength and reset before pushing.
 */
#include "dsp/StereoDelay.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(StereoDelay, DelaysEachChannelByExactlyItsLength) {
    StereoDelay delay(544);
    for (int length : {1, 2, 31, 159, 287, 543, 544}) {
        delay.setLength(length);
        delay.reset();
        for (int t = 0; t < 3 * length + 7; ++t) {
            const StereoPair out = delay.push({t + 1.0, -(t + 1.0) * 0.5});
            // For example, with length 2, pushes 0 and 1 give 0.0 and push 2 returns 1.0, the
            // value pushed first.
            const double expected = t >= length ? t - length + 1.0 : 0.0;
            ASSERT_EQ(out.l, expected) << "length " << length << " t " << t;
            ASSERT_EQ(out.r, -0.5 * expected) << "length " << length << " t " << t;
        }
    }
}

// Runs cross the ring's end at every offset; in place, as the limiter calls it.
TEST(StereoDelay, RunsGiveTheSamePairsAsSinglePushes) {
    for (int length : {1, 5, 64, 159}) {
        StereoDelay single(200), runs(200);
        single.setLength(length);
        runs.setLength(length);
        single.reset();
        runs.reset();
        int t = 0;
        // The counts total 342, so the block edges fall at many offsets of the 200-pair ring.
        for (int count : {1, 64, 3, 63, 64, 17, 64, 64, 2}) {
            StereoPair block[64];
            for (int i = 0; i < count; ++i) block[i] = {t + i + 1.0, -(t + i + 1.0)};
            runs.run(block, block, count);
            for (int i = 0; i < count; ++i, ++t) {
                const StereoPair expected = single.push({t + 1.0, -(t + 1.0)});
                ASSERT_EQ(block[i].l, expected.l) << "length " << length << " t " << t;
                ASSERT_EQ(block[i].r, expected.r) << "length " << length << " t " << t;
            }
        }
    }
}

TEST(StereoDelay, LengthOutsideTheRoomIsIgnored) {
    StereoDelay delay(32);
    delay.setLength(31);
    for (int length : {0, -1, 33}) {
        delay.setLength(length);
        EXPECT_EQ(delay.length(), 31);
    }
}

}  // namespace
}  // namespace orv
