#include "dsp/DirectConvolver.h"

#include <cstring>

#include "dsp/SmoothingKernel.h"

namespace orv {

DirectConvolver::DirectConvolver()
    : kernel_(bestConvolutionKernel()), buffer_(2 * (2 * kMaxLength - 2 + kChunk)) {
    setShapeLength(16);
    reset();
}

void DirectConvolver::setShapeLength(int n) {
    if (n < kMinLength || n > kMaxLength || (n & (n - 1)) != 0) return;
    length_ = n;
    double taps[kMaxLength];
    smoothingKernel(n, taps);
    for (int j = 0; j < n; ++j) weights_[j] = taps[n - 1 - j];
}

void DirectConvolver::reset() { buffer_.clear(); }

void DirectConvolver::run(const StereoPair* in, StereoPair* out, int count) {
    for (int start = 0; start < count; start += kChunk)
        runChunk(in + start, out + start, count - start < kChunk ? count - start : kChunk);
}

void DirectConvolver::skip(const StereoPair* in, int count) {
    const int kept = history();
    if (count < kept) {
        for (int start = 0; start < count; start += kChunk)
            runChunk(in + start, nullptr, count - start < kChunk ? count - start : kChunk);
        return;
    }
    // The history is the last 2N - 2 inputs, all from this run.
    std::memcpy(buffer_.data(), in + (count - kept), sizeof(StereoPair) * kept);
}

void DirectConvolver::runChunk(const StereoPair* in, StereoPair* out, int count) {
    double* pairs = buffer_.data();
    const int kept = history();
    std::memcpy(pairs + 2 * kept, in, sizeof(StereoPair) * count);
    // Output t's window starts at pair t: the newest pair it needs is t + N - 1, N - 1 samples
    // before input t (pair t + 2N - 2).
    if (out) kernel_(weights_, length_, pairs, &out[0].l, count);
    std::memmove(pairs, pairs + 2 * count, sizeof(double) * 2 * kept);
}

StereoPair DirectConvolver::process(double l, double r) {
    const StereoPair in = {l, r};
    StereoPair out;
    run(&in, &out, 1);
    return out;
}

}  // namespace orv
