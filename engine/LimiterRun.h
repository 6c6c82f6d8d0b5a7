#pragma once

#include "dsp/StereoPair.h"

namespace orv {

// What the limiter hands on to the meters and the requantiser for each sample of a run: one
// array per quantity, so the stages after it take whole vectors of neighbouring samples.
struct LimiterRun {
    StereoPair* out;       // limited (or, with Power off, the dry pair)
    const StereoPair* dry; // the raw input delayed by the full latency, where the limiter keeps it
    const double* levellerGain;  // where the limiter keeps it, as dry
    StereoPair* stage1;    // gain of the release path alone
    StereoPair* gain;      // final gain

    // The same arrays from sample start on.
    LimiterRun from(int start) const {
        return {out + start, dry + start, levellerGain + start, stage1 + start, gain + start};
    }
};

// The arrays of a run of at most N samples.
template <int N>
struct LimiterRunArrays {
    StereoPair out[N];
    StereoPair stage1[N];
    StereoPair gain[N];

    // dry and levellerGain are the limiter's to set.
    LimiterRun run() { return {out, nullptr, nullptr, stage1, gain}; }
};

}  // namespace orv
