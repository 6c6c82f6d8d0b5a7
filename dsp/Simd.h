#pragma once

// SSE2 is the baseline of every target we build (x86-64, and 32-bit x86 with -msse2).
// Code using it keeps a plain version that performs the same operations in the same order,
// so both give identical bits.
#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define ORV_SSE2 1
#include <emmintrin.h>
#endif

// Wider kernels are compiled per function (target attribute) and chosen at run time, so the
// shipped builds still need only SSE2. Not on Windows: GCC there cannot realign the stack for
// 32-byte spills.
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__)) && !defined(_WIN32)
#define ORV_AVX 1
#include <immintrin.h>
#define ORV_TARGET_AVX __attribute__((target("avx")))
// __builtin_cpu_init first: these may run in static initialisers, before the compiler's own.
inline bool processorHasAvx() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx");
}
// AVX2 for the lane-crossing permutes of the wider conversion and meter kernels.
#define ORV_TARGET_AVX2 __attribute__((target("avx,avx2")))
inline bool processorHasAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
// AVX-512 Foundation with the doubleword/quadword extension (128-bit broadcasts, 256-bit extracts)
// and the vector length extension (mask registers for 256-bit vectors).
#define ORV_TARGET_AVX512 __attribute__((target("avx,avx2,avx512f,avx512dq,avx512vl")))
inline bool processorHasAvx512() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
           __builtin_cpu_supports("avx512vl");
}
#else
inline bool processorHasAvx() { return false; }
inline bool processorHasAvx2() { return false; }
inline bool processorHasAvx512() { return false; }
#endif
