// Long silence through the plug-in: every state that decays toward zero is flushed before it
// reaches the denormal range, where arithmetic runs many times slower. The processor's own
// "denormal operand" flag shows whether any instruction met such a value.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/VstHost.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <xmmintrin.h>
#define ORV_TEST_HAS_MXCSR 1
#endif

using orvtest::TestHost;

namespace {

#ifdef ORV_TEST_HAS_MXCSR
// Denormals kept as they are (no flush-to-zero, as a host may leave it) and the sticky
// exception flags cleared for the duration; the thread's own setting comes back afterwards.
class DenormalWatch {
public:
    DenormalWatch() : saved_(_mm_getcsr()) { _mm_setcsr(saved_ & ~(kFlushToZero | kDenormalsAreZero | kFlags)); }
    ~DenormalWatch() { _mm_setcsr(saved_); }
    DenormalWatch(const DenormalWatch&) = delete;
    DenormalWatch& operator=(const DenormalWatch&) = delete;

    void clear() { _mm_setcsr(_mm_getcsr() & ~kFlags); }
    bool denormalSeen() const { return (_mm_getcsr() & kDenormalOperand) != 0; }

private:
    static constexpr unsigned kFlags = 0x3F, kDenormalOperand = 0x02, kDenormalsAreZero = 0x40,
                              kFlushToZero = 0x8000;
    unsigned saved_;
};
#endif

TEST(Silence, DecayingStateNeverBecomesDenormal) {
#ifndef ORV_TEST_HAS_MXCSR
    GTEST_SKIP() << "needs the SSE control register";
#else
    const struct {
        const char* name;
        std::vector<std::pair<int32_t, float>> settings;
    } cases[] = {
        {"program 0", {}},
        {"requantised, auto-black, shaping D", {{16, 0.75f}, {17, 0.75f}, {11, 4.5f / 7.0f}}},
        {"inter-sample detector, order II, oversampled meters, leveller",
         {{6, 0.75f}, {7, 0.75f}, {14, 0.75f}, {13, 0.5f}}},
        {"bypass", {{8, 0.25f}}},
    };
    // A quiet signal and the lowest rate, where the meters' one-pole decays fastest per sample,
    // bring the decay to the denormal range soon: a mean square of 1e-280 that is not flushed
    // gets there within about 42000 samples of silence. Louder signals only take longer.
    constexpr float kRate = 5000.0f;
    constexpr size_t kSilence = 150000, kWatched = 20000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestHost host;
        ASSERT_TRUE(host.open());
        host.setSampleRate(kRate);
        for (const auto& [index, value] : c.settings) host.setParameter(index, value);
        host.dispatch(effMainsChanged, 0, 1);
        DenormalWatch watch;
        std::vector<double> signal(5000), outL, outR;
        for (size_t i = 0; i < signal.size(); ++i) signal[i] = 1e-140 * std::sin(0.3 * static_cast<double>(i));
        host.process(signal, signal, outL, outR, 512);
        const std::vector<double> silence(kSilence, 0.0);
        host.process(silence, silence, outL, outR, 4096);
        watch.clear();
        const std::vector<double> more(kWatched, 0.0);
        host.process(more, more, outL, outR, 4096);
        EXPECT_FALSE(watch.denormalSeen());
    }
#endif
}

}  // namespace
