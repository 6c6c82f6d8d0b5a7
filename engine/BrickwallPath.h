#pragma once

#include "dsp/BlockConvolver.h"
#include "dsp/DirectConvolver.h"
#include "dsp/InPlaceDelay.h"
#include "dsp/SlidingMax.h"
#include "dsp/StereoPair.h"

namespace orv {

// The short envelope that guarantees the ceiling: the unlinked detector peak over the
// shape window, smoothed by one of the convolvers and delayed so that every window it averages
// contains the audio sample it meets.
class BrickwallPath {
public:
    static constexpr int kMaxEnvelopeDelay = 512;
    static constexpr int kMaxRun = 64;

    BrickwallPath();

    bool valid() const;
    // shapeLength a power of two 8 .. 128, envelopeDelay = lookAhead - 2 * shapeLength + 2.
    // The caller resets afterwards.
    void setGeometry(int shapeLength, int envelopeDelay);
    void reset();
    // The brickwall level J per channel of count (at most kMaxRun) samples, valid until the next
    // run: the envelope delay's history, where the smoothing writes and the gain computer reads.
    // The gain computer takes J only where it exceeds 1: where J is known to stay at most 1 (the
    // peaks it smooths have been at most kQuiet), some value at most 1 stands for it. With the direct
    // convolver, runs whose magnitudes and those their peaks reach back to are all at most
    // kQuiet skip the window and the smoothing; the first run after them rebuilds both from the
    // magnitudes kept, as running them would have left them. Where every level of the run is
    // known to be at most 1, the levels are zeros and quiet() is true. largest: the largest
    // value of the magnitudes (the detector has it).
    const StereoPair* run(const StereoPair* magnitude, int count, double largest);
    // Whether every level of the last run is known to be at most 1.
    bool quiet() const { return quiet_; }

    // Peaks at most this give a smoothed level below 1: the kernel's taps are positive (the end
    // ones zero up to rounding) and sum to 1, so rounding cannot bring the sum of their
    // products up by the 1e-3 margin.
    static constexpr double kQuiet = 0.999;

private:
    // Up to this kernel length the time-domain sum costs less than the FFT round, even in the
    // SSE2 builds (bench: ConvolverRun).
    static constexpr int kLongestDirect = 32;

    // The direct convolver's smoothing in place, skipped where the outputs stay at most 1.
    void smoothDirect(StereoPair* peak, int count);
    // The direct path, skipping quiet runs, and the FFT one.
    void runDirect(const StereoPair* magnitude, StereoPair* peak, int count, double largest);
    void runBlockConvolved(const StereoPair* magnitude, StereoPair* peak, int count);
    // How many magnitudes back the levels of a run depend on, before the run: the window's
    // W - 1 before each of the smoothing's 2N - 2 peaks before the run.
    int span() const { return window_.window() - 1 + direct_.history(); }
    // The window and the smoothing's history from the kept magnitudes.
    void rebuild();
    void keep(const StereoPair* magnitude, int count);
    // A skipped run's levels: nothing where no read reaches them before they are written.
    void skipLevels(const StereoPair* magnitude, StereoPair* peak, int count);
    // Zeros (quiet levels) where the latest levels were not written and reads still reach.
    void fillUnwritten(StereoPair* peak);

    SlidingMax window_;
    BlockConvolver convolver_;
    DirectConvolver direct_;
    bool useDirect_ = false;
    int quietPeaks_ = 0;       // how many of the latest peaks were at most kQuiet
    int quietMagnitudes_ = 0;  // how many of the latest magnitudes were
    bool skipping_ = false;    // the window and the smoothing have not seen the latest magnitudes
    // The latest span() magnitudes, oldest first.
    StereoPair kept_[kLongestDirect - 1 + 2 * kLongestDirect - 2] = {};
    InPlaceDelay envelope_;
    // The envelope delay's newest levels known to be at most 1, and how many of those (the
    // newest) were not written: once a whole delay of them is quiet, the reads that reach them
    // are quiet runs.
    int quietLevels_ = 0;
    int unwritten_ = 0;
    bool quiet_ = false;
    StereoPair zeros_[kMaxRun] = {};
};

}  // namespace orv
