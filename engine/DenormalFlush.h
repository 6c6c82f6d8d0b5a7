#pragma once

#include "dsp/DoublePair.h"

namespace orv {

// Adding and removing 1e-30 turns a value that has decayed into the denormal range into 0, so a
// state decaying through silence never reaches the slow denormal arithmetic.
inline double flushDenormal(double v) {
    v += 1e-30;
    return v - 1e-30;
}

inline DoublePair flushDenormal(DoublePair v) {
    const DoublePair tiny = pairOf(1e-30);
    return (v + tiny) - tiny;
}

}  // namespace orv
