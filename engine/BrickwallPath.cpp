#include "engine/BrickwallPath.h"

#include <algorithm>

#include "dsp/DoublePair.h"
#include "dsp/PairRuns.h"

namespace orv {

BrickwallPath::BrickwallPath() : envelope_(kMaxEnvelopeDelay, kMaxRun) {}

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
    quietPeaks_ = 0;
    quietMagnitudes_ = 0;
    skipping_ = false;
    quietLevels_ = 0;
    unwritten_ = 0;
    quiet_ = false;
    for (StereoPair& m : kept_) m = {0.0, 0.0};
    window_.reset();
    convolver_.reset();
    direct_.reset();
    envelope_.reset();
}

namespace {

constexpr int kLongEnough = 1 << 20;  // more than any history; counts of quiet values stop there

// How many quiet values there are now, after count more of which the last `quiet` were quiet.
int quietAfter(int before, int quiet, int count) {
    return quiet == count ? std::min(before + count, kLongEnough) : quiet;
}

// The values at most bound at the end of the run, whose largest value is given; most runs are
// all quiet or end loud.
int trailingQuiet(const StereoPair* v, int count, double largest, double bound) {
    if (largest <= bound) return count;
    int quiet = 0;
    while (v[count - 1 - quiet].l <= bound && v[count - 1 - quiet].r <= bound) ++quiet;
    return quiet;
}

}  // namespace

void BrickwallPath::smoothDirect(StereoPair* peak, int count) {
    const int quiet = trailingQuiet(peak, count, pairruns::largest(peak, count), kQuiet);
    // Every output of the run smooths the run's peaks and the 2N - 2 before it.
    if (quiet == count && quietPeaks_ >= direct_.history()) {
        direct_.skip(peak, count);  // the peaks stand for their smoothed levels
    } else {
        direct_.run(peak, peak, count);
    }
    quietPeaks_ = quietAfter(quietPeaks_, quiet, count);
}

void BrickwallPath::keep(const StereoPair* magnitude, int count) {
    const int n = span();
    if (count >= n) {
        pairruns::copy(magnitude + (count - n), kept_, n);
        return;
    }
    pairruns::copy(kept_ + count, kept_, n - count);
    pairruns::copy(magnitude, kept_ + (n - count), count);
}

void BrickwallPath::rebuild() {
    // The window's outputs depend only on its last W inputs, whatever its blocks' phase, and
    // the magnitudes are positive, so the zeros of a reset window never win.
    StereoPair peak[sizeof kept_ / sizeof kept_[0]];
    const int n = span();
    window_.reset();
    window_.run(kept_, peak, n);
    const int history = direct_.history();
    direct_.skip(peak + (n - history), history);
    quietPeaks_ = history;  // maxima of quiet magnitudes
    skipping_ = false;
}

void BrickwallPath::runDirect(const StereoPair* magnitude, StereoPair* peak, int count, double largest) {
    const int quiet = trailingQuiet(magnitude, count, largest, kQuiet);
    const int quietBefore = quietMagnitudes_;
    quietMagnitudes_ = quietAfter(quietMagnitudes_, quiet, count);
    if (quiet == count && quietBefore >= span()) {
        // Every peak the run's levels smooth is the largest of quiet magnitudes, so every level
        // is at most kQuiet: the magnitudes stand for them.
        skipping_ = true;
        keep(magnitude, count);
        skipLevels(magnitude, peak, count);
        return;
    }
    fillUnwritten(peak);
    quietLevels_ = 0;
    if (skipping_) rebuild();
    keep(magnitude, count);
    window_.run(magnitude, peak, count);
    smoothDirect(peak, count);
}

void BrickwallPath::skipLevels(const StereoPair* magnitude, StereoPair* peak, int count) {
    // Reads reach back a delay from the run's start: from here on they read quiet levels only.
    if (quietLevels_ >= envelope_.length()) {
        unwritten_ = std::min(unwritten_ + count, kLongEnough);
    } else {
        fillUnwritten(peak);
        pairruns::copy(magnitude, peak, count);
    }
    quietLevels_ = std::min(quietLevels_ + count, kLongEnough);
}

void BrickwallPath::fillUnwritten(StereoPair* peak) {
    // Reads from this run on start at most a delay before it.
    const int reached = std::min(unwritten_, envelope_.length());
    for (int i = 1; i <= reached; ++i) peak[-i] = {0.0, 0.0};
    unwritten_ = 0;
}

void BrickwallPath::runBlockConvolved(const StereoPair* magnitude, StereoPair* peak, int count) {
    window_.run(magnitude, peak, count);
    convolver_.run(peak, peak, count);
}

const StereoPair* BrickwallPath::run(const StereoPair* magnitude, int count, double largest) {
    StereoPair* peak = envelope_.next(count);
    if (useDirect_) {
        runDirect(magnitude, peak, count, largest);
    } else {
        runBlockConvolved(magnitude, peak, count);
    }
    // The run's reads lie within the newest delay + count levels.
    quiet_ = quietLevels_ >= envelope_.length() + count;
    return quiet_ ? zeros_ : envelope_.delayed();
}

}  // namespace orv
