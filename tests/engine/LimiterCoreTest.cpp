// The limiter core on its own: ceiling, alignment, bypass, link, leveller, detector order.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <random>
#include <vector>

#include "engine/LimiterCore.h"
#include "engine/OnePole.h"

namespace {

using orv::LimiterCore;
using orv::LimiterGeometry;
using orv::LimiterSettings;
using orv::StereoPair;

constexpr double kPi = 3.14159265358979323846;

// Look-ahead is 128 samples at rate shift 0 and doubles with each shift; the envelope delay is the
// look-ahead less two shape lengths plus two, so rate shift 0 with shape length 8 gives 128 and
// 128 - 16 + 2 = 114.
LimiterGeometry geometryFor(int rateShift, int shapeLength, int interpolationMode) {
    LimiterGeometry g;
    g.lookAhead = 128 << rateShift;
    g.shapeLength = shapeLength;
    g.envelopeDelay = g.lookAhead - 2 * shapeLength + 2;
    g.interpolationMode = interpolationMode;
    return g;
}

// One sample of what the limiter hands on.
struct LimiterFrame {
    StereoPair out, dry;
    double levellerGain;
    StereoPair stage1, gain;
};

// Processes the whole input in a single call, so state carries across calls only through the core
// itself, and regroups the per-sample arrays into frames.
std::vector<LimiterFrame> run(LimiterCore& core, const std::vector<StereoPair>& in) {
    const size_t n = in.size();
    std::vector<StereoPair> out(n), dry(n), stage1(n), gain(n);
    std::vector<double> leveller(n);
    // The second and third output slots are passed as null, so those outputs are not collected;
    // the dry signal and leveller gain go in their own arrays.
    core.process(in.data(), {out.data(), nullptr, nullptr, stage1.data(), gain.data()}, dry.data(), leveller.data(),
                 static_cast<int>(n));
    std::vector<LimiterFrame> frames(n);
    for (size_t i = 0; i < n; ++i) frames[i] = {out[i], dry[i], leveller[i], stage1[i], gain[i]};
    return frames;
}

// Loud material that hits every part of the detector: noise bursts, a full-scale square,
// a quarter-rate sine whose peaks fall between the samples, silence, and single spikes.
std::vector<StereoPair> punishingSignal(int length, unsigned seed) {
    // A fixed seed makes each signal reproducible, so a failing sample index can be replayed.
    std::mt19937 rng(seed);
    std::normal_distribution<double> noise(0.0, 0.7);
    std::vector<StereoPair> x(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) {
        // Sections last 2000 samples and repeat every 10000; for example, i = 4500 falls in
        // section 2.
        const int section = (i / 2000) % 5;
        double l = 0.0, r = 0.0;
        switch (section) {
            case 0: l = noise(rng); r = noise(rng) * 0.3; break;
            // A full-scale square whose sign flips every 37 samples, a period of 74.
            case 1: l = r = ((i / 37) % 2) ? 1.0 : -1.0; break;
            // At a quarter of the rate with a 45-degree phase every sample is about +-0.7071 while
            // the waveform peaks at 1.0 between them; the right channel is the left inverted.
            case 2: l = std::sin(0.5 * kPi * i + kPi / 4); r = -l; break;
            case 3: l = r = 0.0; break;
            // Isolated spikes of 3.0 every 301 samples on the left and -2.5 every 157 on the
            // right, over a low floor.
            case 4: l = (i % 301 == 0) ? 3.0 : 0.01; r = (i % 157 == 0) ? -2.5 : 0.0; break;
        }
        x[static_cast<size_t>(i)] = {l, r};
    }
    return x;
}

// One configuration of the ceiling test; rateShift sizes the geometry, and the remaining fields go
// into the sample rate and the limiter settings.
struct CeilingCase {
    int rateShift;
    double fs;
    int shapeLength;
    int interpolationMode;
    bool oversample;
    double transientMix;
    double link;
    double drive;
    double output;
    bool secondOrder;
};

// Lets gtest name the failing case in its messages.
std::ostream& operator<<(std::ostream& os, const CeilingCase& c) {
    return os << c.fs << " Hz, N " << c.shapeLength << ", mode " << c.interpolationMode << ", oversample "
              << c.oversample << ", T " << c.transientMix << ", link " << c.link << ", drive " << c.drive
              << ", output " << c.output << ", order " << (c.secondOrder ? "II" : "I");
}

class LimiterCeiling : public ::testing::TestWithParam<CeilingCase> {};

TEST_P(LimiterCeiling, NoOutputSampleAboveTheOutputGain) {
    const CeilingCase& c = GetParam();
    LimiterCore core;
    core.setSampleRate(c.fs);
    core.setGeometry(geometryFor(c.rateShift, c.shapeLength, c.interpolationMode));
    LimiterSettings s;
    s.driveTarget = c.drive;
    s.outputSource = c.output;
    s.transientMix = c.transientMix;
    s.linkAmount = c.link;
    s.oversampleOn = c.oversample;
    s.releaseMs = 5.0;
    s.secondOrder = c.secondOrder;
    core.reset(s);
    // The seed depends on the shape length, so cases with different shape lengths see different
    // noise.
    const std::vector<LimiterFrame> out = run(core, punishingSignal(30000, 7u + c.shapeLength));
    // The guarantee is exact in real arithmetic; rounding in the FFT smoothing may leave a few ulps.
    const double bound = c.output * (1.0 + 1e-12);
    double loudest = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        ASSERT_LE(std::fabs(out[i].out.l), bound) << "sample " << i;
        ASSERT_LE(std::fabs(out[i].out.r), bound) << "sample " << i;
        // Only the left channel is tracked for loudness, as the punishing signal drives it
        // hardest.
        loudest = std::max(loudest, std::fabs(out[i].out.l));
    }
    // It limits; it does not just go quiet.
    EXPECT_GT(loudest, 0.9 * c.output);
}

// Each rate shift matches its sample rate: 0 for 44.1 and 48 kHz, 1 for 88.2 and 96 kHz, 2 for
// 176.4 and 192 kHz, giving look-aheads of 128, 256 and 512 samples.
INSTANTIATE_TEST_SUITE_P(
    Geometries, LimiterCeiling,
    ::testing::Values(CeilingCase{0, 44100, 8, 2, false, 0.02, 1.0, 1.0, 1.0, false},
                      CeilingCase{0, 44100, 16, 2, true, 0.5, 0.0, 4.0, 0.25, false},
                      CeilingCase{0, 48000, 64, 2, true, 0.0, 0.5, 16.0, 0.9, true},
                      CeilingCase{1, 96000, 16, 1, true, 0.5, 1.0, 16.0, 1.0, false},
                      CeilingCase{1, 88200, 128, 1, false, 0.1, 0.0, 2.0, 0.5, true},
                      CeilingCase{2, 192000, 32, 0, true, 0.3, 1.0, 8.0, 1.0, false},
                      CeilingCase{2, 176400, 128, 0, false, 0.0, 0.2, 16.0, 0.7, true}));

class LimiterCoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        core.setSampleRate(44100.0);
        core.setGeometry(geometryFor(0, 8, 2));
        core.reset(settings);
    }
    LimiterCore core;
    LimiterSettings settings;
    // The fixture's geometry has rate shift 0, so the output trails the input by the 128-sample
    // look-ahead plus the detector's fixed delay.
    const int latency = 128 + LimiterCore::kDetectorDelay;
};

// The dry path must be exact; the processed output is allowed 1e-15, and every sample other than
// the delayed impulse must stay at zero.
TEST_F(LimiterCoreTest, QuietImpulseComesOutUnchangedAfterTheLatency) {
    std::vector<StereoPair> in(600, StereoPair{0.0, 0.0});
    in[10] = {0.5, -0.25};
    const std::vector<LimiterFrame> out = run(core, in);
    for (size_t i = 0; i < out.size(); ++i) {
        const bool at = i == static_cast<size_t>(10 + latency);
        EXPECT_NEAR(out[i].out.l, at ? 0.5 : 0.0, 1e-15) << i;
        EXPECT_NEAR(out[i].out.r, at ? -0.25 : 0.0, 1e-15) << i;
        EXPECT_EQ(out[i].dry.l, at ? 0.5 : 0.0) << i;
    }
}

// Drive 16 and output 0.25 would change every sample if applied, so exact equality with the
// delayed input shows both are skipped, and the gains report 1.0.
TEST_F(LimiterCoreTest, PowerOffPassesTheDelayedInputUntouched) {
    settings.powerOn = false;
    settings.driveTarget = 16.0;
    settings.outputSource = 0.25;
    core.reset(settings);
    const std::vector<StereoPair> in = punishingSignal(5000, 3);
    const std::vector<LimiterFrame> out = run(core, in);
    for (size_t i = 0; i < out.size(); ++i) {
        // The first latency samples hold the delay line's initial zeros.
        const StereoPair expected = i >= static_cast<size_t>(latency) ? in[i - latency] : StereoPair{0.0, 0.0};
        ASSERT_EQ(out[i].out.l, expected.l) << i;
        ASSERT_EQ(out[i].out.r, expected.r) << i;
        ASSERT_EQ(out[i].gain.l, 1.0);
        ASSERT_EQ(out[i].stage1.r, 1.0);
    }
}

// Each new output gain reaches the output: glided to between blocks, or set at once by a reset.
TEST_F(LimiterCoreTest, EachNewOutputGainReachesTheOutput) {
    // Two seconds long, so a glide has time to settle before the last 1000 samples are checked.
    const std::vector<StereoPair> in(2 * 44100, StereoPair{0.25, -0.125});  // never limited
    const struct {
        double output;
        bool glide;
    } steps[] = {{0.5, false}, {0.25, true}, {0.5, false}, {0.125, false}, {0.5, true}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.output);
        settings.outputSource = step.output;
        if (step.glide) {
            core.beginBlock(settings);
        } else {
            core.reset(settings);
        }
        const std::vector<LimiterFrame> out = run(core, in);
        for (size_t i = out.size() - 1000; i < out.size(); ++i) {
            ASSERT_NEAR(out[i].out.l, 0.25 * step.output, 1e-12) << i;
            ASSERT_NEAR(out[i].out.r, -0.125 * step.output, 1e-12) << i;
        }
    }
}

// Only the left channel is loud, a 2.0-amplitude sine; the right is silent, so any reduction on
// the right can come only from linking.
TEST_F(LimiterCoreTest, FullLinkMakesTheQuietChannelsReleasePathFollowTheLoudOne) {
    std::vector<StereoPair> in(4000);
    for (size_t i = 0; i < in.size(); ++i) in[i] = {2.0 * std::sin(0.05 * static_cast<double>(i)), 0.0};
    for (double link : {1.0, 0.0}) {
        settings.linkAmount = link;
        settings.transientMix = 0.2;
        core.reset(settings);
        const std::vector<LimiterFrame> out = run(core, in);
        const LimiterFrame& f = out.back();
        // The left release path must be limiting in both runs, or the comparison on the right
        // would prove nothing.
        ASSERT_LT(f.stage1.l, 0.8);
        if (link == 1.0) {
            EXPECT_EQ(f.stage1.r, f.stage1.l);
            EXPECT_EQ(f.gain.r, f.stage1.r);  // the brickwall path stays unlinked
        } else {
            EXPECT_EQ(f.stage1.r, 1.0);
            EXPECT_EQ(f.gain.r, 1.0);
        }
    }
}

// A 0.5 sine driven by 16 reaches 8.0, ten times the 0.8 ceiling; the first 10000 samples are
// skipped as settling, and the peak must land within 3 % below the ceiling.
TEST_F(LimiterCoreTest, DriveIntoTheCeilingKeepsPeaksJustBelowIt) {
    settings.driveTarget = 16.0;
    settings.outputSource = 0.8;
    core.reset(settings);
    std::vector<StereoPair> in(20000);
    for (size_t i = 0; i < in.size(); ++i) {
        const double v = 0.5 * std::sin(2 * kPi * 997.0 * static_cast<double>(i) / 44100.0);
        in[i] = {v, v};
    }
    const std::vector<LimiterFrame> out = run(core, in);
    double peak = 0.0;
    for (size_t i = 10000; i < out.size(); ++i) peak = std::max(peak, std::fabs(out[i].out.l));
    EXPECT_LE(peak, 0.8 * (1.0 + 1e-12));
    EXPECT_GT(peak, 0.8 * 0.97);
}

TEST_F(LimiterCoreTest, LevellerPullsASteadyLoudInputTowardItsTargetWithASecondTimeConstant) {
    std::vector<StereoPair> in(44100, StereoPair{1.0, -1.0});
    settings.levellerTarget = 0.25;
    settings.levellerOn = false;
    core.reset(settings);
    for (const LimiterFrame& f : run(core, in)) ASSERT_EQ(f.levellerGain, 1.0);

    settings.levellerOn = true;
    core.reset(settings);
    const std::vector<LimiterFrame> first = run(core, in);
    // After one time constant the envelope has covered 1 - 1/e of the way to 1.0.
    EXPECT_NEAR(first.back().levellerGain, 0.25 / (1.0 - std::exp(-1.0)), 0.002);
    std::vector<LimiterFrame> later;
    // Five more one-second runs without a reset continue the envelope, six seconds in all, by when
    // it is close to 1.0 and the gain close to the target.
    for (int second = 0; second < 5; ++second) later = run(core, in);
    EXPECT_NEAR(later.back().levellerGain, 0.25, 0.001);
}

// Off (or bypassed) the leveller still follows the input, so switching it on finds the envelope
// where a leveller stepped on every sample would have it.
TEST_F(LimiterCoreTest, LevellerEnvelopeFollowsWhileOffOrBypassed) {
    // Phases switch the leveller and power between blocks with beginBlock, not reset, so the
    // envelope carries over; the odd lengths avoid lining up with any block size.
    struct Phase {
        bool levellerOn, powerOn;
        int length;
    };
    const Phase phases[] = {{false, true, 3001}, {true, true, 500}, {false, false, 777}, {true, false, 64},
                            {false, true, 129}, {true, true, 2000}};
    const std::vector<StereoPair> in = punishingSignal(7000, 3);
    // The reference is stepped on every sample with the same on flag, even where power is off, and
    // must match the core's gain bit for bit.
    orv::Leveller reference;
    reference.setSampleRate(44100.0);
    reference.reset();
    // Low enough that every gain after the first few samples depends on the envelope.
    settings.levellerTarget = 0.002;
    size_t at = 0;
    for (const Phase& phase : phases) {
        settings.levellerOn = phase.levellerOn;
        settings.powerOn = phase.powerOn;
        core.beginBlock(settings);
        const std::vector<StereoPair> part(in.begin() + at, in.begin() + at + phase.length);
        const std::vector<LimiterFrame> out = run(core, part);
        for (size_t i = 0; i < part.size(); ++i, ++at)
            ASSERT_EQ(out[i].levellerGain, reference.step(part[i], settings.levellerTarget, phase.levellerOn)) << at;
    }
}

// A 2000-sample burst at 4.0 is run once with each detector order from the same reset, so only the
// order differs.
TEST_F(LimiterCoreTest, SecondDetectorOrderSmoothsTheRelease) {
    std::vector<StereoPair> in(6000, StereoPair{0.0, 0.0});
    for (size_t i = 100; i < 2100; ++i) in[i] = {4.0, 4.0};
    settings.releaseMs = 50.0;
    settings.transientMix = 0.0;
    core.reset(settings);
    const std::vector<LimiterFrame> first = run(core, in);
    settings.secondOrder = true;
    core.reset(settings);
    const std::vector<LimiterFrame> second = run(core, in);
    // The second stages lag the first: less reduction while the burst builds up, slower recovery.
    const size_t attack = static_cast<size_t>(100 + latency + 200);
    const size_t release = static_cast<size_t>(2100 + latency + 400);
    EXPECT_GT(second[attack].stage1.l, first[attack].stage1.l);
    EXPECT_LT(second[release].stage1.l, first[release].stage1.l);
    // Both still hold the ceiling.
    for (size_t i = 0; i < in.size(); ++i) ASSERT_LE(std::fabs(second[i].out.l), 1.0 + 1e-12);
}

// Checked at release times below, between and above the fixed range: the eighth release stays at 2
// ms even when the setting is 1 ms.
TEST(FollowerBanks, AttackTimesFixedReleaseTimesFromTheSettingDownToTwoMilliseconds) {
    const double fs = 48000.0;
    for (double releaseMs : {1.0, 50.0, 1000.0}) {
        orv::FollowerBanks banks;
        banks.compute(releaseMs, fs);
        EXPECT_DOUBLE_EQ(banks.attack[0], orv::onePoleCoefficient(32.0, fs));
        EXPECT_DOUBLE_EQ(banks.attack[7], orv::onePoleCoefficient(1.0, fs));
        EXPECT_DOUBLE_EQ(banks.release[0], orv::onePoleCoefficient(releaseMs, fs));
        EXPECT_NEAR(banks.release[7], orv::onePoleCoefficient(2.0, fs), 1e-15);
    }
}

// beginBlock recomputes the banks from the new release time, and a later sample-rate change
// recomputes them from that stored time.
TEST_F(LimiterCoreTest, ANewReleaseTimeTakesEffectAtTheNextBlock) {
    settings.releaseMs = 1000.0;
    core.beginBlock(settings);
    EXPECT_DOUBLE_EQ(core.banks().release[0], orv::onePoleCoefficient(1000.0, 44100.0));
    core.setSampleRate(96000.0);
    EXPECT_DOUBLE_EQ(core.banks().release[0], orv::onePoleCoefficient(1000.0, 96000.0));
}

}  // namespace
