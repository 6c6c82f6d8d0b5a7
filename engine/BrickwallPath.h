#pragma once

#include "dsp/BlockConvolver.h"
#include "dsp/DirectConvolver.h"
#include "dsp/SlidingMax.h"
#include "dsp/StereoPair.h"
#include "dsp/StereoDelay.h"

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
    // Writes the brickwall level J per channel for count (at most kMaxRun) samples.
    void run(const StereoPair* magnitude, StereoPair* level, int count);

private:
    // Up to this kernel length the time-domain sum costs less than the FFT round, even in the
    // SSE2 builds (bench: ConvolverRun).
    static constexpr int kLongestDirect = 32;

    SlidingMax window_;
    BlockConvolver convolver_;
    DirectConvolver direct_;
    bool useDirect_ = false;
    StereoDelay envelope_;
};

}  // namespace orv
