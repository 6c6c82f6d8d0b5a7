/*
 * Wraps the follower kernels as plain function pointers that write each sample's release level
 * into an array. Each getter returns null where the build or processor lacks the instructions.
 * bestFollowerKernel() tries them widest first and falls back to followersPlain, so it never
 * returns null.
 */
#include "engine/FollowerKernels.h"

namespace orv {

namespace followers {

// AVX-512 is checked before AVX2. Without ORV_AVX, SSE2 is chosen whenever the build has it, with
// no processor check.
Width widest() {
#ifdef ORV_AVX
    if (processorHasAvx512()) return Width::kAvx512;
    if (processorHasAvx2()) return Width::kAvx2;
#endif
#ifdef ORV_SSE2
    return Width::kSse2;
#else
    return Width::kPlain;
#endif
}

}  // namespace followers

namespace {

using followers::Width;

// Each release level into the array.
struct ReleaseArray {
    StereoPair* release;
    // Sample i's level goes to release[i], so release needs room for count pairs.
    void operator()(int i, DoublePair level) { store(release[i], level); }
};

template <Width kWidth>
void toArray(double* state, const StereoPair* level, StereoPair* release, int count, const FollowerBanks& banks) {
    ReleaseArray sink{release};
    followers::run(kWidth, state, level, count, banks, sink);
}

#ifdef ORV_AVX
// Valid only when both channels' states and levels are equal on entry.
template <Width kWidth>
void linkedToArray(double* state, const StereoPair* level, StereoPair* release, int count, const FollowerBanks& banks) {
    ReleaseArray sink{release};
    followers::runLinked(kWidth, state, level, count, banks, sink);
}
#endif

}  // namespace

void followersPlain(double* state, const StereoPair* level, StereoPair* release, int count, const FollowerBanks& banks) {
    ReleaseArray sink{release};
    followers::plain(state, level, count, banks, sink);
}

// Depends on the build alone; no processor check is made.
FollowerKernel followersSse2() {
#ifdef ORV_SSE2
    return &toArray<Width::kSse2>;
#else
    return nullptr;
#endif
}

FollowerKernel followersAvx2() {
#ifdef ORV_AVX
    if (processorHasAvx2()) return &toArray<Width::kAvx2>;
#endif
    return nullptr;
}

FollowerKernel followersAvx512() {
#ifdef ORV_AVX
    if (processorHasAvx512()) return &toArray<Width::kAvx512>;
#endif
    return nullptr;
}

FollowerKernel linkedFollowersAvx2() {
#ifdef ORV_AVX
    if (processorHasAvx2()) return &linkedToArray<Width::kAvx2>;
#endif
    return nullptr;
}

FollowerKernel linkedFollowersAvx512() {
#ifdef ORV_AVX
    if (processorHasAvx512()) return &linkedToArray<Width::kAvx512>;
#endif
    return nullptr;
}

// The first non-null kernel wins.
FollowerKernel bestFollowerKernel() {
    if (FollowerKernel avx512 = followersAvx512()) return avx512;
    if (FollowerKernel avx2 = followersAvx2()) return avx2;
    if (FollowerKernel sse2 = followersSse2()) return sse2;
    return &followersPlain;
}

}  // namespace orv
