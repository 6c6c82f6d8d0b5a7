// The detector feeds its interpolator only while inter-sample detection is on; switching it on
// again must give the bits of an interpolator that was fed all along.
#include "engine/Detector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace orv {
namespace {

// Bursts of noise, silence and a full-scale square, so the peaks between samples matter.
std::vector<StereoPair> material(int length) {
    std::mt19937 rng(11);
    std::normal_distribution<double> noise(0.0, 0.7);
    std::vector<StereoPair> x(length);
    for (int t = 0; t < length; ++t) {
        const int section = (t / 300) % 3;
        if (section == 0) x[t] = {noise(rng), noise(rng)};
        if (section == 1) x[t] = {0.0, 0.0};
        if (section == 2) x[t] = {(t / 7) % 2 ? 1.0 : -1.0, (t / 5) % 2 ? 0.5 : -0.5};
    }
    return x;
}

// What the detector measures with an interpolator fed on every sample.
struct Reference {
    PeakInterpolator interpolator;
    StereoPair delayed, magnitude;
    void push(StereoPair in, bool interSample) {
        interpolator.push(in.l, in.r);
        delayed = {interpolator.centre(0), interpolator.centre(1)};
        StereoPair m = {std::fabs(delayed.l), std::fabs(delayed.r)};
        if (interSample && interpolator.mode() != 0) {
            const StereoPair p = interpolator.largestMagnitudes();
            m = {Detector::kInterSampleMargin * p.l, Detector::kInterSampleMargin * p.r};
        }
        magnitude = {std::max(m.l, Detector::kFloor), std::max(m.r, Detector::kFloor)};
    }
};

struct Schedule {
    const char* name;
    int mode;
    int onFor, offFor;  // samples with inter-sample detection on, then off, repeated
    int run;            // samples per call
};

class DetectorSchedule : public ::testing::TestWithParam<Schedule> {};

TEST_P(DetectorSchedule, GivesTheBitsOfAnInterpolatorFedEverySample) {
    const Schedule& s = GetParam();
    // The detector reads the pairs before each run where the caller keeps them: zeros before
    // the material, as after a reset.
    std::vector<StereoPair> x(Detector::kHistory, StereoPair{0.0, 0.0});
    const std::vector<StereoPair> m = material(3000);
    x.insert(x.end(), m.begin(), m.end());
    Detector detector;
    detector.setInterpolationMode(s.mode);
    detector.reset();
    Reference reference;
    reference.interpolator.setMode(s.mode);
    for (int at = Detector::kHistory; at < static_cast<int>(x.size()); at += s.run) {
        const int count = std::min<int>(s.run, static_cast<int>(x.size()) - at);
        const bool on = (at - Detector::kHistory) % (s.onFor + s.offFor) < s.onFor;
        StereoPair magnitude[Detector::kMaxRun];
        const double largest = detector.run(&x[at], magnitude, count, on);
        double expectedLargest = 0.0;
        for (int i = 0; i < count; ++i) {
            reference.push(x[at + i], on);
            // The interpolator's centre is the pair the limiter reads kDelay back.
            ASSERT_EQ(x[at + i - Detector::kDelay].l, reference.delayed.l) << "t " << at + i;
            ASSERT_EQ(x[at + i - Detector::kDelay].r, reference.delayed.r) << "t " << at + i;
            ASSERT_EQ(magnitude[i].l, reference.magnitude.l) << "t " << at + i;
            ASSERT_EQ(magnitude[i].r, reference.magnitude.r) << "t " << at + i;
            expectedLargest = std::max({expectedLargest, magnitude[i].l, magnitude[i].r});
        }
        ASSERT_EQ(largest, expectedLargest) << "run at " << at;
    }
}

const Schedule kSchedules[] = {
    {"AlwaysOn", 2, 1, 0, 64},
    {"AlwaysOff", 2, 0, 1, 64},
    {"BackOnAfterLessThanTheRing", 2, 64, 32, 32},
    {"BackOnAfterMoreThanTheRing", 2, 128, 320, 64},
    {"TogglingEveryRun", 2, 5, 5, 5},
    {"TwoTimesToggling", 1, 100, 150, 50},
    {"NoInterpolation", 0, 64, 64, 64},
};

INSTANTIATE_TEST_SUITE_P(Schedules, DetectorSchedule, ::testing::ValuesIn(kSchedules),
                         [](const ::testing::TestParamInfo<Schedule>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orv
