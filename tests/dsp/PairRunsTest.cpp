// The two-pairs-at-a-time forms give the bits of the pair-at-a-time ones, for every run length.
#include "dsp/PairRuns.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace orv {
namespace {

// Signs both ways, zeros of both signs, values below, at and above a floor of 1e-5.
std::vector<StereoPair> pairs(unsigned seed, int count) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> value(-2.0, 2.0);
    std::vector<StereoPair> x(count);
    for (int i = 0; i < count; ++i) x[i] = {value(rng), value(rng)};
    if (count > 3) {
        x[1] = {-0.0, 0.0};
        x[2] = {1e-5, -3e-6};
        x[count - 1].r = 7.5;  // the largest in the last pair
    }
    return x;
}

bool sameBits(const std::vector<StereoPair>& a, const std::vector<StereoPair>& b) {
    return std::memcmp(a.data(), b.data(), a.size() * sizeof(StereoPair)) == 0;
}

TEST(PairRuns, TwoPairsAtATimeGiveThePairAtATimeBits) {
    for (int count = 1; count <= 64; ++count) {
        SCOPED_TRACE(count);
        const std::vector<StereoPair> in = pairs(static_cast<unsigned>(count), count);
        std::vector<StereoPair> wide(count), narrow(count);

        pairruns::scale(in.data(), wide.data(), pairOf(0.7, -1.3), count);
        pairruns::scale(in.data(), narrow.data(), pairOf(0.7, -1.3), count, false);
        EXPECT_TRUE(sameBits(wide, narrow));

        // In place, as the detector's callers may.
        wide = in;
        narrow = in;
        const double wideLargest = pairruns::magnitudesAtLeast(wide.data(), wide.data(), 1e-5, count);
        const double narrowLargest = pairruns::magnitudesAtLeast(narrow.data(), narrow.data(), 1e-5, count, false);
        EXPECT_TRUE(sameBits(wide, narrow));
        for (const StereoPair& m : wide) ASSERT_TRUE(m.l >= 1e-5 && m.r >= 1e-5);
        EXPECT_EQ(wideLargest, pairruns::largest(wide.data(), count, false));
        EXPECT_EQ(narrowLargest, wideLargest);

        EXPECT_EQ(pairruns::largest(in.data(), count), pairruns::largest(in.data(), count, false));
        double largest = in[0].l;
        for (const StereoPair& p : in) largest = std::max({largest, p.l, p.r});
        EXPECT_EQ(pairruns::largest(in.data(), count), largest);

        std::vector<double> filled(count + 1, -1.0), plain(count + 1, -1.0);
        pairruns::fill(filled.data(), 0.25, count);
        pairruns::fill(plain.data(), 0.25, count, false);
        EXPECT_EQ(filled, plain);
        EXPECT_EQ(filled[count], -1.0);  // nothing past the run
    }
}

}  // namespace
}  // namespace orv
