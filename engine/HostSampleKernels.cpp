#include "engine/HostSampleKernels.h"

#include <cfloat>

#include "dsp/Simd.h"

namespace orv {
namespace hostsamples {

#ifdef ORV_AVX

namespace {

// Two samples a register: lanes are (left, right) of the first, then of the second.

// x where x - x == 0 (finite), else 0.0.
ORV_TARGET_AVX2 inline __m256d finiteOrZero(__m256d x) {
    return _mm256_and_pd(_mm256_cmp_pd(_mm256_sub_pd(x, x), _mm256_setzero_pd(), _CMP_EQ_OQ), x);
}

ORV_TARGET_AVX2 inline __m256d guarded(__m128 pairs) {
    const __m256d x = _mm256_cvtps_pd(pairs);
    return _mm256_max_pd(_mm256_min_pd(finiteOrZero(x), _mm256_set1_pd(FLT_MAX)), _mm256_set1_pd(-FLT_MAX));
}

ORV_TARGET_AVX2 inline __m128 clipped(__m256d x) {
    const __m256d one = _mm256_set1_pd(1.0), sign = _mm256_set1_pd(-0.0);
    const __m256d held = finiteOrZero(_mm256_max_pd(_mm256_set1_pd(-2.0), _mm256_min_pd(_mm256_set1_pd(2.0), x)));
    const __m256d difference = _mm256_sub_pd(_mm256_andnot_pd(sign, _mm256_add_pd(held, one)),
                                             _mm256_andnot_pd(sign, _mm256_sub_pd(held, one)));
    return _mm256_cvtpd_ps(_mm256_mul_pd(difference, _mm256_set1_pd(0.5)));
}

// The channels are interleaved (and split) as floats, on either side of the exact conversion,
// so no double crosses the register's halves.
ORV_TARGET_AVX2 int readAvx2(const float* inL, const float* inR, StereoPair* in, int count) {
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        for (int j = i; j < i + 8; j += 4) {
            const __m128 l = _mm_loadu_ps(inL + j), r = _mm_loadu_ps(inR + j);
            _mm256_storeu_pd(&in[j].l, guarded(_mm_unpacklo_ps(l, r)));
            _mm256_storeu_pd(&in[j + 2].l, guarded(_mm_unpackhi_ps(l, r)));
        }
    }
    return i;
}

ORV_TARGET_AVX2 int writeAvx2(const StereoPair* out, float* outL, float* outR, int count) {
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        for (int j = i; j < i + 8; j += 4) {
            const __m128 a = clipped(_mm256_loadu_pd(&out[j].l)), b = clipped(_mm256_loadu_pd(&out[j + 2].l));
            _mm_storeu_ps(outR + j, _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
            _mm_storeu_ps(outL + j, _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
        }
    }
    return i;
}

// GCC 12's AVX-512 headers start conversions and comparisons from an "undefined" register it
// then warns about.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

// A float's value is within +-FLT_MAX, so the guard's hold changes nothing here: only NaN and
// the infinities (classes 0x01, 0x08, 0x10, 0x80) become 0.0.
ORV_TARGET_AVX512 inline __m512d guarded(const float* in) {
    const __m512d x = _mm512_cvtps_pd(_mm256_loadu_ps(in));
    return _mm512_maskz_mov_pd(static_cast<__mmask8>(~_mm512_fpclass_pd_mask(x, 0x99)), x);
}

// Held at +-2 a sample is finite unless it is NaN; a NaN lane, held at 0.0, would come out
// |0 + 1| - |0 - 1| = 0.0, which the zeroed sum and difference give as well.
ORV_TARGET_AVX512 inline __m256 clipped(__m512d x) {
    const __m512d one = _mm512_set1_pd(1.0);
    const __m512d held = _mm512_max_pd(_mm512_set1_pd(-2.0), _mm512_min_pd(_mm512_set1_pd(2.0), x));
    const __mmask8 number = _mm512_cmp_pd_mask(held, held, _CMP_ORD_Q);
    const __m512d difference = _mm512_sub_pd(_mm512_abs_pd(_mm512_maskz_add_pd(number, held, one)),
                                             _mm512_abs_pd(_mm512_maskz_sub_pd(number, held, one)));
    return _mm512_cvtpd_ps(_mm512_mul_pd(difference, _mm512_set1_pd(0.5)));
}

ORV_TARGET_AVX512 int readAvx512(const float* inL, const float* inR, StereoPair* in, int count) {
    const __m512i low = _mm512_set_epi64(11, 3, 10, 2, 9, 1, 8, 0);
    const __m512i high = _mm512_set_epi64(15, 7, 14, 6, 13, 5, 12, 4);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m512d l = guarded(inL + i), r = guarded(inR + i);
        _mm512_storeu_pd(&in[i].l, _mm512_permutex2var_pd(l, low, r));
        _mm512_storeu_pd(&in[i + 4].l, _mm512_permutex2var_pd(l, high, r));
    }
    return i;
}

ORV_TARGET_AVX512 int writeAvx512(const StereoPair* out, float* outL, float* outR, int count) {
    const __m512i lefts = _mm512_set_epi64(14, 12, 10, 8, 6, 4, 2, 0);
    const __m512i rights = _mm512_set_epi64(15, 13, 11, 9, 7, 5, 3, 1);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m512d a = _mm512_loadu_pd(&out[i].l), b = _mm512_loadu_pd(&out[i + 4].l);
        const __m256 r = clipped(_mm512_permutex2var_pd(a, rights, b));
        const __m256 l = clipped(_mm512_permutex2var_pd(a, lefts, b));
        _mm256_storeu_ps(outR + i, r);
        _mm256_storeu_ps(outL + i, l);
    }
    return i;
}

#pragma GCC diagnostic pop

}  // namespace

Read reader(SimdWidth width) {
    if (width == SimdWidth::kAvx512) return processorHasAvx512() ? &readAvx512 : nullptr;
    return processorHasAvx2() ? &readAvx2 : nullptr;
}
Write writer(SimdWidth width) {
    if (width == SimdWidth::kAvx512) return processorHasAvx512() ? &writeAvx512 : nullptr;
    return processorHasAvx2() ? &writeAvx2 : nullptr;
}

#else

Read reader(SimdWidth) { return nullptr; }
Write writer(SimdWidth) { return nullptr; }

#endif

namespace {

const Read kRead = widestKernel(&reader);
const Write kWrite = widestKernel(&writer);

}  // namespace

int readWide(const float* inL, const float* inR, StereoPair* in, int count) {
    return kRead ? kRead(inL, inR, in, count) : 0;
}
int writeWide(const StereoPair* out, float* outL, float* outR, int count) {
    return kWrite ? kWrite(out, outL, outR, count) : 0;
}

}  // namespace hostsamples
}  // namespace orv
