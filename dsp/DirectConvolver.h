#pragma once

#include "dsp/AlignedBuffer.h"
#include "dsp/ConvolutionKernels.h"
#include "dsp/StereoPair.h"

namespace orv {

// FIR smoothing of the brickwall envelope in the time domain, both channels in lockstep: the
// same N-tap kernel and the same N - 1 samples of delay as BlockConvolver, and the same output
// up to rounding. A run costs N products per sample, against the FFT round's fixed cost per
// block: cheaper for short kernels. A constant input gives an exactly constant output.
class DirectConvolver {
public:
    static constexpr int kMinLength = 4;
    static constexpr int kMaxLength = 128;
    static constexpr int kChunk = 64;

    DirectConvolver();

    bool valid() const { return buffer_.valid(); }
    int length() const { return length_; }
    // Stores N and its taps. N must be a power of two 4 .. 128; any other value is ignored.
    // The caller resets afterwards.
    void setShapeLength(int n);
    // History zero.
    void reset();
    // out[t] = sum over i < N of tap i times in[t - (N - 1) - i]; out may be in.
    void run(const StereoPair* in, StereoPair* out, int count);
    // Takes count inputs into the history as run() does, without computing their outputs.
    void skip(const StereoPair* in, int count);
    // The inputs before a run that its outputs depend on: 2N - 2.
    int history() const { return 2 * length_ - 2; }
    StereoPair process(double l, double r);

private:
    // With out null only the history moves.
    void runChunk(const StereoPair* in, StereoPair* out, int count);

    const ConvolutionKernel kernel_;
    // Taps newest last, so window pair j meets weight j.
    alignas(32) double weights_[kMaxLength] = {};
    // Pairs: the history, then the chunk being convolved.
    AlignedBuffer buffer_;
    int length_ = 0;
};

}  // namespace orv
