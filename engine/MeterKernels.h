#pragma once

#include "dsp/DoublePair.h"
#include "dsp/SimdWidth.h"
#include "dsp/StereoPair.h"

namespace orv {

// The per-sample part of the meters over a chunk of samples: the peaks, the smallest displayed
// gain and each sample's squares for the mean squares.
namespace meterkernels {

// Which parts of the gain the gain-reduction meters show ("AttShow").
struct ShownGain {
    bool stage1 = false;    // the release path, S
    bool stage2 = false;    // the brickwall path's further reduction, g / S
    bool leveller = false;  // the leveller's gain

    // The product of the parts shown; both limiter parts together are the gain itself, without
    // the division.
    DoublePair of(DoublePair gain, DoublePair stage1Gain, double levellerGain) const {
        DoublePair shown = pairOf(1.0);
        if (stage2) shown = stage1 ? gain : gain / stage1Gain;
        else if (stage1) shown = stage1Gain;
        return leveller ? shown * pairOf(levellerGain) : shown;
    }
};

// A chunk's samples: the input as the meters see it (dry, times inputScale), the gains, and
// the output as its peaks and its mean square see it (the sample itself, or with "MeterOvs" the
// interpolated peak and the centre sample).
struct Samples {
    const StereoPair* dry;
    const StereoPair* gain;
    const StereoPair* stage1;
    const double* levellerGain;
    const StereoPair* peak;
    const StereoPair* level;
};

// What the chunk found so far: the largest single-precision magnitudes of input and output, and
// the smallest displayed gain (only if the gain is shown at all).
struct Extremes {
    DoublePair inputPeak, outputPeak, gainReduction;
};

struct Settings {
    double inputScale;
    ShownGain shown;
    bool showGain;  // false in bypass: the displayed gain is 1.0 and lowers nothing
};

// Samples from .. count - 1, one at a time: input square (in double precision) and output square
// (the single-precision magnitude squared in single precision) into the arrays.
void measurePlain(const Samples& s, int from, int count, const Settings& settings, Extremes& x,
                  StereoPair* inputSquare, StereoPair* outputSquare);
// The same for the first samples in fours; returns how many it did (a multiple of four). The same
// bits as measurePlain.
using WideKernel = int (*)(const Samples& s, int count, const Settings& settings, Extremes& x,
                           StereoPair* inputSquare, StereoPair* outputSquare);

// The kernel of that width; null where the build or the processor lacks the instructions.
WideKernel wideKernel(SimdWidth width);
// The widest kernel this processor runs, or 0 samples done where it has none.
int measureWide(const Samples& s, int count, const Settings& settings, Extremes& x, StereoPair* inputSquare,
                StereoPair* outputSquare);

}  // namespace meterkernels

}  // namespace orv
