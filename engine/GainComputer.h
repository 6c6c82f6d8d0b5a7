#pragma once

#include "dsp/DoublePair.h"

namespace orv {

// Combines the brickwall level J and the release level F of each channel into its gain.
// transientMix T (0 .. 0.5) is the share that follows the brickwall envelope alone; restMix is
// 1 - T. Both divisors are at least 1 and at least J, which is at least the magnitude of the
// audio sample the gain meets, so |gain * sample| <= 1.
inline DoublePair limiterGain(DoublePair brickwall, DoublePair release, DoublePair transientMix, DoublePair restMix) {
    const DoublePair brickwallOnly = larger(brickwall, pairOf(1.0));
    const DoublePair both = larger(brickwall, release);
    return transientMix / brickwallOnly + restMix / both;
}

// The release path's gain alone, for the meters.
inline DoublePair releaseStageGain(DoublePair release, DoublePair transientMix, DoublePair restMix) {
    return transientMix + restMix / release;
}

}  // namespace orv
