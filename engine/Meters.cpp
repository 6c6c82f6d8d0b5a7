#include "engine/Meters.h"

#include <cmath>

#include "dsp/DoublePair.h"

namespace orv {

namespace {
double bit(int32_t mask, int index) { return (mask >> index) & 1 ? 1.0 : 0.0; }
}  // namespace

Meters::Meters() { reset(); }

void Meters::reset() {
    for (int ch = 0; ch < 2; ++ch) {
        inputPeak_[ch] = 0.0;
        outputPeak_[ch] = 0.0;
        inputMeanSquare_[ch] = 0.0;
        outputMeanSquare_[ch] = 0.0;
        gainReduction_[ch] = 1.0;
    }
    requests_.store(0, std::memory_order_relaxed);
    interpolator_.reset();
}

void Meters::beginBlock(double inputScale, int32_t attShowMask) {
    inputScale_ = inputScale;
    showStage1_ = bit(attShowMask, 0);
    showStage2_ = bit(attShowMask, 1);
    showLeveller_ = bit(attShowMask, 2);
}

void Meters::serviceRequests() {
    if (requests_.load(std::memory_order_relaxed) == 0) return;
    // Taking the flags in one exchange loses no request that arrives meanwhile; acquire pairs
    // with the reader's release, so its reads are done before the values start over.
    const uint8_t requests = requests_.exchange(0, std::memory_order_acquire);
    for (int ch = 0; ch < 2; ++ch) {
        if (requests & kNewInterval) {
            inputPeak_[ch] = 0.0;
            outputPeak_[ch] = 0.0;
        }
        if (requests & (kNewInterval | kNewGainReduction)) gainReduction_[ch] = 1.0;
    }
}

void Meters::raise(Relaxed<double>& peak, double magnitude) {
    if (magnitude > peak.load()) peak = magnitude;
}

void Meters::accumulate(Relaxed<double>& meanSquare, double square) const {
    const double m = meanSquare.load();
    meanSquare = m + (square - m) * coef_;
}

DoublePair Meters::displayedGain(DoublePair gain, DoublePair stage1, double leveller) const {
    const DoublePair one = pairOf(1.0);
    const DoublePair s1 = pairOf(showStage1_), s2 = pairOf(showStage2_), sl = pairOf(showLeveller_);
    return ((gain / stage1) * s2 + one - s2) * (stage1 * s1 + one - s1) * (pairOf(leveller) * sl + one - sl);
}

Meters::Readings Meters::published() const {
    Readings r;
    for (int ch = 0; ch < 2; ++ch) {
        r.inputPeak[ch] = inputPeak_[ch].load();
        r.outputPeak[ch] = outputPeak_[ch].load();
        r.inputMeanSquare[ch] = inputMeanSquare_[ch].load();
        r.outputMeanSquare[ch] = outputMeanSquare_[ch].load();
        r.gainReduction[ch] = gainReduction_[ch].load();
    }
    return r;
}

void Meters::publish(const Readings& r) {
    for (int ch = 0; ch < 2; ++ch) {
        inputPeak_[ch] = r.inputPeak[ch];
        outputPeak_[ch] = r.outputPeak[ch];
        inputMeanSquare_[ch] = r.inputMeanSquare[ch];
        outputMeanSquare_[ch] = r.outputMeanSquare[ch];
        gainReduction_[ch] = r.gainReduction[ch];
    }
}

// The atomics are read once and written once per run: a store and reload per sample would put
// memory latency into every sample's chain of peaks and mean squares.
void Meters::measureRun(const LimiterFrame* frames, int count, bool showGain, bool oversampled) {
    serviceRequests();
    const Readings before = published();
    DoublePair inputPeak = pairOf(before.inputPeak[0], before.inputPeak[1]);
    DoublePair outputPeak = pairOf(before.outputPeak[0], before.outputPeak[1]);
    DoublePair inputMeanSquare = pairOf(before.inputMeanSquare[0], before.inputMeanSquare[1]);
    DoublePair outputMeanSquare = pairOf(before.outputMeanSquare[0], before.outputMeanSquare[1]);
    DoublePair gainReduction = pairOf(before.gainReduction[0], before.gainReduction[1]);
    const DoublePair coef = pairOf(coef_);
    const DoublePair inputScale = pairOf(inputScale_);
    const bool between = oversampled && interpolator_.mode() != 0;
    for (int i = 0; i < count; ++i) {
        const LimiterFrame& f = frames[i];
        const DoublePair in = load(f.dry) * inputScale;
        inputPeak = larger(floatMagnitude(in), inputPeak);
        inputMeanSquare = inputMeanSquare + (in * in - inputMeanSquare) * coef;
        if (showGain) gainReduction = smaller(displayedGain(load(f.gain), load(f.stage1), f.levellerGain), gainReduction);
        interpolator_.push(f.out.l, f.out.r);
        DoublePair peak = load(f.out), level = peak;
        if (between) {
            // Between samples the peak looks around the centre sample, 31 samples back, and the
            // mean square follows that centre, so both stay aligned.
            peak = load(interpolator_.largestMagnitudes());
            level = pairOf(interpolator_.centre(0), interpolator_.centre(1));
        }
        // The peaks keep single-precision magnitudes, as they are read out; the output mean
        // square takes the rounded magnitude squared in single precision.
        outputPeak = larger(floatMagnitude(peak), outputPeak);
        outputMeanSquare = outputMeanSquare + (floatSquare(level) - outputMeanSquare) * coef;
    }
    const Readings after = {{left(inputPeak), right(inputPeak)},
                            {left(outputPeak), right(outputPeak)},
                            {left(inputMeanSquare), right(inputMeanSquare)},
                            {left(outputMeanSquare), right(outputMeanSquare)},
                            {left(gainReduction), right(gainReduction)}};
    publish(after);
}

void Meters::measureGenerated(int channel, double s) {
    raise(outputPeak_[channel], std::fabs(s));
    inputPeak_[channel] = outputPeak_[channel].load();
    accumulate(outputMeanSquare_[channel], s * s);
    inputMeanSquare_[channel] = outputMeanSquare_[channel].load();
}

void Meters::silenceChannel(int channel) {
    inputPeak_[channel] = 0.0;
    outputPeak_[channel] = 0.0;
    inputMeanSquare_[channel] = 0.0;
    outputMeanSquare_[channel] = 0.0;
}

void Meters::read(float values[kValueCount]) {
    for (int ch = 0; ch < 2; ++ch) {
        values[0 + ch] = static_cast<float>(inputPeak_[ch].load());
        values[2 + ch] = static_cast<float>(outputPeak_[ch].load());
        values[4 + ch] = static_cast<float>(std::sqrt(2.0 * inputMeanSquare_[ch].load()));
        values[6 + ch] = static_cast<float>(std::sqrt(2.0 * outputMeanSquare_[ch].load()));
        values[8 + ch] = static_cast<float>(gainReduction_[ch].load());
    }
    // Release: the values above are read before the audio thread starts the next interval.
    requests_.fetch_or(kNewInterval, std::memory_order_release);
}

void Meters::resetGainReduction() {
    for (int ch = 0; ch < 2; ++ch) gainReduction_[ch] = 1.0;
    // The audio thread may be mid-sample with an older minimum; it starts over again itself.
    requests_.fetch_or(kNewGainReduction, std::memory_order_release);
}

}  // namespace orv
