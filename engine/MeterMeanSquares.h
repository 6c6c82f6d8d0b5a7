#pragma once

#include "dsp/DoublePair.h"
#include "dsp/StereoPair.h"
#include "engine/DenormalFlush.h"

namespace orv {

// The running mean squares behind the RMS meters, of the input and the output pair:
// m += (x - m) · c per sample. Stepped one sample at a time, every step waits for the one
// before (five dependent operations); here four samples make one step,
//     m' = m · a⁴ + ((x₀ · c a³ + x₁ · c a²) + (x₂ · c a + x₃ · c)),  a = 1 - c,
// whose chain through m is a multiply and an add. The same value up to rounding.
//
// Groups of four are counted from the last restart, not from the start of a run, so the readings
// do not depend on how the samples were split into runs. The samples of an unfinished group wait
// in the tail; what is read steps them in one at a time without changing the state.
class MeterMeanSquares {
public:
    void setCoefficient(double c) {
        const double a = 1.0 - c;
        coef_ = c;
        weights_[3] = c;
        weights_[2] = c * a;
        weights_[1] = c * a * a;
        weights_[0] = c * a * a * a;
        decay_ = a * a * a * a;
    }

    // Both mean squares start from these values, with an empty tail.
    void restart(DoublePair input, DoublePair output) {
        store(input_, input);
        store(output_, output);
        tail_ = 0;
    }

    // One sample's squares of each channel.
    void run(const StereoPair* inputSquare, const StereoPair* outputSquare, int count) {
        int i = 0;
        while (tail_ != 0 && i < count) add(inputSquare[i], outputSquare[i]), ++i;
        DoublePair input = load(input_), output = load(output_);
        const DoublePair decay = pairOf(decay_);
        const DoublePair w0 = pairOf(weights_[0]), w1 = pairOf(weights_[1]);
        const DoublePair w2 = pairOf(weights_[2]), w3 = pairOf(weights_[3]);
        for (; i + 4 <= count; i += 4) {
            input = flushDenormal(input * decay + weighted(inputSquare + i, w0, w1, w2, w3));
            output = flushDenormal(output * decay + weighted(outputSquare + i, w0, w1, w2, w3));
        }
        store(input_, input);
        store(output_, output);
        for (; i < count; ++i) add(inputSquare[i], outputSquare[i]);
    }

    // The mean squares after the last sample.
    DoublePair input() const { return withTail(input_, tailInput_); }
    DoublePair output() const { return withTail(output_, tailOutput_); }

private:
    static DoublePair weighted(const StereoPair* x, DoublePair w0, DoublePair w1, DoublePair w2, DoublePair w3) {
        return (load(x[0]) * w0 + load(x[1]) * w1) + (load(x[2]) * w2 + load(x[3]) * w3);
    }

    void add(StereoPair inputSquare, StereoPair outputSquare) {
        tailInput_[tail_] = inputSquare;
        tailOutput_[tail_] = outputSquare;
        if (++tail_ < 4) return;
        tail_ = 0;
        run(tailInput_, tailOutput_, 4);
    }

    DoublePair withTail(const StereoPair& state, const StereoPair* tail) const {
        const DoublePair c = pairOf(coef_);
        DoublePair m = load(state);
        for (int k = 0; k < tail_; ++k) m = flushDenormal(m + (load(tail[k]) - m) * c);
        return m;
    }

    double coef_ = 0.0;
    double decay_ = 1.0;
    double weights_[4] = {};
    // Plain doubles: a vector member would demand an alignment that 32-bit Windows heaps do not give.
    StereoPair input_{}, output_{};
    StereoPair tailInput_[4]{}, tailOutput_[4]{};
    int tail_ = 0;
};

}  // namespace orv
