/*
 * Builds and reconfigures the delay ring of maxLength interleaved pairs.
 */
#include "dsp/StereoDelay.h"

namespace orv {

StereoDelay::StereoDelay(int maxLength)
    : ring_(2 * static_cast<std::size_t>(maxLength)), maxLength_(maxLength), length_(maxLength) {}

void StereoDelay::setLength(int length) {
    if (length < 1 || length > maxLength_) return;
    length_ = length;
    // push() wraps only on reaching length_ exactly, so position_ must restart below the new
    // length.
    position_ = 0;
}

void StereoDelay::reset() {
    ring_.clear();
    position_ = 0;
}

}  // namespace orv
