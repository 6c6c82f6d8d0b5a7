#pragma once

#include "dsp/AlignedBuffer.h"
#include "dsp/DoublePair.h"
#include "dsp/StereoPair.h"

namespace orv {

// A delay line for both channels: one ring of pairs, so each push returns the pair pushed
// `length` calls earlier. Room for up to maxLength samples, fixed at construction.
class StereoDelay {
public:
    explicit StereoDelay(int maxLength);

    bool valid() const { return ring_.valid(); }
    int maxLength() const { return maxLength_; }
    int length() const { return length_; }
    // A length outside 1 .. maxLength is ignored. The caller resets afterwards.
    void setLength(int length);
    // Zeros over the whole room, position 0.
    void reset();

    StereoPair push(StereoPair in) {
        double* slot = ring_.data() + 2 * position_;
        const StereoPair out = {slot[0], slot[1]};
        slot[0] = in.l;
        slot[1] = in.r;
        if (++position_ == length_) position_ = 0;
        return out;
    }
    // push() for count pairs, a stretch of the ring at a time; out may be in.
    void run(const StereoPair* in, StereoPair* out, int count) {
        while (count > 0) {
            const int stretch = count < length_ - position_ ? count : length_ - position_;
            double* slot = ring_.data() + 2 * position_;
            for (int i = 0; i < stretch; ++i) {
                const DoublePair older = loadPair(slot + 2 * i);
                storePair(slot + 2 * i, load(in[i]));
                store(out[i], older);
            }
            position_ += stretch;
            if (position_ == length_) position_ = 0;
            in += stretch;
            out += stretch;
            count -= stretch;
        }
    }

private:
    AlignedBuffer ring_;
    int maxLength_;
    int length_;
    int position_ = 0;
};

}  // namespace orv
