#pragma once

#include "dsp/AlignedBuffer.h"
#include "dsp/DoublePair.h"

namespace orv {

// Maximum of the last W values pushed (1 <= W <= 512, no NaN) for each of two channels, which
// share one window. The stream is split into blocks of W: the window always covers the front of the
// current block (a running maximum) and the back of the previous one (suffix maxima, computed
// once per block). A push costs two comparisons per channel and no data-dependent walk, which
// keeps the audio loop free of mispredictions.
class SlidingMax {
public:
    static constexpr int kMaxWindow = 512;
    // Pairs of the current block, then pairs of suffix maxima.
    static constexpr int kRoom = 4 * kMaxWindow;

    SlidingMax();

    bool valid() const { return buffer_.valid(); }
    int window() const { return window_; }
    // A window outside 1 .. 512 is ignored; a new one starts full of zeros.
    void setWindow(int window);
    // As if the window were full of zeros.
    void reset();
    // Enters v, drops the pair pushed W calls earlier, returns the maximum of the last W per channel.
    DoublePair push(DoublePair v) {
        double* block = buffer_.data();
        storePair(block + 2 * position_, v);
        const DoublePair running = larger(v, load(running_));
        store(running_, running);
        // The previous block's values after this position are still in the window.
        const DoublePair result = larger(running, loadPair(block + 2 * (kMaxWindow + position_)));
        if (++position_ == window_) closeBlock();
        return result;
    }
    StereoPair push(StereoPair v) {
        StereoPair result;
        store(result, push(load(v)));
        return result;
    }
    // push() for count pairs; out may be in. The running maximum stays in a register between
    // blocks: through memory it would add a store and a reload to every sample's chain.
    void run(const StereoPair* in, StereoPair* out, int count) {
#ifdef ORV_AVX
        if (wide_) return runAvx512<false>(in, out, count);
#endif
        run(in, out, count, [](DoublePair m) { return m; });
    }
    // run() writing for each pair the larger of its window maximum's two values, in both: the
    // windows of two channels linked into one.
    void runLouder(const StereoPair* in, StereoPair* out, int count) {
#ifdef ORV_AVX
        if (wide_) return runAvx512<true>(in, out, count);
#endif
        run(in, out, count, [](DoublePair m) { return larger(lefts(m, m), rights(m, m)); });
    }
    // run() writing then(maximum) instead of the maximum, with no pass of its own.
    template <typename Then>
    void run(const StereoPair* in, StereoPair* out, int count, Then then) {
#ifdef ORV_AVX
        if (vex_) return runVex(in, out, count, then);
#endif
        steps(in, out, count, then);
    }

private:
    template <typename Then>
#ifdef __GNUC__
    __attribute__((always_inline))
#endif
    inline void steps(const StereoPair* in, StereoPair* out, int count, Then then) {
        double* block = buffer_.data();
        DoublePair running = load(running_);
        int position = position_;
        const int window = window_;  // a store to out could change window_, as far as the compiler knows
        for (int i = 0; i < count;) {
            const int n = count - i < window - position ? count - i : window - position;
            const StereoPair* v = in + i;
            StereoPair* o = out + i;
            double* pushed = block + 2 * position;
            const double* older = block + 2 * (kMaxWindow + position);
            // Two pairs at a time: the second's running maximum is the running maximum before
            // both and the larger of the two, which is taken off the chain, so the chain has one
            // comparison per two pairs (maxima of values that are not NaN do not depend on the
            // order they are taken in).
            int k = 0;
            for (; k + 2 <= n; k += 2) {
                const DoublePair v0 = load(v[k]), v1 = load(v[k + 1]);
                storePair(pushed + 2 * k, v0);
                storePair(pushed + 2 * k + 2, v1);
                const DoublePair first = larger(v0, running);
                running = larger(larger(v1, v0), running);
                store(o[k], then(larger(first, loadPair(older + 2 * k))));
                store(o[k + 1], then(larger(running, loadPair(older + 2 * k + 2))));
            }
            if (k < n) {
                const DoublePair v0 = load(v[k]);
                storePair(pushed + 2 * k, v0);
                running = larger(v0, running);
                store(o[k], then(larger(running, loadPair(older + 2 * k))));
            }
            i += n;
            position += n;
            if (position == window) {
                closeBlock();
                position = 0;
                running = load(running_);
            }
        }
        position_ = position;
        store(running_, running);
    }
#ifdef ORV_AVX
    // The same operations in three-operand form: in two-operand form about a third of this
    // loop's instructions only copy registers.
    template <typename Then>
    ORV_TARGET_AVX void runVex(const StereoPair* in, StereoPair* out, int count, Then then) {
        steps(in, out, count, then);
    }
#endif

#ifdef ORV_AVX
    // Four pairs at a time: their running maxima from two shifts, one comparison per four pairs
    // on the chain. kLouder: runLouder(), else run().
    template <bool kLouder>
    ORV_TARGET_AVX512 void runAvx512(const StereoPair* in, StereoPair* out, int count);
#endif

    // The block is complete: its suffix maxima become the older part of the next W windows.
    void closeBlock();

    // Pair p: the current block's pair at position p. Pair 512 + p: the maximum of the
    // previous block's pairs after position p (none after the last: minus infinity).
    AlignedBuffer buffer_;
    const bool wide_;  // AVX-512 for the suffix maxima and the runs
    const bool vex_;   // AVX encoding for run()
    int window_ = 1;
    int position_ = 0;
    // Plain doubles: a vector member would demand an alignment that 32-bit Windows heaps do not give.
    StereoPair running_;
};

}  // namespace orv
