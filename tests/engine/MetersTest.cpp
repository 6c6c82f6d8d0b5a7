#include "engine/Meters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <utility>
#include <vector>

#include "support/MeterReadings.h"

namespace orv {
namespace {

constexpr double kRate = 44100.0;
constexpr double kPi = 3.14159265358979323846;
constexpr int kAllParts = 7;

using Readings = orvtest::MeterReadings;
static_assert(Readings::kCount == Meters::kValueCount);

// One sample of what the limiter hands to the meters.
struct Frame {
    StereoPair out, dry;
    double levellerGain;
    StereoPair stage1, gain;
};

// Measures frames as one run, laid out in the limiter's arrays.
void measure(Meters& meters, const Frame* frames, int count, bool showGain, bool oversampled, int framesAfter = 0) {
    std::vector<StereoPair> out(count), dry(count), stage1(count), gain(count);
    std::vector<double> leveller(count);
    for (int i = 0; i < count; ++i) {
        out[i] = frames[i].out;
        dry[i] = frames[i].dry;
        leveller[i] = frames[i].levellerGain;
        stage1[i] = frames[i].stage1;
        gain[i] = frames[i].gain;
    }
    meters.measureRun({out.data(), dry.data(), leveller.data(), stage1.data(), gain.data()}, count, showGain,
                      oversampled, framesAfter);
    meters.publishMeasured();
}

class MetersTest : public ::testing::Test {
protected:
    MetersTest() { prepare(meters); }

    static void prepare(Meters& m) {
        m.setCoefficient(1.0 - std::pow(0.01, 1000.0 / (600.0 * kRate)));
        m.setInterpolationMode(2);
        m.beginBlock(1.0, kAllParts);
    }

    // Reads meters and fed (oversampled metering on all along, the same frames); where on, the
    // output peaks must be the same.
    void expectOutputPeaksAsFed(Meters& fed, bool on) {
        Readings r, expected;
        meters.read(r.v);
        fed.read(expected.v);
        if (!on) return;
        EXPECT_EQ(r.outputPeak(0), expected.outputPeak(0));
        EXPECT_EQ(r.outputPeak(1), expected.outputPeak(1));
    }

    static Frame frame(StereoPair dry, StereoPair out, StereoPair gain = {1.0, 1.0}, double stage1 = 1.0,
                       double leveller = 1.0) {
        return {out, dry, leveller, {stage1, stage1}, gain};
    }

    void sample(StereoPair dry, StereoPair out, bool oversampled = false) {
        const Frame f = frame(dry, out);
        measure(meters, &f, 1, true, oversampled);
    }

    // One silent sample with these gains.
    void gains(StereoPair gain, double stage1 = 1.0, double leveller = 1.0) {
        const Frame f = frame({0.0, 0.0}, {0.0, 0.0}, gain, stage1, leveller);
        measure(meters, &f, 1, true, false);
    }

    Readings read() {
        Readings r;
        meters.read(r.v);
        return r;
    }

    // A full-scale sine of 441 Hz: 100 samples a period, the peak exactly on a sample.
    static double sine(int n) { return std::sin(2.0 * kPi * (n % 100) / 100.0); }

    Meters meters;
};

TEST_F(MetersTest, FullScaleSineReadsZeroDecibelsPeakAndRms) {
    ASSERT_TRUE(meters.valid());
    for (int n = 0; n < 2 * 44100; ++n) sample({sine(n), sine(n)}, {sine(n), -sine(n)});
    const Readings r = read();
    for (int ch = 0; ch < 2; ++ch) {
        EXPECT_EQ(r.inputPeak(ch), 1.0f);
        EXPECT_EQ(r.outputPeak(ch), 1.0f);
        EXPECT_NEAR(r.inputRms(ch), 1.0, 0.01);
        EXPECT_NEAR(r.outputRms(ch), 1.0, 0.01);
        EXPECT_EQ(r.gainReduction(ch), 1.0f);
    }
}

TEST_F(MetersTest, InputScaleShowsTheDriveBeforeIt) {
    meters.beginBlock(2.0, kAllParts);  // "pre" metering with +6.02 dB drive
    for (int n = 0; n < 2 * 44100; ++n) sample({sine(n), 0.5 * sine(n)}, {0.0, 0.0});
    const Readings r = read();
    EXPECT_EQ(r.inputPeak(0), 2.0f);
    EXPECT_EQ(r.inputPeak(1), 1.0f);
    EXPECT_NEAR(r.inputRms(0), 2.0, 0.02);
    EXPECT_EQ(r.outputPeak(0), 0.0f);
}

TEST_F(MetersTest, MeanSquareFallsToOnePercentInSixHundredMilliseconds) {
    for (int n = 0; n < 2 * 44100; ++n) sample({sine(n), sine(n)}, {sine(n), sine(n)});
    const float before = read().inputRms(0);
    for (int n = 0; n < 26460; ++n) sample({0.0, 0.0}, {0.0, 0.0});
    // The mean square to 1 %, so the RMS to 10 %.
    EXPECT_NEAR(read().inputRms(0), 0.1 * before, 0.002);
}

TEST_F(MetersTest, DisplayedGainIsTheProductOfTheChosenParts) {
    // Total gain 0.25 of which the release path gives 0.5; leveller 0.8.
    const struct {
        int mask;
        double shown;
    } cases[] = {{0, 1.0}, {1, 0.5}, {2, 0.5}, {3, 0.25}, {4, 0.8}, {5, 0.4}, {7, 0.2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        meters.beginBlock(1.0, c.mask);
        read();
        gains({0.25, 0.25}, 0.5, 0.8);
        const Readings r = read();
        EXPECT_FLOAT_EQ(r.gainReduction(0), c.shown);
        EXPECT_FLOAT_EQ(r.gainReduction(1), c.shown);
    }
}

TEST_F(MetersTest, GainReductionHoldsItsSmallestUntilReadOrAttShowChange) {
    gains({0.3, 1.0});
    gains({0.9, 0.6});
    Readings r = read();
    EXPECT_FLOAT_EQ(r.gainReduction(0), 0.3);
    EXPECT_FLOAT_EQ(r.gainReduction(1), 0.6);

    gains({0.5, 1.0});
    meters.resetGainReduction();
    r = read();
    EXPECT_EQ(r.gainReduction(0), 1.0f) << "reads 1.0 at once, before any sample";
    gains({0.8, 1.0});
    EXPECT_FLOAT_EQ(read().gainReduction(0), 0.8);

    // Without a read-out in between, the change alone starts the minimum over.
    gains({0.6, 1.0});
    meters.resetGainReduction();
    gains({0.9, 1.0});
    EXPECT_FLOAT_EQ(read().gainReduction(0), 0.9);
}

// In bypass the displayed gain is 1.0: nothing lowers the reading.
TEST_F(MetersTest, RunWithoutGainLeavesTheGainReductionAlone) {
    gains({0.5, 0.5});
    const Frame f = frame({0.5, 0.5}, {0.5, 0.5}, {0.1, 0.1});
    measure(meters, &f, 1, false, false);
    const Readings r = read();
    EXPECT_FLOAT_EQ(r.gainReduction(0), 0.5);
    EXPECT_EQ(r.inputPeak(0), 0.5f);
}

// Measuring a long run at once gives exactly the readings of measuring it sample by sample, for
// every choice of gain parts shown, with and without "MeterOvs".
TEST_F(MetersTest, RunLengthDoesNotChangeTheReadings) {
    constexpr int kFrames = 203;
    Frame frames[kFrames];
    for (int n = 0; n < kFrames; ++n)
        frames[n] = frame({0.9 * sine(3 * n), 0.3 * sine(n)}, {0.7 * sine(5 * n + 7), -0.6 * sine(2 * n)},
                          {0.5 + 0.4 * sine(n + 11), 0.8}, 0.9 + 0.05 * sine(7 * n), 0.95 - 0.1 * sine(n + 3));
    for (bool oversampled : {false, true}) {
        for (int mask = 0; mask < 8; ++mask) {
            SCOPED_TRACE(testing::Message() << "mask " << mask << (oversampled ? " oversampled" : ""));
            Meters whole, single;
            for (Meters* m : {&whole, &single}) {
                m->setCoefficient(1.0 - std::pow(0.01, 1000.0 / (600.0 * kRate)));
                m->setInterpolationMode(2);
                m->beginBlock(1.5, mask);
            }
            measure(whole, frames, kFrames, true, oversampled);
            for (int n = 0; n < kFrames; ++n) measure(single, &frames[n], 1, true, oversampled);
            Readings a, b;
            whole.read(a.v);
            single.read(b.v);
            for (int i = 0; i < Meters::kValueCount; ++i) EXPECT_EQ(a.v[i], b.v[i]) << i;
            EXPECT_GT(a.outputPeak(0), 0.0f);
            if (mask != 0) {
                EXPECT_LT(a.gainReduction(0), 1.0f);
            }
        }
    }
}

TEST_F(MetersTest, OversampledPeakFindsThePeakBetweenSamples) {
    // A sine at a quarter of the rate, phase 45 degrees: every sample is +-0.7071, the
    // waveform peaks at 1.0 between them.
    auto quarter = [](int n) { return std::sin(kPi / 2.0 * n + kPi / 4.0); };
    const struct {
        int mode;
        bool oversampled;
        double low, high;
    } cases[] = {
        {2, true, 0.995, 1.005}, {1, true, 0.995, 1.005}, {2, false, 0.7071, 0.7072}, {0, true, 0.7071, 0.7072}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " oversampled " << c.oversampled);
        meters.reset();
        meters.setInterpolationMode(c.mode);
        // Past the ringing of the abrupt start, a new interval.
        for (int n = 0; n < 44100; ++n) {
            if (n == 128) read();
            sample({0.0, 0.0}, {quarter(n), quarter(n)}, c.oversampled);
        }
        const Readings r = read();
        EXPECT_GE(r.outputPeak(0), c.low);
        EXPECT_LE(r.outputPeak(0), c.high);
        // The RMS stays that of the samples: a full-scale sine reads 1.0.
        EXPECT_NEAR(r.outputRms(0), 1.0, 0.01);
    }
}

// The interpolator is fed only while oversampled metering is on; when it comes back on it must
// see the outputs measured meanwhile, as one fed all along does. Switch points cover a run shorter
// than the interpolator's window, longer ones, and going back off after a few samples.
TEST_F(MetersTest, OversampledPeaksAfterSwitchingOnMatchAnInterpolatorFedThroughout) {
    const struct {
        int offAt, onAt, offAgainAt, onAgainAt;
    } cases[] = {{100, 110, 1000, 1000}, {100, 400, 1000, 1000}, {100, 300, 305, 340}, {0, 200, 1000, 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "off at " << c.offAt << ", on at " << c.onAt);
        Meters fed;
        prepare(fed);
        meters.reset();
        for (int n = 0; n < 600; ++n) {
            // A tone whose peaks fall between samples, with a level step the window must carry.
            const double x = (n % 150 < 40 ? 0.9 : 0.3) * std::sin(0.9 * n + 0.4);
            const StereoPair out = {x, -0.5 * x};
            const bool on = n < c.offAt || (n >= c.onAt && n < c.offAgainAt) || n >= c.onAgainAt;
            const Frame f = frame({0.0, 0.0}, out);
            measure(meters, &f, 1, true, on);
            measure(fed, &f, 1, true, true);
            expectOutputPeaksAsFed(fed, on);
            ASSERT_FALSE(HasFailure()) << "sample " << n;
        }
    }
}

// Measured as the block driver does, in runs of up to 64 with the frames after each in the block,
// the meters keep only a block's last outputs for the interpolator. Metering switches between
// blocks of many sizes, shorter and longer than the interpolator's window, with partial runs.
TEST_F(MetersTest, OversampledPeaksAfterSwitchingOnBetweenBlocksMatchAnInterpolatorFedThroughout) {
    const int blockSizes[] = {512, 100, 20, 64, 65, 7, 300, 512, 33, 128, 1, 90};
    Meters fed;
    prepare(fed);
    meters.reset();
    int n = 0;
    for (int b = 0; b < 60; ++b) {
        const int frames = blockSizes[b % 12];
        const bool on = b % 5 != 1 && b % 7 != 3;
        std::vector<Frame> block;
        for (int i = 0; i < frames; ++i, ++n) {
            const double x = (n % 170 < 50 ? 0.95 : 0.25) * std::sin(0.9 * n + 0.4);
            block.push_back(frame({0.0, 0.0}, {x, -0.6 * x}));
        }
        for (int start = 0; start < frames; start += 64) {
            const int count = std::min(64, frames - start);
            measure(meters, &block[start], count, true, on, frames - start - count);
            measure(fed, &block[start], count, true, true);
        }
        expectOutputPeaksAsFed(fed, on);
        ASSERT_FALSE(HasFailure()) << "block " << b;
    }
}

TEST_F(MetersTest, OversampledMetersFollowTheCentreSample31Back) {
    meters.setInterpolationMode(1);
    for (int n = 0; n < 31; ++n) sample({0.0, 0.0}, {n == 0 ? 0.5 : 0.0, 0.0}, true);
    Readings r = read();
    EXPECT_EQ(r.outputRms(0), 0.0f) << "the impulse has not reached the centre yet";
    EXPECT_GT(r.outputPeak(0), 0.0f) << "but the interpolated point already sees it";
    sample({0.0, 0.0}, {0.0, 0.0}, true);
    r = read();
    EXPECT_GT(r.outputRms(0), 0.0f);
    EXPECT_EQ(r.outputPeak(0), 0.5f);
}

TEST_F(MetersTest, ReadOutStartsANewIntervalAtTheNextSample) {
    for (int n = 0; n < 1000; ++n) sample({0.5 * sine(n), 0.25 * sine(n)}, {0.4 * sine(n), 0.2 * sine(n)});
    gains({0.5, 1.0});
    const Readings first = read();
    const Readings second = read();
    for (int i = 0; i < Meters::kValueCount; ++i) EXPECT_EQ(first.v[i], second.v[i]) << i;
    EXPECT_EQ(first.inputPeak(0), 0.5f);
    EXPECT_EQ(first.outputPeak(1), 0.2f);

    sample({0.0, 0.0}, {0.0, 0.0});
    const Readings after = read();
    for (int ch = 0; ch < 2; ++ch) {
        EXPECT_EQ(after.inputPeak(ch), 0.0f);
        EXPECT_EQ(after.outputPeak(ch), 0.0f);
        EXPECT_EQ(after.gainReduction(ch), 1.0f);
        EXPECT_GT(after.inputRms(ch), 0.0f) << "the mean squares run on";
        EXPECT_LT(after.inputRms(ch), first.inputRms(ch));
    }
}

TEST_F(MetersTest, ResetClearsEverything) {
    for (int n = 0; n < 1000; ++n) sample({sine(n), sine(n)}, {sine(n), sine(n)});
    gains({1.0, 0.1});
    meters.reset();
    const Readings r = read();
    for (int ch = 0; ch < 2; ++ch) {
        EXPECT_EQ(r.inputPeak(ch), 0.0f);
        EXPECT_EQ(r.outputPeak(ch), 0.0f);
        EXPECT_EQ(r.inputRms(ch), 0.0f);
        EXPECT_EQ(r.outputRms(ch), 0.0f);
        EXPECT_EQ(r.gainReduction(ch), 1.0f);
    }
}

// The editor reads while the audio thread measures; run under ThreadSanitizer this shows the
// hand-over is free of data races. Every reading must be one the audio thread could have made.
// The audio thread goes on until the reader has read often while it measures, however the
// threads are scheduled.
TEST_F(MetersTest, ReadingWhileMeasuringSeesOnlyValuesThatWereMeasured) {
    constexpr int kReadsWhileMeasuring = 200;
    std::atomic<bool> done{false};
    std::atomic<int> reads{0};
    std::thread audio([&] {
        Frame run[16];
        for (int n = 0; n < 400000 || reads.load() < kReadsWhileMeasuring; n += 16) {
            for (int i = 0; i < 16; ++i) {
                const double level = 0.25 + 0.5 * (((n + i) / 1000) % 2);
                run[i] = frame({level, level}, {level, -level}, {1.0 - level, 1.0});
            }
            measure(meters, run, 16, true, false);
        }
        done = true;
    });
    for (bool measured = true; !done && measured; ++reads) {
        const Readings r = read();
        for (int ch = 0; ch < 2; ++ch) {
            measured = measured && (r.inputPeak(ch) == 0.0f || r.inputPeak(ch) == 0.25f || r.inputPeak(ch) == 0.75f);
            measured = measured && r.outputRms(ch) <= 0.75f * std::sqrt(2.0f) * 1.0001f;
        }
        measured = measured && (r.gainReduction(0) == 1.0f || r.gainReduction(0) == 0.75f || r.gainReduction(0) == 0.25f);
        EXPECT_TRUE(measured) << "input peak " << r.inputPeak(0) << ", output rms " << r.outputRms(0)
                              << ", gain reduction " << r.gainReduction(0) << " after " << reads.load() << " reads";
    }
    // After a failure the audio thread must still come to its end.
    reads = kReadsWhileMeasuring;
    audio.join();
}

// A read-out that lands while a run is measured must not lose that run: the intervals of the
// read-outs together hold every run exactly once. Run k's input peak falls and its output peak
// rises with k, so an interval's readings name its first run (the largest input peak) and its
// last (the largest output peak); the intervals must follow each other without gap or overlap.
TEST_F(MetersTest, ReadOutsConcurrentWithRunsLoseNoPeak) {
    constexpr int kRuns = 1000000, kRunLength = 16;
    auto inputPeakOf = [](int k) { return static_cast<float>(0.75 - k * 0x1p-22); };
    auto outputPeakOf = [](int k) { return static_cast<float>(0.25 + k * 0x1p-22); };
    std::atomic<bool> done{false};
    std::thread audio([&] {
        Frame run[kRunLength];
        for (int k = 0; k < kRuns; ++k) {
            for (int i = 0; i < kRunLength; ++i)
                run[i] = i == k % kRunLength ? frame({inputPeakOf(k), 0.0}, {outputPeakOf(k), 0.0})
                                             : frame({0.0, 0.0}, {0.0, 0.0});
            measure(meters, run, kRunLength, true, false);
        }
        done = true;
    });
    std::vector<std::pair<int, int>> intervals;  // first and last run of each read-out
    auto record = [&](const Readings& r) {
        if (r.inputPeak(0) == 0.0f) return;  // nothing measured since the previous read-out
        const int first = static_cast<int>(std::lround((0.75 - r.inputPeak(0)) * 0x1p22));
        const int last = static_cast<int>(std::lround((r.outputPeak(0) - 0.25) * 0x1p22));
        if (!intervals.empty() && intervals.back() == std::make_pair(first, last)) return;  // read again
        intervals.emplace_back(first, last);
    };
    // Read-outs come at the editor's pace, not back to back: the audio thread does not publish
    // while one is in progress.
    while (!done) {
        record(read());
        std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
    audio.join();
    // Runs held back by a read-out go out with the next run.
    measure(meters, nullptr, 0, true, false);
    record(read());
    ASSERT_FALSE(intervals.empty());
    EXPECT_EQ(intervals.front().first, 0);
    EXPECT_EQ(intervals.back().second, kRuns - 1);
    int lost = 0, twice = 0;
    for (size_t i = 1; i < intervals.size(); ++i) {
        lost += intervals[i].first > intervals[i - 1].second + 1;
        twice += intervals[i].first <= intervals[i - 1].second;
    }
    EXPECT_EQ(lost, 0) << "of " << intervals.size() << " read-outs";
    EXPECT_EQ(twice, 0) << "of " << intervals.size() << " read-outs";
}

}  // namespace
}  // namespace orv
