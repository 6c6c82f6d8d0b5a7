#include "engine/Meters.h"

#include <cmath>

namespace orv {

namespace {
// The peak meters keep single-precision magnitudes, as they are read out.
double roundedMagnitude(double x) { return static_cast<double>(static_cast<float>(std::fabs(x))); }
// The output mean square takes the rounded magnitude squared in single precision.
double roundedSquare(double x) {
    const float f = static_cast<float>(std::fabs(x));
    return static_cast<double>(f * f);
}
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

double Meters::displayedGain(double gain, double stage1, double leveller) const {
    return ((gain / stage1) * showStage2_ + 1.0 - showStage2_) * (stage1 * showStage1_ + 1.0 - showStage1_) *
           (leveller * showLeveller_ + 1.0 - showLeveller_);
}

Meters::Readings Meters::load() const {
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
    Readings r = load();
    const double coef = coef_;
    const bool between = oversampled && interpolator_.mode() != 0;
    for (int i = 0; i < count; ++i) {
        const LimiterFrame& f = frames[i];
        const double in[2] = {f.dry.l * inputScale_, f.dry.r * inputScale_};
        for (int ch = 0; ch < 2; ++ch) {
            const double peak = roundedMagnitude(in[ch]);
            if (peak > r.inputPeak[ch]) r.inputPeak[ch] = peak;
            r.inputMeanSquare[ch] += (in[ch] * in[ch] - r.inputMeanSquare[ch]) * coef;
        }
        if (showGain) {
            const double shown[2] = {displayedGain(f.gain.l, f.stage1.l, f.levellerGain),
                                     displayedGain(f.gain.r, f.stage1.r, f.levellerGain)};
            for (int ch = 0; ch < 2; ++ch)
                if (shown[ch] < r.gainReduction[ch]) r.gainReduction[ch] = shown[ch];
        }
        interpolator_.push(f.out.l, f.out.r);
        const double direct[2] = {f.out.l, f.out.r};
        for (int ch = 0; ch < 2; ++ch) {
            // Between samples the peak looks around the centre sample, 31 samples back, and the
            // mean square follows that centre, so both stay aligned.
            const double peak = roundedMagnitude(between ? interpolator_.largestMagnitude(ch) : direct[ch]);
            const double level = between ? interpolator_.centre(ch) : direct[ch];
            if (peak > r.outputPeak[ch]) r.outputPeak[ch] = peak;
            r.outputMeanSquare[ch] += (roundedSquare(level) - r.outputMeanSquare[ch]) * coef;
        }
    }
    publish(r);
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
