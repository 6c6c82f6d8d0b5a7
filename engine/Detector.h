#pragma once

#include "dsp/AlignedBuffer.h"
#include "dsp/PeakInterpolator.h"
#include "dsp/StereoPair.h"

namespace orv {

// The limiter's detector: delays the levelled signal by 31 samples and measures its
// magnitude there, either the plain sample or the inter-sample peak estimate around it.
// The interpolator is fed only while inter-sample detection is on; when it comes back on,
// the interpolator is refilled from the detector's own history of the last 64 samples, so it
// sees exactly what continuous feeding would have given it.
class Detector {
public:
    static constexpr int kDelay = 31;
    static constexpr double kFloor = 1e-5;
    // Margin for peaks between the interpolated points.
    static constexpr double kInterSampleMargin = 1.001;
    static constexpr int kMaxRun = 64;

    Detector();

    bool valid() const { return interpolator_.valid() && history_.valid(); }
    void setInterpolationMode(int mode) { interpolator_.setMode(mode); }
    void reset();

    // Takes count levelled pairs (at most kMaxRun); writes for each the pair of 31 samples
    // earlier and its magnitude, never below 1e-5, so silence cannot drive a divisor to zero.
    void run(const StereoPair* levelled, StereoPair* delayed, StereoPair* magnitude, int count, bool interSample);

private:
    // A power of two with room for the 64 samples the interpolator sees.
    static constexpr int kHistory = 128;
    static_assert(kHistory >= PeakInterpolator::kRing && kHistory > kDelay + kMaxRun, "room for a run");
    static_assert(kMaxRun <= PeakInterpolator::kMaxRun, "the interpolator takes a whole run");

    static double floored(double m) { return m > kFloor ? m : kFloor; }
    double* slot(int age) { return history_.data() + 2 * ((written_ - 1 - age) & (kHistory - 1)); }
    void record(StereoPair levelled);
    // Brings the interpolator up to the last 64 recorded samples.
    void refill();

    PeakInterpolator interpolator_;
    AlignedBuffer history_;  // pairs, the newest at written_ - 1
    int written_ = 0;
    bool interpolatorCurrent_ = true;
};

}  // namespace orv
