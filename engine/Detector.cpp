#include "engine/Detector.h"

#include "dsp/DoublePair.h"

namespace orv {

Detector::Detector() : history_(2 * kHistory) { reset(); }

void Detector::reset() {
    interpolator_.reset();
    history_.clear();
    written_ = 0;
    interpolatorCurrent_ = true;
}

void Detector::record(StereoPair levelled) {
    written_ = (written_ + 1) & (kHistory - 1);
    double* s = slot(0);
    s[0] = levelled.l;
    s[1] = levelled.r;
}

void Detector::refill() {
    interpolator_.reset();
    for (int age = PeakInterpolator::kRing - 1; age >= 0; --age) {
        const double* s = slot(age);
        interpolator_.push(s[0], s[1]);
    }
    interpolatorCurrent_ = true;
}

void Detector::run(const StereoPair* levelled, StereoPair* delayed, StereoPair* magnitude, int count,
                   bool interSample) {
    if (interSample && interpolator_.mode() != 0) {
        if (!interpolatorCurrent_) refill();
        for (int i = 0; i < count; ++i) record(levelled[i]);
        StereoPair largest[kMaxRun];
        interpolator_.run(levelled, count, largest, delayed);
        for (int i = 0; i < count; ++i) {
            const StereoPair m = largest[i];
            magnitude[i] = {floored(kInterSampleMargin * m.l), floored(kInterSampleMargin * m.r)};
        }
        return;
    }
    interpolatorCurrent_ = false;
    // Branch-free magnitudes: the signs of audio samples are not predictable.
    const DoublePair floor = pairOf(kFloor);
    double* history = history_.data();
    int written = written_;
    for (int i = 0; i < count; ++i) {
        written = (written + 1) & (kHistory - 1);
        storePair(history + 2 * ((written - 1) & (kHistory - 1)), load(levelled[i]));
        const DoublePair c = loadPair(history + 2 * ((written - 1 - kDelay) & (kHistory - 1)));
        store(delayed[i], c);
        store(magnitude[i], larger(orv::magnitude(c), floor));
    }
    written_ = written;
}

}  // namespace orv
