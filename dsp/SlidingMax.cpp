#include "dsp/SlidingMax.h"

#include <limits>

namespace orv {

namespace {
constexpr double kNothing = -std::numeric_limits<double>::infinity();
}

SlidingMax::SlidingMax() : buffer_(kRoom) { reset(); }

void SlidingMax::setWindow(int window) {
    if (window < 1 || window > kMaxWindow) return;
    window_ = window;
    reset();
}

void SlidingMax::reset() {
    position_ = 0;
    running_ = kNothing;
    if (!buffer_.valid()) return;
    buffer_.clear();
    buffer_[kMaxWindow + window_ - 1] = kNothing;
}

void SlidingMax::closeBlock() {
    double* block = buffer_.data();
    double* suffix = block + kMaxWindow;
    double largest = kNothing;
    for (int p = window_ - 1; p >= 0; --p) {
        suffix[p] = largest;
        largest = block[p] > largest ? block[p] : largest;
    }
    position_ = 0;
    running_ = kNothing;
}

}  // namespace orv
