// The engine's set-up calls: latency, clearing of signal history, and the delay of the audio.
#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace orv {
namespace {

// The final clip, (|x + 1| - |x - 1|) / 2, rounds a sample to within 2^-53 of full scale.
constexpr double kClipRounding = 0x1p-53;

// Each test gets a fresh engine. Signal history carries over between run() calls within a test,
// because the same engine instance is kept.
class EngineSetup : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<Engine>();
        ASSERT_TRUE(engine->valid());
        engine->settings().powerOn = 0;  // bypass: the input delayed by the latency
    }

    // The same buffer feeds both inputs, and only the left output is returned.
    std::vector<double> run(const std::vector<double>& in) {
        std::vector<double> outL(in.size()), outR(in.size());
        engine->process(in.data(), in.data(), outL.data(), outR.data(), static_cast<int32_t>(in.size()));
        return outL;
    }

    // The tone starts at sin(0.05) rather than 0, so even the first sample is non-zero. Its 0.5
    // amplitude keeps every sample inside the final clip's range.
    static std::vector<double> tone(size_t n) {
        std::vector<double> v(n);
        for (size_t i = 0; i < n; ++i) v[i] = 0.5 * std::sin(0.05 * static_cast<double>(i + 1));
        return v;
    }

    // Zero is compared exactly, so any leftover of earlier audio counts as sound.
    static bool silent(const std::vector<double>& v) {
        for (double x : v) {
            if (x != 0.0) return false;
        }
        return true;
    }

    std::unique_ptr<Engine> engine;
};

// For each rate, out[i] must equal in[i - latency], and be zero before the latency. With a latency
// of 159, out[159] is in[0].
TEST_F(EngineSetup, AudioIsDelayedByTheLatencyOfEachRateClass) {
    for (float rate : {44100.0f, 96000.0f, 192000.0f, 48000.0f}) {
        engine->setSampleRate(rate);
        const int32_t latency = engine->latency();
        const std::vector<double> in = tone(3000);
        const std::vector<double> out = run(in);
        for (size_t i = 0; i < out.size(); ++i) {
            const double expected = i >= static_cast<size_t>(latency) ? in[i - latency] : 0.0;
            ASSERT_NEAR(out[i], expected, kClipRounding) << "rate " << rate << " sample " << i;
        }
    }
}

TEST_F(EngineSetup, FinalClipHoldsEverySampleWithinFullScale) {
    // Beyond 3 the clip's two sums round apart (the first inputs here once came out as 1 + 2^-52),
    // and beyond 2^53 they are equal.
    std::vector<double> in = {3.285996034504142, -3.285996034504142, 15.531250872409975, 4.000000000000001,
                              1.0, -1.0, 0.75, -2.0, 1e30, -0x1p60, 0x1p53 + 2.0, 3.0e38};
    // Steps of 1.0001 from 1 to 1e6 add roughly 138,000 inputs.
    for (double x = 1.0; x < 1e6; x *= 1.0001) in.push_back(x);  // every binade of the bypassed range
    const size_t values = in.size();
    // The 159 zeros give the last value room to come out after the default latency of 159 samples.
    in.resize(values + 159, 0.0);
    const std::vector<double> out = run(in);
    for (size_t i = 0; i < values; ++i) {
        const double x = in[i], y = out[i + 159];
        ASSERT_LE(std::fabs(y), 1.0) << "input " << x;
        ASSERT_NEAR(y, std::max(-1.0, std::min(x, 1.0)), kClipRounding) << "input " << x;
        // From magnitude 2 upward, the output must be exactly ±1, not merely within rounding.
        if (std::fabs(x) >= 2.0) {
            ASSERT_EQ(y, std::copysign(1.0, x)) << "input " << x;
        }
    }
}

TEST_F(EngineSetup, SameRateStillClearsTheSignalHistory) {
    run(tone(1000));
    // 44100.7 becomes 44100, the rate already set, yet the call must still empty the history.
    engine->setSampleRate(44100.7f);  // truncates to the rate already in use
    EXPECT_EQ(engine->geometry().rateHz, 44100);
    EXPECT_TRUE(silent(run(std::vector<double>(600, 0.0))));
}

TEST_F(EngineSetup, SuspendClearsTheSignalHistory) {
    run(tone(1000));
    engine->suspend();
    EXPECT_TRUE(silent(run(std::vector<double>(600, 0.0))));
}

// Setting the index already in use keeps the history. Moving to index 0 clears it, and gives a
// shape of 8 and a latency of 159.
TEST_F(EngineSetup, TransShapeClearsOnlyWhenTheIndexChanges) {
    run(tone(1000));
    engine->setTransShape(2);  // the index in use
    EXPECT_FALSE(silent(run(std::vector<double>(600, 0.0))));
    run(tone(1000));
    engine->setTransShape(0);
    EXPECT_EQ(engine->geometry().shapeLength, 8);
    EXPECT_EQ(engine->latency(), 159);
    EXPECT_TRUE(silent(run(std::vector<double>(600, 0.0))));
}

// Shape index 1 gives a shape of 64 at 176400 Hz, which is an envelope delay of 386 and a latency
// of 543. A NaN rate falls back to 44100 Hz, and the same index then gives a shape of 16.
TEST_F(EngineSetup, RateChangeKeepsTheTransShapeChoice) {
    engine->setTransShape(1);
    engine->setSampleRate(176400.0f);
    EXPECT_EQ(engine->geometry().shapeLength, 64);
    EXPECT_EQ(engine->geometry().envelopeDelay, 386);
    EXPECT_EQ(engine->latency(), 543);
    engine->setSampleRate(std::nanf(""));
    EXPECT_EQ(engine->geometry().rateHz, 44100);
    EXPECT_EQ(engine->geometry().shapeLength, 16);
    EXPECT_EQ(engine->latency(), 159);
}

// One buffer serves as both outputs. It must end up holding the left input delayed by 159 samples,
// with no trace of the -0.25 on the right.
TEST_F(EngineSetup, SharedOutputBufferCarriesTheLeftResult) {
    const std::vector<double> left = tone(500);
    std::vector<double> right(500, -0.25), out(500);
    engine->process(left.data(), right.data(), out.data(), out.data(), 500);
    for (size_t i = 159; i < out.size(); ++i) ASSERT_NEAR(out[i], left[i - 159], kClipRounding) << i;
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

enum NoiseShape : int32_t { kOff = 0, kB = 2, kC = 3, kD = 4 };

class EngineNoiseShape : public ::testing::Test {
protected:
    // The bank's current set must be the one that bank.set() gives for this type and rate index,
    // with the given number of taps.
    void expectSelection(int32_t type, int rateIndex, int32_t taps) {
        const NoiseShapeBank& bank = engine.noiseShapes();
        EXPECT_EQ(bank.shapeSet(), bank.set(type, rateIndex));
        EXPECT_EQ(bank.shapeTaps(), taps);
    }
    Engine engine;
};

// 176400 Hz is rate index 4. Type C must end up selected there whether the type or the rate is set
// first.
TEST_F(EngineNoiseShape, TypeAndRateMeetInEitherOrder) {
    engine.setNoiseShapeType(kC);
    engine.setSampleRate(176400.0f);
    expectSelection(kC, 4, 12);

    Engine other;
    other.setSampleRate(176400.0f);
    other.setNoiseShapeType(kC);
    EXPECT_EQ(other.noiseShapes().shapeSet(), other.noiseShapes().set(kC, 4));
}

// Setting 32000 Hz leaves the chosen set as it was: type B set there leaves the off set, and type
// D chosen at 44100 stays with its 32 taps. Choosing off still takes effect at 32000 Hz.
TEST_F(EngineNoiseShape, OtherRatesKeepThePreviousSet) {
    engine.setSampleRate(32000.0f);
    engine.setNoiseShapeType(kB);
    expectSelection(kOff, 0, 12);

    engine.setSampleRate(44100.0f);
    engine.setNoiseShapeType(kD);
    engine.setSampleRate(32000.0f);
    expectSelection(kD, 0, 32);

    engine.setNoiseShapeType(kOff);
    expectSelection(kOff, 0, 12);
}

}  // namespace
}  // namespace orv
