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
// The sample is held at +-2 first: beyond 3 the two sums round apart and the form gives
// 1 + 2^-52, and beyond 2^53 they are equal and it gives 0. Within +-2 the form never passes
// full scale and gives exactly 1 from 2 on, so held samples come out as before.
// A NaN passes the hold (the bound is the first operand, and a comparison with NaN is false)
// and then becomes silence: held at an edge it would come out as full scale.
inline DoublePair clippedOutput(DoublePair x) {
    const DoublePair one = pairOf(1.0);
    const DoublePair held = finiteOrZero(larger(pairOf(-2.0), smaller(pairOf(2.0), x)));
    return (magnitude(held + one) - magnitude(held - one)) * pairOf(0.5);
}

}  // namespace orv
