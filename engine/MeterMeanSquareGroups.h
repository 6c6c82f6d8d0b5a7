#pragma once

#include "dsp/SimdWidth.h"
#include "dsp/StereoPair.h"

namespace orv {

// Whole groups of sixteen samples into the two mean squares, m = flush(m · decay + W), where
// W = (S₀ + S₂) + (S₁ + S₃) and S_j = (x_j w_j + x_{j+4} w_{j+4}) + (x_{j+8} w_{j+8} + x_{j+12} w_{j+12}):
// the sums of four four-sample vectors, lane by lane, then their halves. Every kernel performs
// these operations in this order, so all give the same bits.
namespace meansquaregroups {

struct Weights {
    const double* w;  // sixteen, oldest sample first
    double decay;
};

// groups · 16 samples from each array; input and output are the two states, updated.
using Kernel = void (*)(const StereoPair* inputSquare, const StereoPair* outputSquare, int groups,
                        const Weights& weights, StereoPair& input, StereoPair& output);

void plain(const StereoPair* inputSquare, const StereoPair* outputSquare, int groups, const Weights& weights,
           StereoPair& input, StereoPair& output);
// The kernel of that width; null where the build or the processor lacks the instructions.
Kernel wide(SimdWidth width);
// The widest this processor runs.
Kernel best();

}  // namespace meansquaregroups

}  // namespace orv
