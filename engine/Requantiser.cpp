#include "engine/Requantiser.h"

#include <cmath>

#include "dsp/DoublePair.h"
#include "engine/DenormalFlush.h"

namespace orv {

namespace {
// Below this the add-and-subtract flush of 1e-30 stalls at a few hundred of its units
// instead of reaching zero; the output there is far below anything the final clip lets
// through, so the fade ends at exactly 0.0 instead.
constexpr double kFadeFloor = 1e-30;
constexpr double kSilence = 1e-8;
}  // namespace

void Requantiser::reset() {
    for (StereoPair& e : error_) e = {0.0, 0.0};
    errorPos_ = 0;
    fadeGain_ = kInitialFadeGain;
    restart_.store(false, std::memory_order_relaxed);
}

void Requantiser::setWordLength(int32_t bitsIndex) {
    if (bitsIndex < 0) bitsIndex = 0;
    if (bitsIndex >= kWordLengths) bitsIndex = kWordLengths - 1;
    // 8 + 4 i bits: 2^(7 + 4 i) steps per unit.
    steps_ = std::ldexp(1.0, 7 + 4 * bitsIndex);
    stepSize_ = 1.0 / steps_;
    range_ = 2147483648.0 * stepSize_ - 2.0;
}

void Requantiser::updateFade(StereoPair in, bool autoblackOn) {
    const double l = std::fabs(in.l);
    const double r = std::fabs(in.r);
    const double loudest = l > r ? l : r;
    if (loudest > kSilence || !autoblackOn) {
        fadeGain_ = 1.0;
    } else {
        fadeGain_ -= fadeGain_ * fadeCoef_;
    }
    fadeGain_ = flushDenormal(fadeGain_);
    if (fadeGain_ < kFadeFloor) fadeGain_ = 0.0;
}

DoublePair Requantiser::quantise(DoublePair x, DoublePair d, DoublePair& error) const {
    // Far outside full scale (only reachable in bypass) the scaled value would leave the
    // 32-bit integer range; held at its edge, the stored error stays a rounding error and
    // the histories stay finite. NaN goes to the lower edge.
    x = smaller(larger(x, pairOf(-range_)), pairOf(range_));
    // The "+ steps" offset turns truncation into floor for anything above -1, so this rounds
    // to the nearest step after the dither is added.
    const DoublePair steps = pairOf(steps_);
    const DoublePair q = (truncated(d + x * steps + steps + pairOf(0.5)) - steps) * pairOf(stepSize_);
    error = q - x;
    return q;
}

void Requantiser::oldestFirstWeights(const double* coefficients, int32_t taps, double* pairs) {
    for (int32_t k = 0; k < taps; ++k) pairs[2 * k] = pairs[2 * k + 1] = coefficients[taps - 1 - k];
}

StereoPair Requantiser::process(StereoPair in, ShapingFilter filter, bool autoblackOn) {
    run(&in, 1, filter, autoblackOn);
    return in;
}

void Requantiser::run(StereoPair* pairs, int32_t count, ShapingFilter filter, bool autoblackOn) {
    // A set and a tap count published without the lock may pair old with new for one sample;
    // clamping keeps every position inside the 32-entry rings.
    const int32_t taps = clampedTaps(filter.taps);
    if (taps == 12) return runWith<12>(pairs, count, filter.coefficients, taps, autoblackOn);
    if (taps == 32) return runWith<32>(pairs, count, filter.coefficients, taps, autoblackOn);
    runWith<0>(pairs, count, filter.coefficients, taps, autoblackOn);
}

template <int32_t kTaps>
void Requantiser::runWith(StereoPair* pairs, int32_t count, const double* coefficients, int32_t taps,
                          bool autoblackOn) {
    alignas(16) double weights[2 * kMaxTaps];
    oldestFirstWeights(coefficients, taps, weights);
    // The ring twice over: the taps errors up to any position lie in one stretch.
    StereoPair twice[2 * kMaxTaps];
    for (int32_t q = 0; q < taps; ++q) twice[q] = twice[q + taps] = error_[q];
    // A local copy keeps the generator's state in registers; nothing else draws meanwhile.
    NoiseGenerator noise = noise_;
    for (int32_t i = 0; i < count; ++i) {
        if (restart_.load(std::memory_order_relaxed) && restart_.exchange(false, std::memory_order_acquire)) {
            errorPos_ = 0;
        }
        updateFade(pairs[i], autoblackOn);

        // Tap j weighs the error at position errorPos_ - j + 1, wrapping at taps. The sum runs
        // oldest first, so all but its last step wait only for errors made samples ago, not for
        // the last one: the steps of the next samples overlap this sample's rounding. (The order
        // of the additions changes the sum by rounding only, far below one step of the grid.)
        // A position left beyond a shrunk tap count reads taps entries below it and does not wrap.
        const int32_t p = errorPos_;
        const StereoPair* oldest = p < taps ? twice + p + 1 : error_ + p - taps + 1;
        DoublePair sum = pairOf(0.0);
#pragma GCC unroll 32
        for (int32_t k = 0; k < (kTaps > 0 ? kTaps : taps); ++k)
            sum = sum + loadPair(weights + 2 * k) * load(oldest[k]);
        if (++errorPos_ >= taps) errorPos_ = 0;

        const double dL = noise.ditherDraw();
        const double dR = noise.ditherDraw();
        DoublePair error;
        const DoublePair q = quantise(load(pairs[i]) - sum, pairOf(dL, dR), error);
        store(error_[errorPos_], error);
        store(twice[errorPos_], error);
        store(twice[errorPos_ + taps], error);
        store(pairs[i], q * pairOf(fadeGain_));
    }
    noise_ = noise;
}

}  // namespace orv
