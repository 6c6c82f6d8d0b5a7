#include "dsp/InPlaceDelay.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// Pair t of the input is (t + 1, -(t + 1) / 2); before the first, zeros.
StereoPair pushed(int t) { return t < 0 ? StereoPair{0.0, 0.0} : StereoPair{t + 1.0, -(t + 1.0) * 0.5}; }

// Runs of every size, long enough to move the history many times, written in place through
// next() and read where they lie through delayed().
TEST(InPlaceDelay, DelaysEachChannelByExactlyItsLengthOverRunsOfEverySize) {
    for (int length : {1, 2, 31, 63, 64, 65, 159, 511, 512}) {
        InPlaceDelay delay(512, 64);
        delay.setLength(length);
        int t = 0;
        for (int r = 0; r < 400; ++r) {
            const int count = 1 + (r * 37 + length) % 64;
            StereoPair* run = delay.next(count);
            for (int i = 0; i < count; ++i) run[i] = pushed(t + i);
            const StereoPair* out = delay.delayed();
            for (int i = 0; i < count; ++i, ++t) {
                ASSERT_EQ(out[i].l, pushed(t - length).l) << "length " << length << " t " << t;
                ASSERT_EQ(out[i].r, pushed(t - length).r) << "length " << length << " t " << t;
            }
        }
    }
}

TEST(InPlaceDelay, ResetAndNewLengthsStartFromZeros) {
    InPlaceDelay delay(100, 8);
    delay.setLength(3);
    for (int length : {3, 100, 1}) {
        for (int r = 0; r < 50; ++r) {
            StereoPair* run = delay.next(8);
            for (int i = 0; i < 8; ++i) run[i] = {1.0, 2.0};
        }
        if (length == 3) delay.reset();
        else delay.setLength(length);
        EXPECT_EQ(delay.length(), length);
        StereoPair* run = delay.next(1);
        run[0] = {5.0, 6.0};
        const StereoPair out = delay.delayed()[0];
        EXPECT_EQ(out.l, 0.0) << length;  // what was pushed before is gone
        EXPECT_EQ(out.r, 0.0) << length;
    }
    for (int length : {0, -1, 101}) {
        delay.setLength(length);
        EXPECT_EQ(delay.length(), 1);
    }
}

}  // namespace
}  // namespace orv
