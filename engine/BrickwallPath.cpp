#include "engine/BrickwallPath.h"

namespace orv {

BrickwallPath::BrickwallPath() : envelope_(kMaxEnvelopeDelay) {}

bool BrickwallPath::valid() const {
    return window_.valid() && convolver_.valid() && envelope_.valid();
}

void BrickwallPath::setGeometry(int shapeLength, int envelopeDelay) {
    window_.setWindow(shapeLength);
    convolver_.setShapeLength(shapeLength);
    envelope_.setLength(envelopeDelay);
}

void BrickwallPath::reset() {
    window_.reset();
    convolver_.reset();
    envelope_.reset();
}

}  // namespace orv
