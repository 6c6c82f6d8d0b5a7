#pragma once

#include "dsp/DoublePair.h"
#include "dsp/StereoPair.h"
#include "engine/DenormalFlush.h"

namespace orv {

// The running mean squares behind the RMS meters, of the input and the output pair:
// m += (x - m) · c per sample. Stepped one sample at a time, every step waits for the one
// before (five dependent operations); here sixteen samples make one step,
//     m' = m · a¹⁶ + W,   W = Σ x_k · c a^(15 - k),   a = 1 - c,
// whose chain through m is a multiply and an add. The same value up to rounding. W is summed
// in the order four-sample vectors add in (see MeterMeanSquareGroups), so the wide kernel and the
// plain one give the same bits.
//
// Groups are counted from the last restart, not from the start of a run, so the readings do not
// depend on how the samples were split into runs. The samples of an unfinished group wait in the
// tail; what is read steps them in one at a time without changing the state.
class MeterMeanSquares {
public:
    static constexpr int kGroup = 16;

    void setCoefficient(double c);

    // Both mean squares start from these values, with an empty tail.
    void restart(DoublePair input, DoublePair output) {
        store(input_, input);
        store(output_, output);
        tail_ = 0;
    }

    // One sample's squares of each channel.
    void run(const StereoPair* inputSquare, const StereoPair* outputSquare, int count);

    // The mean squares after the last sample.
    DoublePair input() const { return withTail(input_, tailInput_); }
    DoublePair output() const { return withTail(output_, tailOutput_); }

private:
    void add(StereoPair inputSquare, StereoPair outputSquare);
    DoublePair withTail(const StereoPair& state, const StereoPair* tail) const;

    double coef_ = 0.0;
    double decay_ = 1.0;
    double weights_[kGroup] = {};
    // Plain doubles: a vector member would demand an alignment that 32-bit Windows heaps do not give.
    StereoPair input_{}, output_{};
    StereoPair tailInput_[kGroup]{}, tailOutput_[kGroup]{};
    int tail_ = 0;
};

}  // namespace orv
