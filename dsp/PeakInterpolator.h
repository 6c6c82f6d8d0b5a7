#pragma once

#include "dsp/AlignedBuffer.h"
#include "dsp/DotProduct.h"
#include "dsp/InterpolatorTables.h"
#include "dsp/StereoPair.h"

namespace orv {

// Estimates inter-sample peaks of a stereo signal around the sample 31 pushes back (the
// centre) by interpolating between it and its predecessor at two times (mode 1: one point)
// or four times (mode 2: three points) the sample rate. Mode 0 interpolates nothing.
class PeakInterpolator {
public:
    static constexpr int kRing = 64;
    static constexpr int kMaxPoints = 3;

    PeakInterpolator();

    bool valid() const { return ring_.valid(); }
    int mode() const { return mode_; }
    // 0, 1 or 2; anything else is ignored.
    void setMode(int mode);
    void reset();

    void push(double l, double r) {
        store(kLeft, write_, l);
        store(kRight, write_, r);
        // The backward rings run the other way, so the newest sample leads their window.
        store(kLeftBackward, kRing - 1 - write_, l);
        store(kRightBackward, kRing - 1 - write_, r);
        write_ = (write_ + 1) & (kRing - 1);
    }
    // The sample of age 31.
    double centre(int channel) const { return forward(channel)[kRing - 1 - 31]; }
    // The interpolated points of the current mode for both channels (ages 31.5, or 31.25, 31.5
    // and 31.75); returns how many were written per channel.
    int points(double out[2][kMaxPoints]) const;
    // The largest magnitude among the centre and the points, per channel.
    StereoPair largestMagnitudes() const;

private:
    enum Section { kLeft, kRight, kLeftBackward, kRightBackward };
    static constexpr int kSection = 2 * kRing;

    // Each sample is written twice, kRing slots apart, so every window is always contiguous.
    void store(Section section, int slot, double v) {
        double* s = ring_.data() + section * kSection + slot;
        s[0] = v;
        s[kRing] = v;
    }
    // The 64 newest samples of a channel, oldest first.
    const double* forward(int channel) const { return ring_.data() + channel * kSection + write_; }
    // The same, newest first.
    const double* backward(int channel) const {
        return ring_.data() + (kLeftBackward + channel) * kSection + ((kRing - write_) & (kRing - 1));
    }

    const InterpolatorTables& tables_;
    const MirroredDot3 mirroredDot3_;  // the widest version the processor runs
    const MirroredPeak3 mirroredPeak3_;  // null without AVX: the points are picked from then
    AlignedBuffer ring_;
    int write_ = 0;
    int mode_ = 2;
};

}  // namespace orv
