#include "engine/Meters.h"

#include <algorithm>
#include <cmath>

#include "dsp/DoublePair.h"
#include "engine/DenormalFlush.h"

namespace orv {

namespace {
double bit(int32_t mask, int index) { return (mask >> index) & 1 ? 1.0 : 0.0; }
}  // namespace

Meters::Meters() : history_(2 * PeakInterpolator::kRing) { reset(); }

void Meters::reset() {
    for (int ch = 0; ch < 2; ++ch) {
        inputPeak_[ch] = 0.0;
        outputPeak_[ch] = 0.0;
        inputMeanSquare_[ch] = 0.0;
        outputMeanSquare_[ch] = 0.0;
        gainReduction_[ch] = 1.0;
        interval_.inputPeak[ch] = interval_.outputPeak[ch] = 0.0;
        interval_.inputMeanSquare[ch] = interval_.outputMeanSquare[ch] = 0.0;
        interval_.gainReduction[ch] = 1.0;
    }
    pending_ = interval_;
    handover_.reset();
    interpolator_.reset();
    history_.clear();
    written_ = 0;
    interpolatorCurrent_ = true;
}

void Meters::refill() {
    constexpr int kRing = PeakInterpolator::kRing;
    interpolator_.reset();
    const double* history = history_.data();
    for (int i = 0; i < kRing; ++i) {
        const double* s = history + 2 * ((written_ + i) & (kRing - 1));
        interpolator_.push(s[0], s[1]);
    }
    interpolatorCurrent_ = true;
}

void Meters::beginBlock(double inputScale, int32_t attShowMask) {
    inputScale_ = inputScale;
    showStage1_ = bit(attShowMask, 0);
    showStage2_ = bit(attShowMask, 1);
    showLeveller_ = bit(attShowMask, 2);
}

void Meters::publish(bool generated) {
    uint32_t taken = 0;
    if (!handover_.beginPublication(taken)) return;
    const bool continuesPeaks = (taken & MeterHandover::kIntervalRead) == 0;
    const bool continuesGain = (taken & (MeterHandover::kIntervalRead | MeterHandover::kGainReductionReset)) == 0;
    Readings next = pending_;
    for (int ch = 0; ch < 2; ++ch) {
        if (continuesPeaks) {
            next.inputPeak[ch] = std::max(next.inputPeak[ch], interval_.inputPeak[ch]);
            next.outputPeak[ch] = std::max(next.outputPeak[ch], interval_.outputPeak[ch]);
        }
        if (continuesGain) next.gainReduction[ch] = std::min(next.gainReduction[ch], interval_.gainReduction[ch]);
        if (generated) {
            next.inputPeak[ch] = next.outputPeak[ch];
            next.inputMeanSquare[ch] = next.outputMeanSquare[ch];
        }
        inputPeak_[ch] = next.inputPeak[ch];
        outputPeak_[ch] = next.outputPeak[ch];
        inputMeanSquare_[ch] = next.inputMeanSquare[ch];
        outputMeanSquare_[ch] = next.outputMeanSquare[ch];
        gainReduction_[ch] = next.gainReduction[ch];
        pending_.inputPeak[ch] = pending_.outputPeak[ch] = 0.0;
        pending_.inputMeanSquare[ch] = next.inputMeanSquare[ch];
        pending_.gainReduction[ch] = 1.0;
    }
    interval_ = next;
    handover_.endPublication(taken);
}

DoublePair Meters::displayedGain(DoublePair gain, DoublePair stage1, double leveller) const {
    const DoublePair one = pairOf(1.0);
    const DoublePair s1 = pairOf(showStage1_), s2 = pairOf(showStage2_), sl = pairOf(showLeveller_);
    return ((gain / stage1) * s2 + one - s2) * (stage1 * s1 + one - s1) * (pairOf(leveller) * sl + one - sl);
}

void Meters::measureRun(const LimiterFrame* frames, int count, bool showGain, bool oversampled) {
    if (oversampled && interpolator_.mode() != 0) {
        if (!interpolatorCurrent_) refill();
        measure<true>(frames, count, showGain);
    } else {
        interpolatorCurrent_ = false;
        measure<false>(frames, count, showGain);
    }
    publish(false);
}

// The run's extremes and the mean squares are kept in registers and published once at the end:
// a store and reload per sample would put memory latency into every sample's chain.
template <bool kBetween>
void Meters::measure(const LimiterFrame* frames, int count, bool showGain) {
    constexpr int kRing = PeakInterpolator::kRing;
    Readings& p = pending_;
    DoublePair inputPeak = pairOf(p.inputPeak[0], p.inputPeak[1]);
    DoublePair outputPeak = pairOf(p.outputPeak[0], p.outputPeak[1]);
    DoublePair gainReduction = pairOf(p.gainReduction[0], p.gainReduction[1]);
    DoublePair inputMeanSquare = pairOf(p.inputMeanSquare[0], p.inputMeanSquare[1]);
    DoublePair outputMeanSquare = pairOf(p.outputMeanSquare[0], p.outputMeanSquare[1]);
    const DoublePair coef = pairOf(coef_);
    const DoublePair inputScale = pairOf(inputScale_);
    double* history = history_.data();
    int written = written_;
    for (int i = 0; i < count; ++i) {
        const LimiterFrame& f = frames[i];
        const DoublePair in = load(f.dry) * inputScale;
        inputPeak = larger(floatMagnitude(in), inputPeak);
        inputMeanSquare = flushDenormal(inputMeanSquare + (in * in - inputMeanSquare) * coef);
        if (showGain) gainReduction = smaller(displayedGain(load(f.gain), load(f.stage1), f.levellerGain), gainReduction);
        DoublePair peak = load(f.out), level = peak;
        if (kBetween) {
            // Between samples the peak looks around the centre sample, 31 samples back, and the
            // mean square follows that centre, so both stay aligned.
            interpolator_.push(f.out.l, f.out.r);
        }
        // Recorded in both modes, so a refill after any switching finds every recent output.
        storePair(history + 2 * written, peak);
        written = (written + 1) & (kRing - 1);
        if (kBetween) {
            peak = load(interpolator_.largestMagnitudes());
            level = pairOf(interpolator_.centre(0), interpolator_.centre(1));
        }
        // The peaks keep single-precision magnitudes, as they are read out; the output mean
        // square takes the rounded magnitude squared in single precision.
        outputPeak = larger(floatMagnitude(peak), outputPeak);
        outputMeanSquare = flushDenormal(outputMeanSquare + (floatSquare(level) - outputMeanSquare) * coef);
    }
    written_ = written;
    p = {{left(inputPeak), right(inputPeak)},
         {left(outputPeak), right(outputPeak)},
         {left(inputMeanSquare), right(inputMeanSquare)},
         {left(outputMeanSquare), right(outputMeanSquare)},
         {left(gainReduction), right(gainReduction)}};
}

void Meters::measureGenerated(int channel, double s) {
    double& peak = pending_.outputPeak[channel];
    peak = std::max(peak, std::fabs(s));
    double& meanSquare = pending_.outputMeanSquare[channel];
    meanSquare = flushDenormal(meanSquare + (s * s - meanSquare) * coef_);
}

// A silent channel reads 0 for the whole interval, whatever it carried before.
void Meters::silenceChannel(int channel) {
    pending_.outputPeak[channel] = 0.0;
    pending_.outputMeanSquare[channel] = 0.0;
    interval_.inputPeak[channel] = 0.0;
    interval_.outputPeak[channel] = 0.0;
}

void Meters::publishGenerated() { publish(true); }

void Meters::read(float values[kValueCount]) {
    // Only the loads go between the look at the hand-over and the mark, so a publication rarely
    // comes in between.
    Readings r;
    handover_.readAndClose([&] {
        for (int ch = 0; ch < 2; ++ch) {
            r.inputPeak[ch] = inputPeak_[ch].load();
            r.outputPeak[ch] = outputPeak_[ch].load();
            r.inputMeanSquare[ch] = inputMeanSquare_[ch].load();
            r.outputMeanSquare[ch] = outputMeanSquare_[ch].load();
            r.gainReduction[ch] = gainReduction_[ch].load();
        }
    });
    for (int ch = 0; ch < 2; ++ch) {
        values[0 + ch] = static_cast<float>(r.inputPeak[ch]);
        values[2 + ch] = static_cast<float>(r.outputPeak[ch]);
        values[4 + ch] = static_cast<float>(std::sqrt(2.0 * r.inputMeanSquare[ch]));
        values[6 + ch] = static_cast<float>(std::sqrt(2.0 * r.outputMeanSquare[ch]));
        values[8 + ch] = static_cast<float>(r.gainReduction[ch]);
    }
}

void Meters::resetGainReduction() {
    for (int ch = 0; ch < 2; ++ch) gainReduction_[ch] = 1.0;
    // The audio thread may be mid-run with an older minimum; its next publication starts over.
    handover_.requestGainReductionReset();
}

}  // namespace orv
