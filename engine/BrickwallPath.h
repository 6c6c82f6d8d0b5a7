#pragma once

#include "dsp/BlockConvolver.h"
#include "dsp/SlidingMax.h"
#include "dsp/StereoPair.h"
#include "dsp/StereoDelay.h"

namespace orv {

// The short envelope that guarantees the ceiling: the unlinked detector peak over the
// shape window, smoothed by the convolver and delayed so that every window it averages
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
    SlidingMax window_;
    BlockConvolver convolver_;
    StereoDelay envelope_;
};

}  // namespace orv
