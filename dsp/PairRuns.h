#pragma once

#include "dsp/DoublePair.h"
#include "dsp/StereoPair.h"

namespace orv {

// Element-wise work over runs of stereo pairs. With AVX2 two pairs go through each operation;
// every value still goes through the same operation as in the pair-at-a-time form, so both
// give the same bits. wide false forces the pair-at-a-time form (for tests).
namespace pairruns {

// out[i] = in[i] * factor; out may be in.
void scale(const StereoPair* in, StereoPair* out, DoublePair factor, int count, bool wide = true);
// out[i] = larger(magnitude(in[i]), floor), floor > 0; out may be in. Returns the largest value
// written, as largest() of out would: the pass that scans them is not needed.
double magnitudesAtLeast(const StereoPair* in, StereoPair* out, double floor, int count, bool wide = true);
// The largest value of either channel of count (>= 1) pairs, none of them NaN.
double largest(const StereoPair* in, int count, bool wide = true);
// count copies of value.
void fill(double* to, double value, int count, bool wide = true);

// out[i] = in[i] in order of i, so out may lie before in. Pair by pair: short runs that were
// just written a pair or two at a time are read back from the stores, where the wider loads of
// memcpy would wait for them to reach the cache.
inline void copy(const StereoPair* in, StereoPair* out, int count) {
    for (int i = 0; i < count; ++i) store(out[i], load(in[i]));
}

}  // namespace pairruns

}  // namespace orv
