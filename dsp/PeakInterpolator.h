#pragma once

#include "dsp/AlignedBuffer.h"
#include "dsp/DoublePair.h"
#include "dsp/DotProduct.h"
#include "dsp/InterpolatorTables.h"
#include "dsp/StereoPair.h"

namespace orv {

// Estimates inter-sample peaks of a stereo signal around the sample 31 pushes back (the
// centre) by interpolating between it and its predecessor at two times (mode 1: one point)
// or four times (mode 2: three points) the sample rate. Mode 0 interpolates nothing.
class PeakInterpolator {
public:
    // The samples it interpolates from: the 64 newest.
    static constexpr int kRing = 64;
    static constexpr int kMaxPoints = 3;
    // The most pairs one run() takes.
    static constexpr int kMaxRun = 64;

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
        store(kLeftBackward, kRoom - 1 - write_, l);
        store(kRightBackward, kRoom - 1 - write_, r);
        write_ = (write_ + 1) & (kRoom - 1);
    }
    // push() of count pairs (at most kMaxRun), writing after each what largestMagnitudes() and
    // centre() would give then. All pairs are stored before any window is read: a window read
    // right after the stores into it waits for them.
    void run(const StereoPair* in, int count, StereoPair* largest, StereoPair* centres);
    // The sample of age 31.
    double centre(int channel) const { return centreAt(channel, write_); }
    // The interpolated points of the current mode for both channels (ages 31.5, or 31.25, 31.5
    // and 31.75); returns how many were written per channel.
    int points(double out[2][kMaxPoints]) const;
    // The largest magnitude among the centre and the points, per channel.
    StereoPair largestMagnitudes() const { return largestAt(write_); }

private:
    enum Section { kLeft, kRight, kLeftBackward, kRightBackward };
    // The rings hold a window and a run, so a run's windows are all there after its pushes.
    static constexpr int kRoom = kRing + kMaxRun;
    static_assert((kRoom & (kRoom - 1)) == 0, "the ring positions wrap with a mask");
    static constexpr int kSection = 2 * kRoom;

    // Each sample is written twice, kRoom slots apart, so every window is always contiguous.
    void store(Section section, int slot, double v) {
        double* s = ring_.data() + section * kSection + slot;
        s[0] = v;
        s[kRoom] = v;
    }
    // The same for two neighbouring slots.
    void storeTwo(Section section, int slot, DoublePair v) {
        double* s = ring_.data() + section * kSection + slot;
        storePair(s, v);
        storePair(s + kRoom, v);
    }
    // push() of count pairs, two at a time where they do not wrap: half the stores.
    void pushRun(const StereoPair* in, int count);
    // With the next write at position w: the 64 newest samples of a channel, oldest first.
    const double* forward(int channel, int w) const {
        return ring_.data() + channel * kSection + ((w - kRing) & (kRoom - 1));
    }
    // The same, newest first.
    const double* backward(int channel, int w) const {
        return ring_.data() + (kLeftBackward + channel) * kSection + ((kRoom - w) & (kRoom - 1));
    }
    double centreAt(int channel, int w) const { return forward(channel, w)[kRing - 1 - 31]; }
    int pointsAt(int w, double out[2][kMaxPoints]) const;
    StereoPair largestAt(int w) const;

    const InterpolatorTables& tables_;
    const MirroredDot3 mirroredDot3_;  // the widest version the processor runs
    const MirroredPeak3 mirroredPeak3_;  // null without AVX: the points are picked from then
    const MirroredPeak3Eight eightWindows_;  // null without AVX
    AlignedBuffer ring_;
    int write_ = 0;
    int mode_ = 2;
};

}  // namespace orv
