#pragma once

#include "dsp/AlignedBuffer.h"
#include "dsp/StereoPair.h"

namespace orv {

// A stereo delay whose delayed pairs are read where they lie: each run is written once into a
// linear history, and the same run delayed by `length` is the stretch `length` pairs behind it.
// No pair is copied per sample; when the history is full, its last `length` pairs move to the
// front, once every many runs.
class InPlaceDelay {
public:
    // Room for delays up to maxLength and runs up to maxRun pairs.
    InPlaceDelay(int maxLength, int maxRun);

    bool valid() const { return history_.valid(); }
    int length() const { return length_; }
    // A length outside 1 .. maxLength is ignored; a new one starts from zeros.
    void setLength(int length);
    // As if zeros had been pushed forever.
    void reset();
    // The next count pairs (1 .. maxRun) go here; the caller writes all of them.
    StereoPair* next(int count) {
        position_ += last_;
        if (position_ + count > capacity_) moveToFront();
        last_ = count;
        return pairs() + position_;
    }
    // The pairs of the last next() run, delayed by length: count of them, valid until the
    // next call of next().
    const StereoPair* delayed() const { return pairs() + position_ - length_; }

private:
    // The last length pairs to the front of the history, where the next run follows them.
    void moveToFront();

    StereoPair* pairs() { return reinterpret_cast<StereoPair*>(history_.data()); }
    const StereoPair* pairs() const { return reinterpret_cast<const StereoPair*>(history_.data()); }

    AlignedBuffer history_;
    int maxLength_;
    int capacity_;  // pairs
    int length_;
    int position_;  // where the last run starts
    int last_ = 0;  // its length
};

}  // namespace orv
