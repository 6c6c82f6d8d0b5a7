#pragma once

#include "dsp/DoublePair.h"
#include "dsp/StereoPair.h"

namespace orv {

// Slow gain riding ahead of the limiter: follows the driven stereo peak with a 1000 ms
// one-pole and pulls it down toward the target when it is louder.
class Leveller {
public:
    static constexpr double kFloor = 1e-5;

    void setSampleRate(double fs);
    void reset() { envelope_ = kFloor; }
    // Updates the envelope with the driven pair and returns the gain for it; 1.0 when off.
    double step(StereoPair driven, double target, bool on) {
        envelope_ = follow(envelope_, driven);
        return (!on || target >= envelope_) ? 1.0 : target / envelope_;
    }
    // The envelope after one more driven pair. Branch-free: the signs of audio are not predictable.
    double follow(double envelope, StereoPair driven) const { return followPeak(envelope, peakOf(driven)); }
    // The larger magnitude, then at least the floor (a NaN-free input gives each pick exactly).
    static double peakOf(StereoPair driven) {
        const DoublePair m = magnitude(load(driven));
        return left(larger(pairOf(kFloor), larger(rights(m, m), m)));
    }
    // follow() with the pair's peakOf() already taken: the peaks do not depend on the envelope.
    double followPeak(double envelope, double peak) const { return envelope + (peak - envelope) * coef_; }
    // step() with the leveller on for count driven pairs: writes each gain and the levelled pair.
    // The envelope stays in a register for the run.
    void run(const StereoPair* driven, StereoPair* levelled, double* gain, int count, double target) {
        double envelope = envelope_;
        for (int i = 0; i < count; ++i) {
            envelope = follow(envelope, driven[i]);
            gain[i] = target >= envelope ? 1.0 : target / envelope;
        }
        envelope_ = envelope;
        for (int i = 0; i < count; ++i) store(levelled[i], load(driven[i]) * pairOf(gain[i]));
    }
    double envelope() const { return envelope_; }
    // With the leveller off only the envelope moves; its owner steps it with follow() alongside
    // other work, where its chain of dependent steps costs no time of its own.
    void setEnvelope(double envelope) { envelope_ = envelope; }

private:
    double coef_ = 0.0;
    double envelope_ = kFloor;
};

}  // namespace orv
