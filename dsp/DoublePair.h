#pragma once

#include <cmath>
#include <cstdint>

#include "dsp/Simd.h"
#include "dsp/StereoPair.h"

namespace orv {

// Two doubles, one per channel, computed lane by lane: each operation rounds exactly as the
// same operation on each channel alone, so stereo code written with pairs gives the bits of
// its one-channel form. SSE2 where the build has it, plain doubles elsewhere.
#ifdef ORV_SSE2

struct DoublePair {
    __m128d v;
};

inline DoublePair pairOf(double both) { return {_mm_set1_pd(both)}; }
inline DoublePair pairOf(double l, double r) { return {_mm_set_pd(r, l)}; }
inline double left(DoublePair a) { return _mm_cvtsd_f64(a.v); }
inline double right(DoublePair a) { return _mm_cvtsd_f64(_mm_unpackhi_pd(a.v, a.v)); }
inline DoublePair load(const StereoPair& p) { return {_mm_loadu_pd(&p.l)}; }
inline void store(StereoPair& p, DoublePair a) { _mm_storeu_pd(&p.l, a.v); }
// Two consecutive doubles, left first.
inline DoublePair loadPair(const double* p) { return {_mm_loadu_pd(p)}; }
inline void storePair(double* p, DoublePair a) { _mm_storeu_pd(p, a.v); }
// (left a, left b) and (right a, right b): two samples of pairs become two channels of pairs.
inline DoublePair lefts(DoublePair a, DoublePair b) { return {_mm_unpacklo_pd(a.v, b.v)}; }
inline DoublePair rights(DoublePair a, DoublePair b) { return {_mm_unpackhi_pd(a.v, b.v)}; }
inline DoublePair operator+(DoublePair a, DoublePair b) { return {_mm_add_pd(a.v, b.v)}; }
inline DoublePair operator-(DoublePair a, DoublePair b) { return {_mm_sub_pd(a.v, b.v)}; }
inline DoublePair operator*(DoublePair a, DoublePair b) { return {_mm_mul_pd(a.v, b.v)}; }
inline DoublePair operator/(DoublePair a, DoublePair b) { return {_mm_div_pd(a.v, b.v)}; }
// a > b ? a : b, and a < b ? a : b, per lane.
inline DoublePair larger(DoublePair a, DoublePair b) { return {_mm_max_pd(a.v, b.v)}; }
inline DoublePair smaller(DoublePair a, DoublePair b) { return {_mm_min_pd(a.v, b.v)}; }
inline DoublePair magnitude(DoublePair a) { return {_mm_andnot_pd(_mm_set1_pd(-0.0), a.v)}; }
// a where a - a == 0 (finite), else 0.0.
inline DoublePair finiteOrZero(DoublePair a) {
    return {_mm_and_pd(_mm_cmpeq_pd(_mm_sub_pd(a.v, a.v), _mm_setzero_pd()), a.v)};
}
// Each value truncated toward zero to a 32-bit integer, back as a double; both lie in its range.
inline DoublePair truncated(DoublePair a) { return {_mm_cvtepi32_pd(_mm_cvttpd_epi32(a.v))}; }
// The single-precision magnitude, and its square taken in single precision.
inline DoublePair floatMagnitude(DoublePair a) { return {_mm_cvtps_pd(_mm_cvtpd_ps(magnitude(a).v))}; }
inline DoublePair floatSquare(DoublePair a) {
    const __m128 f = _mm_cvtpd_ps(magnitude(a).v);
    return {_mm_cvtps_pd(_mm_mul_ps(f, f))};
}

#else

struct DoublePair {
    double l, r;
};

inline DoublePair pairOf(double both) { return {both, both}; }
inline DoublePair pairOf(double l, double r) { return {l, r}; }
inline double left(DoublePair a) { return a.l; }
inline double right(DoublePair a) { return a.r; }
inline DoublePair load(const StereoPair& p) { return {p.l, p.r}; }
inline void store(StereoPair& p, DoublePair a) { p = {a.l, a.r}; }
inline DoublePair loadPair(const double* p) { return {p[0], p[1]}; }
inline void storePair(double* p, DoublePair a) {
    p[0] = a.l;
    p[1] = a.r;
}
inline DoublePair lefts(DoublePair a, DoublePair b) { return {a.l, b.l}; }
inline DoublePair rights(DoublePair a, DoublePair b) { return {a.r, b.r}; }
inline DoublePair operator+(DoublePair a, DoublePair b) { return {a.l + b.l, a.r + b.r}; }
inline DoublePair operator-(DoublePair a, DoublePair b) { return {a.l - b.l, a.r - b.r}; }
inline DoublePair operator*(DoublePair a, DoublePair b) { return {a.l * b.l, a.r * b.r}; }
inline DoublePair operator/(DoublePair a, DoublePair b) { return {a.l / b.l, a.r / b.r}; }
inline DoublePair larger(DoublePair a, DoublePair b) { return {a.l > b.l ? a.l : b.l, a.r > b.r ? a.r : b.r}; }
inline DoublePair smaller(DoublePair a, DoublePair b) { return {a.l < b.l ? a.l : b.l, a.r < b.r ? a.r : b.r}; }
inline DoublePair magnitude(DoublePair a) { return {std::fabs(a.l), std::fabs(a.r)}; }
inline DoublePair finiteOrZero(DoublePair a) { return {a.l - a.l == 0.0 ? a.l : 0.0, a.r - a.r == 0.0 ? a.r : 0.0}; }
inline DoublePair truncated(DoublePair a) {
    return {static_cast<double>(static_cast<int32_t>(a.l)), static_cast<double>(static_cast<int32_t>(a.r))};
}
inline DoublePair floatMagnitude(DoublePair a) {
    return {static_cast<double>(static_cast<float>(std::fabs(a.l))), static_cast<double>(static_cast<float>(std::fabs(a.r)))};
}
inline DoublePair floatSquare(DoublePair a) {
    const float l = static_cast<float>(std::fabs(a.l)), r = static_cast<float>(std::fabs(a.r));
    return {static_cast<double>(l * l), static_cast<double>(r * r)};
}

#endif

}  // namespace orv
