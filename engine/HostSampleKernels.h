#pragma once

#include "dsp/SimdWidth.h"
#include "dsp/StereoPair.h"

namespace orv {

// The host's single-precision samples into and out of the chain eight at a time, where the
// processor has AVX2 or AVX-512: the guarded input pairs (guardedInput) and the final clip of the
// output pairs (clippedOutput), with the same operations on each value as those, so the same bits.
// Each returns how many samples it did, a multiple of eight; the caller does the rest.
namespace hostsamples {

using Read = int (*)(const float* inL, const float* inR, StereoPair* in, int count);
// The right channel first: outL and outR may be the same buffer, which then carries the left.
using Write = int (*)(const StereoPair* out, float* outL, float* outR, int count);

// The kernels of that width; null where the build or the processor lacks the instructions.
Read reader(SimdWidth width);
Write writer(SimdWidth width);

// The widest kernels this processor runs; where it has none they do nothing.
int readWide(const float* inL, const float* inR, StereoPair* in, int count);
int writeWide(const StereoPair* out, float* outL, float* outR, int count);

}  // namespace hostsamples

}  // namespace orv
