#include "dsp/SlidingMax.h"

#include <algorithm>
#include <limits>

namespace orv {

namespace {
constexpr double kLowest = -std::numeric_limits<double>::infinity();
const DoublePair kNothing = pairOf(kLowest);
}

SlidingMax::SlidingMax() : buffer_(kRoom), wide_(processorHasAvx512()), vex_(processorHasAvx()) { reset(); }

void SlidingMax::setWindow(int window) {
    if (window < 1 || window > kMaxWindow) return;
    window_ = window;
    reset();
}

void SlidingMax::reset() {
    position_ = 0;
    running_ = {kLowest, kLowest};
    if (!buffer_.valid()) return;
    // Only the suffix maxima are read before they are written: the block's pairs are all pushed
    // before a block closes.
    double* suffix = buffer_.data() + 2 * kMaxWindow;
    std::fill(suffix, suffix + 2 * (window_ - 1), 0.0);
    storePair(suffix + 2 * (window_ - 1), kNothing);
}

#ifdef ORV_AVX
// GCC 12's AVX-512 headers start broadcasts from an "undefined" register it then warns about.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
// Four pairs at a time from the back: the maxima of each four from every pair on (two shifts),
// then the carried maximum of all after them. One comparison per four pairs on the chain
// instead of one per pair; maxima do not depend on the order they are taken in.
ORV_TARGET_AVX512 int suffixMaximaAvx512(const double* block, double* suffix, int top, __m128d& carried) {
    const __m512d nothing = _mm512_set1_pd(kLowest);
    __m512d largest = _mm512_broadcast_f64x2(carried);
    int p = top;
    for (; p >= 4; p -= 4) {
        // Stored four pairs at a time by the runs, so one load takes them from the store buffer.
        const __m512d v = _mm512_loadu_pd(block + 2 * (p - 4));
        // Pair j of each: the largest of pairs j .. 3 of v.
        const __m512d one = _mm512_max_pd(v, _mm512_castsi512_pd(_mm512_alignr_epi64(
                                                 _mm512_castpd_si512(nothing), _mm512_castpd_si512(v), 2)));
        const __m512d from = _mm512_max_pd(one, _mm512_castsi512_pd(_mm512_alignr_epi64(
                                                    _mm512_castpd_si512(nothing), _mm512_castpd_si512(one), 4)));
        const __m512d after = _mm512_castsi512_pd(
            _mm512_alignr_epi64(_mm512_castpd_si512(nothing), _mm512_castpd_si512(from), 2));
        _mm512_storeu_pd(suffix + 2 * (p - 4), _mm512_max_pd(after, largest));
        largest = _mm512_max_pd(_mm512_shuffle_f64x2(from, from, 0), largest);
    }
    carried = _mm512_castpd512_pd128(largest);
    return p;
}

template <bool kLouder>
ORV_TARGET_AVX512 void SlidingMax::runAvx512(const StereoPair* in, StereoPair* out, int count) {
    const __m512d nothing = _mm512_set1_pd(kLowest);
    const __m512i nothingBits = _mm512_castpd_si512(nothing);
    double* block = buffer_.data();
    __m512d running = _mm512_broadcast_f64x2(_mm_loadu_pd(&running_.l));
    int position = position_;
    const int window = window_;
    for (int i = 0; i < count;) {
        const int n = count - i < window - position ? count - i : window - position;
        const double* v = &in[i].l;
        double* o = &out[i].l;
        double* pushed = block + 2 * position;
        const double* older = block + 2 * (kMaxWindow + position);
        int k = 0;
        for (; k + 4 <= n; k += 4) {
            const __m512d x = _mm512_loadu_pd(v + 2 * k);
            _mm512_storeu_pd(pushed + 2 * k, x);
            // Pair j: the largest of pairs 0 .. j (shifted up by one pair, then by two).
            const __m512d one = _mm512_max_pd(
                x, _mm512_castsi512_pd(_mm512_alignr_epi64(_mm512_castpd_si512(x), nothingBits, 6)));
            const __m512d upTo = _mm512_max_pd(
                one, _mm512_castsi512_pd(_mm512_alignr_epi64(_mm512_castpd_si512(one), nothingBits, 4)));
            const __m512d m = _mm512_max_pd(_mm512_max_pd(upTo, running), _mm512_loadu_pd(older + 2 * k));
            running = _mm512_max_pd(_mm512_shuffle_f64x2(upTo, upTo, _MM_SHUFFLE(3, 3, 3, 3)), running);
            // Left and right swapped within each pair: the larger of both, in both.
            _mm512_storeu_pd(o + 2 * k, kLouder ? _mm512_max_pd(m, _mm512_permute_pd(m, 0x55)) : m);
        }
        __m128d last = _mm512_castpd512_pd128(running);
        for (; k < n; ++k) {
            const __m128d x = _mm_loadu_pd(v + 2 * k);
            _mm_storeu_pd(pushed + 2 * k, x);
            last = _mm_max_pd(x, last);
            const __m128d m = _mm_max_pd(last, _mm_loadu_pd(older + 2 * k));
            _mm_storeu_pd(o + 2 * k, kLouder ? _mm_max_pd(m, _mm_shuffle_pd(m, m, 1)) : m);
        }
        running = _mm512_broadcast_f64x2(last);
        i += n;
        position += n;
        if (position == window) {
            closeBlock();
            position = 0;
            running = nothing;
        }
    }
    position_ = position;
    _mm_storeu_pd(&running_.l, _mm512_castpd512_pd128(running));
}

template void SlidingMax::runAvx512<false>(const StereoPair*, StereoPair*, int);
template void SlidingMax::runAvx512<true>(const StereoPair*, StereoPair*, int);
#pragma GCC diagnostic pop
#endif

void SlidingMax::closeBlock() {
    double* block = buffer_.data();
    double* suffix = block + 2 * kMaxWindow;
    DoublePair largest = kNothing;
    int p = window_ - 1;
    // The pairs above the last whole four, one at a time.
    for (; p >= 0 && (p + 1) % 4 != 0; --p) {
        storePair(suffix + 2 * p, largest);
        largest = larger(loadPair(block + 2 * p), largest);
    }
#ifdef ORV_AVX
    if (wide_) p = suffixMaximaAvx512(block, suffix, p + 1, largest.v) - 1;
#endif
    for (; p >= 0; --p) {
        storePair(suffix + 2 * p, largest);
        largest = larger(loadPair(block + 2 * p), largest);
    }
    position_ = 0;
    running_ = {kLowest, kLowest};
}

}  // namespace orv
