#pragma once

#include "dsp/AlignedBuffer.h"

namespace orv {

// Maximum of the last W values pushed (1 <= W <= 512), by splitting the stream into blocks
// of W: the window always covers the front of the current block (a running maximum) and the
// back of the previous one (suffix maxima, computed once per block). A push costs two
// comparisons and no data-dependent walk, which keeps the audio loop free of mispredictions.
class SlidingMax {
public:
    static constexpr int kMaxWindow = 512;
    static constexpr int kRoom = 2 * kMaxWindow;

    SlidingMax();

    bool valid() const { return buffer_.valid(); }
    int window() const { return window_; }
    // A window outside 1 .. 512 is ignored; a new one starts full of zeros.
    void setWindow(int window);
    // As if the window were full of zeros.
    void reset();
    // Enters v, drops the value pushed W calls earlier, returns the maximum of the last W.
    double push(double v) {
        double* block = buffer_.data();
        block[position_] = v;
        running_ = v > running_ ? v : running_;
        // The previous block's values after this position are still in the window.
        const double older = block[kMaxWindow + position_];
        const double result = running_ > older ? running_ : older;
        if (++position_ == window_) closeBlock();
        return result;
    }

private:
    // The block is complete: its suffix maxima become the older part of the next W windows.
    void closeBlock();

    // Slots 0 .. W-1: the current block. Slots 512 + p: the maximum of the previous block's
    // values after position p (none after the last: minus infinity).
    AlignedBuffer buffer_;
    int window_ = 1;
    int position_ = 0;
    double running_ = 0.0;
};

}  // namespace orv
