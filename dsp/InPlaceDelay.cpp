#include "dsp/InPlaceDelay.h"

#include <cstring>

namespace orv {

namespace {
// Runs between two moves of the history, at the longest run.
constexpr int kRunsPerMove = 16;
}  // namespace

InPlaceDelay::InPlaceDelay(int maxLength, int maxRun)
    : history_(2 * (static_cast<std::size_t>(maxLength) + static_cast<std::size_t>(kRunsPerMove) * maxRun)),
      maxLength_(maxLength),
      capacity_(maxLength + kRunsPerMove * maxRun),
      length_(maxLength),
      position_(maxLength) {}

void InPlaceDelay::setLength(int length) {
    if (length < 1 || length > maxLength_) return;
    length_ = length;
    reset();  // a shorter history than the new length would put delayed() before the buffer
}

void InPlaceDelay::reset() {
    history_.clear();
    position_ = length_;
    last_ = 0;
}

void InPlaceDelay::moveToFront() {
    std::memmove(pairs(), pairs() + (position_ - length_), sizeof(StereoPair) * static_cast<std::size_t>(length_));
    position_ = length_;
}

}  // namespace orv
