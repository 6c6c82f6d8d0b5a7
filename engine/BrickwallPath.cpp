#include "engine/BrickwallPath.h"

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
    window_.reset();
    convolver_.reset();
    direct_.reset();
    envelope_.reset();
}

void BrickwallPath::run(const StereoPair* magnitude, StereoPair* level, int count) {
    StereoPair peak[kMaxRun];
    window_.run(magnitude, peak, count);
    if (useDirect_) {
        direct_.run(peak, peak, count);
    } else {
        convolver_.run(peak, peak, count);
    }
    envelope_.run(peak, level, count);
}

}  // namespace orv
