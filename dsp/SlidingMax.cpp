#include "dsp/SlidingMax.h"

#include <limits>

namespace orv {

namespace {
constexpr double kLowest = -std::numeric_limits<double>::infinity();
const DoublePair kNothing = pairOf(kLowest);
}

SlidingMax::SlidingMax() : buffer_(kRoom) { reset(); }

void SlidingMax::setWindow(int window) {
    if (window < 1 || window > kMaxWindow) return;
    window_ = window;
    reset();
}

void SlidingMax::reset() {
    position_ = 0;
    running_ = {kLowest, kLowest};
    if (!buffer_.valid()) return;
    buffer_.clear();
    storePair(buffer_.data() + 2 * (kMaxWindow + window_ - 1), kNothing);
}

void SlidingMax::closeBlock() {
    double* block = buffer_.data();
    double* suffix = block + 2 * kMaxWindow;
    DoublePair largest = kNothing;
    for (int p = window_ - 1; p >= 0; --p) {
        storePair(suffix + 2 * p, largest);
        largest = larger(loadPair(block + 2 * p), largest);
    }
    position_ = 0;
    running_ = {kLowest, kLowest};
}

}  // namespace orv
