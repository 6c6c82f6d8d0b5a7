/*
 * Overlap-add FIR of both channels. process() puts each input in the next even slot of a 2N frame
 * per channel; after N inputs it transforms each frame, multiplies it by the kernel spectrum that
 * setShapeLength() built, and transforms it back. Each later sample reads one even slot plus the
 * tail saved from the previous block, then moves the frame's odd slot into the tail. After any
 * setShapeLength() call, reset() must follow.
 */
#include "dsp/BlockConvolver.h"

#include "dsp/RealFft.h"
#include "dsp/SmoothingKernel.h"

namespace orv {

BlockConvolver::BlockConvolver()
    : spectrum_(kSpectrumRoom), frameL_(kFrameRoom), frameR_(kFrameRoom), tailL_(kTailRoom), tailR_(kTailRoom) {
    setShapeLength(64);
    reset();
}

bool BlockConvolver::valid() const {
    return spectrum_.valid() && frameL_.valid() && frameR_.valid() && tailL_.valid() && tailR_.valid();
}

void BlockConvolver::setShapeLength(int n) {
    if (n < kMinLength || n > kMaxLength || (n & (n - 1)) != 0 || !spectrum_.valid()) return;
    length_ = n;
    double taps[kMaxLength];
    smoothingKernel(n, taps);
    // First half of a 2N frame in time layout: tap i in slot 2i, odd slots zero.
    double* spectrum = spectrum_.data();
    for (int i = 0; i < n; ++i) {
        spectrum[2 * i] = taps[i];
        spectrum[2 * i + 1] = 0.0;
    }
    // Scaled here once, so the per-block rounds in process() apply no scaling of their own.
    RealFft::forward(2 * n, spectrum);
    RealFft::scale(2 * n, spectrum);
}

void BlockConvolver::reset() {
    frameL_.clear();
    frameR_.clear();
    tailL_.clear();
    tailR_.clear();
    framePos_ = 0;
    tailPos_ = 0;
}

double BlockConvolver::step(double* frame, double* tail) const {
    const double y = frame[framePos_] + tail[tailPos_];
    // The odd slot's value belongs to the next block, so it goes to the tail. Zeroing it keeps the
    // odd slots zero for the next forward transform, as in the kernel's layout.
    tail[tailPos_] = frame[framePos_ + 1];
    frame[framePos_ + 1] = 0.0;
    return y;
}

StereoPair BlockConvolver::process(double l, double r) {
    double* frameL = frameL_.data();
    double* frameR = frameR_.data();
    frameL[framePos_] = l;
    frameR[framePos_] = r;
    framePos_ += 2;
    const int frameLength = 2 * length_;
    // With N = 4, inputs fill slots 0, 2, 4 and 6. The fourth input moves framePos_ to 8 and
    // starts a block round, after which step() reads slot 0 again.
    if (framePos_ >= frameLength) {
        framePos_ = 0;
        tailPos_ = 0;
        double* const frames[] = {frameL, frameR};
        for (double* frame : frames) {
            RealFft::forward(frameLength, frame);
            RealFft::multiply(frameLength, frame, spectrum_.data());
            RealFft::inverse(frameLength, frame);
        }
    }
    const StereoPair out = {step(frameL, tailL_.data()), step(frameR, tailR_.data())};
    ++tailPos_;
    return out;
}

void BlockConvolver::run(const StereoPair* in, StereoPair* out, int count) {
    for (int i = 0; i < count; ++i) out[i] = process(in[i].l, in[i].r);
}

}  // namespace orv
