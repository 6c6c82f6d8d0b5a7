/*
 * Tests the interpolation tables and PeakInterpolator, which keeps a 64-sample stereo history and
 * estimates values between samples to find inter-sample peaks. The tables hold three quarter-point
 * weight rows, a half-way row stored as 32 weights each applied to a pair of samples, and a folded
 * form of the quarter rows. Table tests pin sample values, mirror symmetry, the folding and the
 * unit sums. Push tests check several things. The centre sample is the one of age 31. In modes 1
 * and 2 the points match direct sums over ages. The start after reset and a constant signal also
 * behave as expected. run over batches gives the push-by-push read-outs in all three modes.
 */
#include "dsp/PeakInterpolator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace orv {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Quarter-table weight of the sample of a given age.
double quarterWeight(int point, int age) { return InterpolatorTables::instance().quarter[point][63 - age]; }

TEST(InterpolatorTables, TellingValuesComeOutExactly) {
    // For point 0 the weights peak at age 31 and fall off at ages 32 and 30; point 1 weights ages
    // 31 and 32 equally.
    EXPECT_EQ(quarterWeight(0, 31), 0.9001807);
    EXPECT_EQ(quarterWeight(0, 32), 0.2996989);
    EXPECT_EQ(quarterWeight(0, 30), -0.1793862);
    EXPECT_EQ(quarterWeight(1, 31), 0.6362364);
    EXPECT_EQ(quarterWeight(1, 32), 0.6362364);
    // The two-times centre pair (ages 31 and 32) is the entry j = 31 of the folded table.
    EXPECT_NEAR(InterpolatorTables::instance().halfway[31], 0.6357317598066, 5e-14);
}

TEST(InterpolatorTables, QuarterPointsMirrorAndHalfwayPointIsSymmetric) {
    const InterpolatorTables& tables = InterpolatorTables::instance();
    // Point 0 read backwards is point 2, and point 1 is its own mirror.
    for (int k = 0; k < 64; ++k) {
        EXPECT_EQ(tables.quarter[0][k], tables.quarter[2][63 - k]) << k;
        EXPECT_EQ(tables.quarter[1][k], tables.quarter[1][63 - k]) << k;
    }
}

TEST(InterpolatorTables, FoldedQuarterRowsRebuildTheRows) {
    const InterpolatorTables& tables = InterpolatorTables::instance();
    // quarterFolded rows 0 and 1 hold the half-sum and half-difference of quarter[0][k] and its
    // mirror quarter[0][63 - k]. Row 2 holds the first half of the symmetric point-1 row.
    for (int k = 0; k < 32; ++k) {
        const double even = tables.quarterFolded[0][k], odd = tables.quarterFolded[1][k];
        EXPECT_NEAR(even + odd, tables.quarter[0][k], 2e-16) << k;
        EXPECT_NEAR(even - odd, tables.quarter[0][63 - k], 2e-16) << k;
        EXPECT_EQ(tables.quarterFolded[2][k], tables.quarter[1][k]) << k;
    }
}

TEST(InterpolatorTables, CoefficientsSumToOne) {
    const InterpolatorTables& tables = InterpolatorTables::instance();
    for (int p = 0; p < 3; ++p) {
        double sum = 0.0;
        // Each quarter row sums to one within 6e-6, the relative error a constant signal shows
        // later in this file.
        for (double c : tables.quarter[p]) sum += c;
        EXPECT_NEAR(sum, 1.0, 6e-6) << "point " << p;
    }
    double halfway = 0.0;
    // Each half-way weight serves two samples, ages j and 63 - j, so it counts twice in the sum.
    for (double c : tables.halfway) halfway += 2.0 * c;
    EXPECT_NEAR(halfway, 1.0, 3e-7);
}

class PeakInterpolatorTest : public ::testing::Test {
protected:
    // The right channel is always -0.5 times the left.
    void push(int count, double (*signal)(int)) {
        for (int n = 0; n < count; ++n) interpolator.push(signal(n), -0.5 * signal(n));
    }
    PeakInterpolator interpolator;
};

double quarterRateSineAt45Degrees(int n) { return std::sin(kPi / 2.0 * n + kPi / 4.0); }

TEST_F(PeakInterpolatorTest, QuarterRateSineAt45DegreesPeaksBetweenSamples) {
    // Samples at +-0.7071; the crest of 1.0 lies half-way between two samples of equal sign.
    for (int mode : {0, 1, 2}) {
        interpolator.reset();
        interpolator.setMode(mode);
        double centre = 0.0, left = 0.0, right = 0.0, halfway = 0.0;
        for (int n = 0; n < 200; ++n) {
            interpolator.push(quarterRateSineAt45Degrees(n), -0.5 * quarterRateSineAt45Degrees(n));
            // The first 100 pushes fill the 64-sample history before anything is read.
            if (n < 100) continue;
            double points[2][3];
            const int count = interpolator.points(points);
            // Mode 1 returns one point; mode 2 returns three, of which index 1 is the one
            // weighting ages 31 and 32 equally. Mode 0 returns none, so halfway stays 0 there.
            if (count > 0) halfway = std::max(halfway, std::fabs(count == 1 ? points[0][0] : points[0][1]));
            centre = std::max(centre, std::fabs(interpolator.centre(0)));
            const StereoPair largest = interpolator.largestMagnitudes();
            left = std::max(left, largest.l);
            right = std::max(right, largest.r);
        }
        EXPECT_NEAR(centre, 0.70710678, 1e-8);
        // Mode 0 sees only the samples, so its largest magnitude stays 0.7071; the interpolating
        // modes reach the crest within 2e-3.
        const double crest = mode == 0 ? 0.70710678 : 1.0;
        if (mode != 0) {
            EXPECT_NEAR(halfway, 1.0, 2e-3) << "mode " << mode;
        }
        EXPECT_NEAR(left, crest, 2e-3) << "mode " << mode;
        // The right channel carries half the left, so its peak is half the crest.
        EXPECT_NEAR(right, 0.5 * crest, 1e-3) << "mode " << mode;
    }
}

TEST_F(PeakInterpolatorTest, PointsMatchTheDirectSumOverAges) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    std::vector<double> history;
    const InterpolatorTables& tables = InterpolatorTables::instance();
    for (int n = 0; n < 150; ++n) {
        const double v = dist(rng);
        history.push_back(v);
        interpolator.push(v, 2.0 * v);
        // Age a is the value pushed a pushes ago; before that many pushes it is zero, like a
        // zero-filled history.
        auto age = [&](int a) { return a < static_cast<int>(history.size()) ? history[history.size() - 1 - a] : 0.0; };
        ASSERT_EQ(interpolator.centre(0), age(31));
        ASSERT_EQ(interpolator.centre(1), 2.0 * age(31));
        double points[2][3];
        // Switching mode between reads leaves the history alone, so both modes read the same
        // pushes.
        interpolator.setMode(2);
        ASSERT_EQ(interpolator.points(points), 3);
        for (int p = 0; p < 3; ++p) {
            double expected = 0.0;
            for (int a = 0; a < 64; ++a) expected += quarterWeight(p, a) * age(a);
            ASSERT_NEAR(points[0][p], expected, 1e-14) << "push " << n << " point " << p;
            ASSERT_NEAR(points[1][p], 2.0 * expected, 2e-14) << "push " << n << " point " << p;
        }
        interpolator.setMode(1);
        ASSERT_EQ(interpolator.points(points), 1);
        double expected = 0.0;
        // The half-way point pairs age j with age 63 - j; j = 31 pairs ages 31 and 32.
        for (int j = 0; j < 32; ++j) expected += tables.halfway[j] * (age(63 - j) + age(j));
        ASSERT_NEAR(points[0][0], expected, 1e-14) << "push " << n;
        ASSERT_NEAR(points[1][0], 2.0 * expected, 2e-14) << "push " << n;
    }
}

TEST_F(PeakInterpolatorTest, AfterResetCentreWaitsThirtyOnePushes) {
    // Fills the history with a signal first, so the zeros that follow come from reset.
    push(100, quarterRateSineAt45Degrees);
    interpolator.reset();
    for (int mode : {1, 2}) {
        interpolator.reset();
        interpolator.setMode(mode);
        // For 31 pushes the age-31 slot still holds a reset zero, so centre reads 0. The points
        // already weigh the new, younger samples and come out non-zero.
        for (int n = 0; n < 31; ++n) {
            interpolator.push(0.25 + n, 0.0);
            EXPECT_EQ(interpolator.centre(0), 0.0) << "push " << n;
            double points[2][3];
            interpolator.points(points);
            EXPECT_NE(points[0][0], 0.0) << "push " << n;
        }
        interpolator.push(99.0, 0.0);
        // The 32nd push moves the first value, 0.25, to age 31.
        EXPECT_EQ(interpolator.centre(0), 0.25);
    }
}

TEST_F(PeakInterpolatorTest, ConstantSignalIsReproduced) {
    // 64 pushes fill the whole history with 0.8.
    push(64, [](int) { return 0.8; });
    for (int mode : {1, 2}) {
        interpolator.setMode(mode);
        double points[2][3];
        const int count = interpolator.points(points);
        for (int i = 0; i < count; ++i) {
            // The tolerance is relative, matching the 6e-6 error in the table sums.
            EXPECT_NEAR(points[0][i], 0.8, 0.8 * 6e-6) << "mode " << mode;
            EXPECT_NEAR(points[1][i], -0.4, 0.4 * 6e-6) << "mode " << mode;
        }
    }
}

// A run of pushes gives, for each, what a push followed by the read-outs gives; so does a run
// that wraps the ring, in every mode and for runs of any length up to the most one takes.
TEST_F(PeakInterpolatorTest, RunGivesThePushByPushReadOuts) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> value(-1.2, 1.2);
    for (int mode : {0, 1, 2}) {
        PeakInterpolator one, runs;
        one.setMode(mode);
        runs.setMode(mode);
        // 63 and the repeated 64s carry later runs past the ring's wrap point; 64 is the longest
        // run taken.
        for (int runLength : {1, 5, 64, 63, 2, 64, 64, 17, 64, 31, 64, 64, 1}) {
            std::vector<StereoPair> in(runLength), largest(runLength), centres(runLength);
            for (StereoPair& p : in) p = {value(rng), value(rng)};
            // For each pair of the run, writes the largest magnitudes and the centre pair to the
            // two arrays.
            runs.run(in.data(), runLength, largest.data(), centres.data());
            for (int i = 0; i < runLength; ++i) {
                one.push(in[i].l, in[i].r);
                const StereoPair expected = one.largestMagnitudes();
                ASSERT_EQ(largest[i].l, expected.l) << "mode " << mode << " run " << runLength << " at " << i;
                ASSERT_EQ(largest[i].r, expected.r) << "mode " << mode << " run " << runLength << " at " << i;
                ASSERT_EQ(centres[i].l, one.centre(0));
                ASSERT_EQ(centres[i].r, one.centre(1));
            }
            // After each run both instances report the same largest magnitude.
            ASSERT_EQ(runs.largestMagnitudes().l, one.largestMagnitudes().l);
        }
    }
}

TEST_F(PeakInterpolatorTest, ModeOutsideTheRangeIsIgnored) {
    interpolator.setMode(1);
    // 3 and -1 lie outside 0 to 2, so mode 1 stays.
    interpolator.setMode(3);
    interpolator.setMode(-1);
    EXPECT_EQ(interpolator.mode(), 1);
}

}  // namespace
}  // namespace orv
