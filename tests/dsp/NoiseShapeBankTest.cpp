/*
 * Tests a bank of noise-shaping coefficient sets, indexed by type and rate index, and the current
 * selection it reports through shapeSet and shapeTaps. Types A to C use 12 taps and D to F use 32;
 * type 0 points at an all-zero set. select, or selectType and selectRate separately, moves the set
 * only for the six exact standard rates and for types 0 to 6. Another rate keeps the current set
 * while the tap count still follows the new type. Further tests check stored values, concurrent
 * type and rate changes, and that fill rewrites the same numbers.
 */
#include "dsp/NoiseShapeBank.h"

#include <gtest/gtest.h>

#include <thread>

namespace orv {
namespace {

// The type codes select takes: kOff is 0 and A to F are 1 to 6, so 7 is already out of range.
enum Type : int32_t { kOff = 0, kA = 1, kB = 2, kC = 3, kD = 4, kE = 5, kF = 6 };

// True when all kTaps entries of the set are exactly zero.
bool allZero(const double* set) {
    for (int j = 0; j < NoiseShapeBank::kTaps; ++j) {
        if (set[j] != 0.0) return false;
    }
    return true;
}

class NoiseShapeBankTest : public ::testing::Test {
protected:
    // Every test stops at once if the bank reports itself invalid.
    void SetUp() override { ASSERT_TRUE(bank.valid()); }
    NoiseShapeBank bank;
};

TEST_F(NoiseShapeBankTest, StartsWithTheAllZeroSetAndTwelveTaps) {
    // Compares pointers: the selection is the stored set itself, not a copy.
    EXPECT_EQ(bank.shapeSet(), bank.set(kOff, 0));
    EXPECT_TRUE(allZero(bank.shapeSet()));
    EXPECT_EQ(bank.shapeTaps(), 12);
}

TEST_F(NoiseShapeBankTest, HoldsTypeAInFullAndTheDesignedSets) {
    const double typeA[6][3] = {
        {1.14927, -0.690052, 0.222153},  {1.320576, -0.900871, 0.3339},    {2.295096, -2.083295, 0.751798},
        {2.361518, -2.150189, 0.758101}, {1.974841, -1.131472, 0.120763}, {1.830033, -0.827539, -0.038527},
    };
    for (int r = 0; r < 6; ++r) {
        const double* set = bank.set(kA, r);
        for (int j = 0; j < 3; ++j) EXPECT_EQ(set[j], typeA[r][j]) << "rate " << r << " c" << j + 1;
        // Type A has three coefficients per rate, and the rest of each row is zero.
        for (int j = 3; j < NoiseShapeBank::kTaps; ++j) EXPECT_EQ(set[j], 0.0) << "rate " << r << " c" << j + 1;
    }
    // The first four coefficients at rate index 0 (44100 Hz) for types B to F, in that order.
    const double first44100[5][4] = {
        {1.98998, -2.815903, 3.59874, -4.14422},   {2.373123, -3.202127, 3.536373, -3.495827},
        {0.77428, -0.821506, 0.720961, -0.52114},  {1.544917, -2.180221, 2.537494, -2.497578},
        {2.280548, -4.003778, 5.49504, -6.161694},
    };
    for (int type = kB; type <= kF; ++type) {
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(bank.set(type, 0)[j], first44100[type - kB][j], 5e-7) << type;
    }
}

TEST_F(NoiseShapeBankTest, TwelveTapTypesHaveNothingBeyondTheirTaps) {
    for (int type = kA; type <= kC; ++type) {
        for (int r = 0; r < 6; ++r) {
            // For the twelve-tap types, entries from index 12 on stay zero at all six rate
            // indices.
            for (int j = 12; j < NoiseShapeBank::kTaps; ++j) EXPECT_EQ(bank.set(type, r)[j], 0.0) << type << " " << r;
        }
    }
}

TEST_F(NoiseShapeBankTest, SelectsByTypeAndExactStandardRate) {
    const struct {
        int32_t type;
        int32_t rateHz;
        int rateIndex;
        int32_t taps;
    } cases[] = {
        {kA, 44100, 0, 12}, {kB, 48000, 1, 12}, {kC, 176400, 4, 12}, {kD, 88200, 2, 32},
        {kE, 96000, 3, 32}, {kF, 192000, 5, 32}, {kOff, 96000, 0, 12},
    };
    for (const auto& c : cases) {
        bank.select(c.type, c.rateHz);
        EXPECT_EQ(bank.shapeSet(), bank.set(c.type, c.rateIndex)) << "type " << c.type << " rate " << c.rateHz;
        EXPECT_EQ(bank.shapeTaps(), c.taps) << "type " << c.type;
    }
}

TEST_F(NoiseShapeBankTest, OtherRateKeepsTheSetAndFollowsTheTapCount) {
    // A non-standard rate straight after construction keeps the initial all-zero set, while B's 12
    // taps match the start anyway.
    bank.select(kB, 32000);
    EXPECT_EQ(bank.shapeSet(), bank.set(kOff, 0));
    EXPECT_EQ(bank.shapeTaps(), 12);

    bank.select(kD, 44100);
    // 32000 keeps D's 44100 set. Next, kA with 44101, one above a standard rate, still keeps that
    // 32-tap set, but the tap count drops to A's 12.
    bank.select(kD, 32000);
    EXPECT_EQ(bank.shapeSet(), bank.set(kD, 0));
    EXPECT_EQ(bank.shapeTaps(), 32);
    bank.select(kA, 44101);
    EXPECT_EQ(bank.shapeSet(), bank.set(kD, 0));
    EXPECT_EQ(bank.shapeTaps(), 12);

    // kOff reaches the zero set even with an unknown rate.
    bank.select(kOff, 32000);
    EXPECT_EQ(bank.shapeSet(), bank.set(kOff, 0));
}

TEST_F(NoiseShapeBankTest, TypeOutsideTheRangeChangesNothing) {
    bank.select(kC, 48000);
    // Values below 0 or above 6 leave both the set and the tap count where C at 48000 put them.
    for (int32_t type : {-1, 7, 100}) {
        bank.select(type, 44100);
        EXPECT_EQ(bank.shapeSet(), bank.set(kC, 1));
        EXPECT_EQ(bank.shapeTaps(), 12);
    }
}

// The type and the rate each change their half of the selection and keep the other's, also
// when both change at once from two threads: the selection ends with the last of each.
TEST_F(NoiseShapeBankTest, TypeAndRateChangeTheirOwnHalfEvenAtOnce) {
    bank.selectRate(176400);
    bank.selectType(kC);
    EXPECT_EQ(bank.shapeSet(), bank.set(kC, 4));
    bank.selectRate(48000);
    EXPECT_EQ(bank.shapeSet(), bank.set(kC, 1));
    bank.selectRate(32000);
    bank.selectType(kE);
    // The set still belongs to C while the tap count is E's 32, so the two halves of the selection
    // can describe different types.
    EXPECT_EQ(bank.shapeSet(), bank.set(kC, 1)) << "another rate keeps the set";
    EXPECT_EQ(bank.shapeTaps(), 32);

    // The last iteration (i = 199999, odd) picks 44100 and D, so whatever the interleaving, the
    // bank must end on D at rate index 0.
    constexpr int kChanges = 200000;
    std::thread rates([&] {
        for (int i = 0; i < kChanges; ++i) bank.selectRate(i % 2 ? 44100 : 96000);
    });
    for (int i = 0; i < kChanges; ++i) bank.selectType(i % 2 ? kD : kB);
    rates.join();
    EXPECT_EQ(bank.shapeSet(), bank.set(kD, 0));
    EXPECT_EQ(bank.shapeTaps(), 32);
}

TEST_F(NoiseShapeBankTest, FillWritesTheSameValuesAgain) {
    // Coefficient 17 of E at 176400 lies beyond the twelve-tap range, and fill must leave it
    // unchanged.
    const double before = bank.set(kE, 4)[17];
    bank.fill();
    EXPECT_EQ(bank.set(kE, 4)[17], before);
    EXPECT_TRUE(allZero(bank.set(kOff, 0)));
}

}  // namespace
}  // namespace orv
