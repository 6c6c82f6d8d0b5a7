/*
 * Turns levelled pairs into floored magnitudes for the limiter, either the plain pair kDelay back
 * or the interpolator's inter-sample estimate. The flag interpolatorCurrent_ tracks whether the
 * interpolator has seen every pair, so it is refilled from the shared history before use.
 */
#include "engine/Detector.h"

#include "dsp/PairRuns.h"

namespace orv {

Detector::Detector() { reset(); }

void Detector::reset() {
    interpolator_.reset();
    interpolatorCurrent_ = true;
}

void Detector::refill(const StereoPair* levelled) {
    interpolator_.reset();
    // Pushes the kHistory pairs oldest first, as continuous feeding would have.
    for (int i = -kHistory; i < 0; ++i) interpolator_.push(levelled[i].l, levelled[i].r);
    interpolatorCurrent_ = true;
}

double Detector::run(const StereoPair* levelled, StereoPair* magnitude, int count, bool interSample) {
    if (interSample && interpolator_.mode() != 0) {
        if (!interpolatorCurrent_) refill(levelled);
        StereoPair largest[kMaxRun], centres[kMaxRun];
        interpolator_.run(levelled, count, largest, centres);
        for (int i = 0; i < count; ++i) {
            const StereoPair m = largest[i];
            magnitude[i] = {floored(kInterSampleMargin * m.l), floored(kInterSampleMargin * m.r)};
        }
        return pairruns::largest(magnitude, count);
    }
    // Marks the interpolator stale, so the next inter-sample run refills it first.
    interpolatorCurrent_ = false;
    return pairruns::magnitudesAtLeast(levelled - kDelay, magnitude, kFloor, count);
}

}  // namespace orv
