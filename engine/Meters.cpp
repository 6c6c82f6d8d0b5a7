/*
 * Gathers the limiter's meter readings on the audio thread and passes them to a reader through
 * MeterHandover. measureRun chooses plain or between-sample peaks, and measure splits a run into
 * chunks. In each chunk the meterkernels give the peaks, the squares and the smallest gain, while
 * MeterMeanSquares carries the mean squares. publish folds the pending interval into the atomic
 * readings, which read turns into floats. Generated output and silenced channels write pending_
 * directly and mark the grouped mean squares stale, so the next measure restarts them from
 * pending_.
 */
#include "engine/Meters.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "dsp/DoublePair.h"
#include "engine/DenormalFlush.h"

namespace orv {

namespace {
// For example, bit(0b101, 2) is true: the mask is shifted right and its lowest bit is tested.
bool bit(int32_t mask, int index) { return ((mask >> index) & 1) != 0; }
}  // namespace

// The history holds kRing stereo samples as interleaved doubles.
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
    // pending_ starts as interval_: peaks and mean squares at zero, gain at 1.0.
    pending_ = interval_;
    meanSquares_.restart(pairOf(0.0), pairOf(0.0));
    meanSquaresCurrent_ = true;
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
        // written_ is the next slot to be overwritten, which is the oldest sample, so the ring is
        // replayed oldest first. The mask acts as a modulus only when kRing is a power of two.
        const double* s = history + 2 * ((written_ + i) & (kRing - 1));
        interpolator_.push(s[0], s[1]);
    }
    interpolatorCurrent_ = true;
}

void Meters::beginBlock(double inputScale, int32_t attShowMask) {
    inputScale_ = inputScale;
    shown_.stage1 = bit(attShowMask, 0);
    shown_.stage2 = bit(attShowMask, 1);
    shown_.leveller = bit(attShowMask, 2);
}

void Meters::publish(bool generated) {
    uint32_t taken = 0;
    // When beginPublication declines, nothing is published. taken reports what the reader did
    // since the last publication.
    if (!handover_.beginPublication(taken)) return;
    // A read starts a new interval for everything. A gain-reduction reset restarts only the gain
    // minimum.
    const bool continuesPeaks = (taken & MeterHandover::kIntervalRead) == 0;
    const bool continuesGain = (taken & (MeterHandover::kIntervalRead | MeterHandover::kGainReductionReset)) == 0;
    Readings next = pending_;
    for (int ch = 0; ch < 2; ++ch) {
        if (continuesPeaks) {
            next.inputPeak[ch] = std::max(next.inputPeak[ch], interval_.inputPeak[ch]);
            next.outputPeak[ch] = std::max(next.outputPeak[ch], interval_.outputPeak[ch]);
        }
        if (continuesGain) next.gainReduction[ch] = std::min(next.gainReduction[ch], interval_.gainReduction[ch]);
        // With generated output, the input readings copy the output ones.
        if (generated) {
            next.inputPeak[ch] = next.outputPeak[ch];
            next.inputMeanSquare[ch] = next.outputMeanSquare[ch];
        }
        inputPeak_[ch] = next.inputPeak[ch];
        outputPeak_[ch] = next.outputPeak[ch];
        inputMeanSquare_[ch] = next.inputMeanSquare[ch];
        outputMeanSquare_[ch] = next.outputMeanSquare[ch];
        gainReduction_[ch] = next.gainReduction[ch];
        // Peaks and gain start over for the next interval, while the mean squares carry on from
        // their latest values.
        pending_.inputPeak[ch] = pending_.outputPeak[ch] = 0.0;
        pending_.inputMeanSquare[ch] = next.inputMeanSquare[ch];
        pending_.gainReduction[ch] = 1.0;
    }
    // interval_ keeps what was published, so the next publication can extend those maxima if
    // nothing was read in between.
    interval_ = next;
    handover_.endPublication(taken);
}

void Meters::measureRun(const LimiterRun& run, int count, bool showGain, bool oversampled, int framesAfter) {
    // Between-sample peaks need oversampling and a nonzero interpolator mode. Otherwise the
    // interpolator falls out of date and is refilled from the history the next time it is used.
    if (oversampled && interpolator_.mode() != 0) {
        if (!interpolatorCurrent_) refill();
        measure<true>(run, count, showGain, framesAfter);
    } else {
        interpolatorCurrent_ = false;
        measure<false>(run, count, showGain, framesAfter);
    }
}

template <bool kBetween>
void Meters::measure(const LimiterRun& run, int count, bool showGain, int framesAfter) {
    // Generated or silenced samples changed pending_ directly, so the grouped state starts again
    // from it.
    if (!meanSquaresCurrent_) {
        const Readings& p = pending_;
        meanSquares_.restart(pairOf(p.inputMeanSquare[0], p.inputMeanSquare[1]),
                             pairOf(p.outputMeanSquare[0], p.outputMeanSquare[1]));
        meanSquaresCurrent_ = true;
    }
    for (int start = 0; start < count; start += kChunk) {
        const int chunk = count - start < kChunk ? count - start : kChunk;
        // Each chunk's framesAfter adds the frames of the later chunks in this run, so the last
        // chunk gets framesAfter itself.
        measureChunk<kBetween>(run.from(start), chunk, showGain, framesAfter + count - start - chunk);
    }
    // These values include the unfinished tail without changing the grouped state.
    const DoublePair input = meanSquares_.input(), output = meanSquares_.output();
    pending_.inputMeanSquare[0] = left(input);
    pending_.inputMeanSquare[1] = right(input);
    pending_.outputMeanSquare[0] = left(output);
    pending_.outputMeanSquare[1] = right(output);
}

// The extremes are kept in registers and stored once at the end; the squares go to the mean
// squares, which run over the whole chunk at once.
template <bool kBetween>
void Meters::measureChunk(const LimiterRun& run, int count, bool showGain, int framesAfter) {
    // Between samples the peak looks around the centre sample, 31 samples back, and the mean
    // square follows that centre, so both stay aligned.
    StereoPair between[kChunk], centres[kChunk];
    if (kBetween) interpolator_.run(run.out, count, between, centres);
    // Only outputs within a ring's length of the block's end can survive into the history, so
    // earlier chunks skip recording.
    if (framesAfter < PeakInterpolator::kRing) record(run.out, count);
    using namespace meterkernels;
    const Samples samples{run.dry, run.gain, run.stage1, run.levellerGain, kBetween ? between : run.out,
                          kBetween ? centres : run.out};
    const Settings settings{inputScale_, shown_, showGain};
    Readings& p = pending_;
    Extremes x{pairOf(p.inputPeak[0], p.inputPeak[1]), pairOf(p.outputPeak[0], p.outputPeak[1]),
               pairOf(p.gainReduction[0], p.gainReduction[1])};
    StereoPair inputSquare[kChunk], outputSquare[kChunk];
    // The wide kernel covers a multiple of four samples from the start. measurePlain finishes from
    // done, with the same extremes carried in x.
    const int done = measureWide(samples, count, settings, x, inputSquare, outputSquare);
    measurePlain(samples, done, count, settings, x, inputSquare, outputSquare);
    meanSquares_.run(inputSquare, outputSquare, count);
    p.inputPeak[0] = left(x.inputPeak);
    p.inputPeak[1] = right(x.inputPeak);
    p.outputPeak[0] = left(x.outputPeak);
    p.outputPeak[1] = right(x.outputPeak);
    p.gainReduction[0] = left(x.gainReduction);
    p.gainReduction[1] = right(x.gainReduction);
}

// The outputs within a ring's length of a block's end go to the history in both modes, so a
// refill after any switching finds the latest ones; earlier ones would be overwritten within
// the same block.
void Meters::record(const StereoPair* out, int count) {
    constexpr int kRing = PeakInterpolator::kRing;
    StereoPair* history = reinterpret_cast<StereoPair*>(history_.data());
    for (int i = 0; i < count;) {
        // Each copy stops at the ring's end, and written_ then wraps to 0.
        const int stretch = std::min(count - i, kRing - written_);
        std::memcpy(history + written_, out + i, sizeof(StereoPair) * stretch);
        written_ = (written_ + stretch) & (kRing - 1);
        i += stretch;
    }
}

void Meters::measureGenerated(int channel, double s) {
    meanSquaresCurrent_ = false;
    double& peak = pending_.outputPeak[channel];
    peak = std::max(peak, std::fabs(s));
    double& meanSquare = pending_.outputMeanSquare[channel];
    // This is the per-sample form of the recurrence, m += (x - m) · c, applied to pending_ itself.
    meanSquare = flushDenormal(meanSquare + (s * s - meanSquare) * coef_);
}

// A silent channel reads 0 for the whole interval, whatever it carried before.
void Meters::silenceChannel(int channel) {
    // The grouped mean squares are marked stale so that measure restarts them from the zeros set
    // here.
    meanSquaresCurrent_ = false;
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
    // readAndClose runs the loads and marks the readings as read, which makes the next publication
    // start a new interval.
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
        // sqrt(2 · m) makes a full-scale sine, whose mean square is 0.5, read as 1.
        values[4 + ch] = static_cast<float>(std::sqrt(2.0 * r.inputMeanSquare[ch]));
        values[6 + ch] = static_cast<float>(std::sqrt(2.0 * r.outputMeanSquare[ch]));
        values[8 + ch] = static_cast<float>(r.gainReduction[ch]);
    }
}

void Meters::resetGainReduction() {
    // The shown minimum returns to 1.0 at once, before the audio thread learns of the reset.
    for (int ch = 0; ch < 2; ++ch) gainReduction_[ch] = 1.0;
    // The audio thread may be mid-run with an older minimum; its next publication starts over.
    handover_.requestGainReductionReset();
}

}  // namespace orv
