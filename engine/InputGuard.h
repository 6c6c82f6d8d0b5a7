#pragma once

#include <cfloat>

#include "dsp/DoublePair.h"

namespace orv {

// A host sample as it enters the chain. A NaN or an infinity would poison every state it
// reaches until the next suspend, so it becomes silence; a finite value beyond the float range
// (possible only through the double entry) is held at its edge, so drive, squares and sums
// of the chain stay finite.
inline DoublePair guardedInput(DoublePair x) {
    return larger(smaller(finiteOrZero(x), pairOf(FLT_MAX)), pairOf(-FLT_MAX));
}

// The final clip of both channels to -1 .. 1, in the branch-free form (|x + 1| - |x - 1|) / 2.
inline DoublePair clippedOutput(DoublePair x) {
    const DoublePair one = pairOf(1.0);
    return (magnitude(x + one) - magnitude(x - one)) * pairOf(0.5);
}

}  // namespace orv
