#pragma once

#include "dsp/PeakInterpolator.h"
#include "dsp/StereoPair.h"

namespace orv {

// The limiter's detector: measures the levelled signal's magnitude 31 samples back, either the
// plain sample or the inter-sample peak estimate around it. It reads the levelled pairs where
// the limiter keeps them for its look-ahead, so it keeps no copy of its own: the 64 pairs
// before each run are there too. The interpolator is fed only while inter-sample detection is
// on; when it comes back on, it is refilled from those 64 pairs, so it sees exactly what
// continuous feeding would have given it.
class Detector {
public:
    static constexpr int kDelay = 31;
    static constexpr double kFloor = 1e-5;
    // Margin for peaks between the interpolated points.
    static constexpr double kInterSampleMargin = 1.001;
    static constexpr int kMaxRun = 64;
    // The pairs before each run that run() reads.
    static constexpr int kHistory = PeakInterpolator::kRing;
    static_assert(kHistory > kDelay, "the delayed pairs lie in the history");

    Detector();

    bool valid() const { return interpolator_.valid(); }
    void setInterpolationMode(int mode) { interpolator_.setMode(mode); }
    void reset();

    // Takes count levelled pairs (at most kMaxRun), preceded by the kHistory pairs levelled
    // before them; writes for each the magnitude of the pair kDelay earlier, never below 1e-5,
    // so silence cannot drive a divisor to zero. Returns the largest magnitude written.
    double run(const StereoPair* levelled, StereoPair* magnitude, int count, bool interSample);

private:
    static_assert(kMaxRun <= PeakInterpolator::kMaxRun, "the interpolator takes a whole run");

    static double floored(double m) { return m > kFloor ? m : kFloor; }
    // Brings the interpolator up to the kHistory pairs before levelled.
    void refill(const StereoPair* levelled);

    PeakInterpolator interpolator_;
    bool interpolatorCurrent_ = true;
};

}  // namespace orv
