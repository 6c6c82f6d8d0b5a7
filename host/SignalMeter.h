// Sample peak, true peak and integrated loudness (ITU-R BS.1770, through libebur128) of a
// stereo stream fed block by block. Non-finite samples are counted and measured as silence.
#pragma once

#include <cstdint>
#include <vector>

#include <ebur128.h>

namespace orvrender {

// Below this rate the K-weighting's high shelf lies above Nyquist: no loudness is measured.
inline constexpr int kLowestLoudnessRate = 8000;

struct LevelFigures {
    double samplePeakDb = 0.0;  // dBFS; -inf for silence
    double truePeakDb = 0.0;    // dBTP; -inf for silence
    double loudnessLufs = 0.0;  // LUFS; -inf when nothing rises above the gate
    bool loudnessAvailable = true;
    int64_t nonFiniteSamples = 0;  // NaN or infinite, left out of every figure
};

class SignalMeter {
public:
    // A mono source arrives as two equal channels; its non-finite samples are counted once.
    explicit SignalMeter(int sampleRate, int sourceChannels = kChannels);
    ~SignalMeter();
    SignalMeter(const SignalMeter&) = delete;
    SignalMeter& operator=(const SignalMeter&) = delete;

    static constexpr int kChannels = 2;

    void add(const double* interleavedStereo, int64_t frames);
    LevelFigures figures() const;

private:
    ebur128_state* state_ = nullptr;
    bool loudnessAvailable_;
    int sourceChannels_;
    int64_t nonFinite_ = 0;
    std::vector<double> finite_;
};

}  // namespace orvrender
