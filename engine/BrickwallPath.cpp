#include "engine/BrickwallPath.h"

#include <algorithm>

#include "dsp/DoublePair.h"

namespace orv {

BrickwallPath::BrickwallPath() : envelope_(kMaxEnvelopeDelay) {}

bool BrickwallPath::valid() const {
    return window_.valid() && convolver_.valid() && direct_.valid() && envelope_.valid();
}

void BrickwallPath::setGeometry(int shapeLength, int envelopeDelay) {
    window_.setWindow(shapeLength);
    convolver_.setShapeLength(shapeLength);
    direct_.setShapeLength(shapeLength);
    useDirect_ = shapeLength <= kLongestDirect;
    envelope_.setLength(envelopeDelay);
}

void BrickwallPath::reset() {
    quietFor_ = 0;
    window_.reset();
    convolver_.reset();
    direct_.reset();
    envelope_.reset();
}

namespace {

// Four maxima side by side, so the comparisons do not wait for each other.
double largestPeak(const StereoPair* peak, int count) {
    DoublePair a = load(peak[0]), b = a, c = a, d = a;
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        a = larger(a, load(peak[i]));
        b = larger(b, load(peak[i + 1]));
        c = larger(c, load(peak[i + 2]));
        d = larger(d, load(peak[i + 3]));
    }
    for (; i < count; ++i) a = larger(a, load(peak[i]));
    const DoublePair m = larger(larger(a, b), larger(c, d));
    return std::max(left(m), right(m));
}

}  // namespace

void BrickwallPath::smoothDirect(StereoPair* peak, int count) {
    // The quiet peaks at the end of the run; most runs are all quiet or end loud.
    int quiet = 0;
    if (largestPeak(peak, count) <= kQuiet) {
        quiet = count;
    } else {
        while (peak[count - 1 - quiet].l <= kQuiet && peak[count - 1 - quiet].r <= kQuiet) ++quiet;
    }
    // Every output of the run smooths the run's peaks and the 2N - 2 before it.
    if (quiet == count && quietFor_ >= direct_.history()) {
        direct_.skip(peak, count);  // the peaks stand for their smoothed levels
    } else {
        direct_.run(peak, peak, count);
    }
    constexpr int kLongEnough = 1 << 20;  // more than any history; the count stops there
    quietFor_ = quiet == count ? std::min(quietFor_ + count, kLongEnough) : quiet;
}

void BrickwallPath::run(const StereoPair* magnitude, StereoPair* level, int count) {
    StereoPair peak[kMaxRun];
    window_.run(magnitude, peak, count);
    if (useDirect_) {
        smoothDirect(peak, count);
    } else {
        convolver_.run(peak, peak, count);
    }
    envelope_.run(peak, level, count);
}

}  // namespace orv
