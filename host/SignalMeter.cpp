/*
 * Wraps one libebur128 state per stream. The constructor picks the measuring modes from the sample
 * rate. add() copies each interleaved stereo block, replaces non-finite samples with zero and
 * passes the block on. figures() can read the peaks and the integrated loudness at any point.
 */
#include "host/SignalMeter.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/RenderError.h"

namespace orvrender {

namespace {

// An amplitude of 1.0 gives 0 dB and 0.5 gives about -6.02 dB; zero gives -inf.
double decibels(double amplitude) {
    return amplitude > 0.0 ? 20.0 * std::log10(amplitude) : -std::numeric_limits<double>::infinity();
}

}  // namespace

SignalMeter::SignalMeter(int sampleRate, int sourceChannels)
    : loudnessAvailable_(sampleRate >= kLowestLoudnessRate), sourceChannels_(sourceChannels) {
    // Integrated loudness is measured only at kLowestLoudnessRate and above.
    const int modes = EBUR128_MODE_SAMPLE_PEAK | EBUR128_MODE_TRUE_PEAK | (loudnessAvailable_ ? EBUR128_MODE_I : 0);
    state_ = ebur128_init(kChannels, static_cast<unsigned long>(sampleRate), modes);
    if (!state_) throw RenderError("cannot measure levels at " + std::to_string(sampleRate) + " Hz");
}

SignalMeter::~SignalMeter() { ebur128_destroy(&state_); }

void SignalMeter::add(const double* interleavedStereo, int64_t frames) {
    if (frames <= 0) return;
    // One NaN would make every figure NaN: such samples count, and are measured as silence.
    finite_.assign(interleavedStereo, interleavedStereo + kChannels * frames);
    // Only the first sourceChannels_ channels of each frame are counted, so a mono NaN copied into
    // both channels counts once.
    for (size_t i = 0; i < finite_.size(); ++i) {
        if (std::isfinite(finite_[i])) continue;
        finite_[i] = 0.0;
        if (static_cast<int>(i % kChannels) < sourceChannels_) ++nonFinite_;
    }
    ebur128_add_frames_double(state_, finite_.data(), static_cast<size_t>(frames));
}

LevelFigures SignalMeter::figures() const {
    double samplePeak = 0.0;
    double truePeak = 0.0;
    for (unsigned int channel = 0; channel < kChannels; ++channel) {
        double peak = 0.0;
        ebur128_sample_peak(state_, channel, &peak);
        samplePeak = std::max(samplePeak, peak);
        ebur128_true_peak(state_, channel, &peak);
        truePeak = std::max(truePeak, peak);
    }
    // The interpolation filter's ripple can read a little under a sample; no true peak is lower.
    truePeak = std::max(truePeak, samplePeak);
    double loudness = -std::numeric_limits<double>::infinity();
    if (loudnessAvailable_) ebur128_loudness_global(state_, &loudness);
    // When loudness is unavailable, it stays -inf.
    return {decibels(samplePeak), decibels(truePeak), loudness, loudnessAvailable_, nonFinite_};
}

}  // namespace orvrender
