#pragma once

#include <atomic>
#include <cstdint>

#include "dsp/AlignedBuffer.h"
#include "dsp/DoublePair.h"
#include "dsp/PeakInterpolator.h"
#include "dsp/StereoPair.h"
#include "engine/LimiterRun.h"
#include "engine/MeterHandover.h"
#include "engine/MeterKernels.h"
#include "engine/MeterMeanSquares.h"
#include "engine/Relaxed.h"

namespace orv {

// The level and gain-reduction measurements behind the editor's meters.
// The audio thread measures every sample and publishes after each block; the editor
// reads the ten values with read() on its own thread without the engine lock. Every published
// value is an atomic double. A read-out closes the interval it read (MeterHandover): the next
// publication after it starts new peaks and gain reductions from the run it publishes, so every
// sample's peak is in exactly one read-out.
class Meters {
public:
    static constexpr int kValueCount = 10;

    Meters();
    Meters(const Meters&) = delete;
    Meters& operator=(const Meters&) = delete;

    bool valid() const { return interpolator_.valid() && history_.valid(); }

    // --- set-up (engine lock held) ---
    // Peaks and mean squares 0, gain reductions 1.0, requests dropped, interpolator cleared.
    void reset();
    // 1 - 0.01^(1000 / (600 fs)): a mean square falls to 1 % in 600 ms.
    void setCoefficient(double meterCoef) {
        coef_ = meterCoef;
        meanSquares_.setCoefficient(meterCoef);
    }
    // 0 none, 1 two times, 2 four times.
    void setInterpolationMode(int mode) { interpolator_.setMode(mode); }

    // --- per block ---
    // inputScale: 1.0 after the drive, else the drive gain at the start of the block.
    // attShowMask: bit 0 shows the release path, bit 1 the brickwall path, bit 2 the leveller.
    void beginBlock(double inputScale, int32_t attShowMask);

    // --- per run of limited samples ---
    // Measures each frame: the input (the dry signal lined up with the output), the gain
    // reduction unless showGain is false (in bypass the displayed gain is 1.0, which never lowers
    // the reading) and the output before requantisation (oversampled: "MeterOvs" is on).
    // framesAfter: how many frames of the block follow the run. Only the last outputs before a
    // block's end can refill the interpolator (switches come between blocks), so only those are
    // kept for it.
    void measureRun(const LimiterRun& run, int count, bool showGain, bool oversampled, int framesAfter = 0);
    // Publishes the runs measured since the last publication, once per block: a publication
    // costs two atomic operations, as much as the measuring of several samples.
    void publishMeasured() { publish(false); }

    // --- generated samples, for the calibration generator ---
    // s is the generated sample of a channel; the input meters show the same as the output.
    void measureGenerated(int channel, double s);
    void silenceChannel(int channel);
    // Publishes what was generated since the last publication; the gain reductions stay as they were.
    void publishGenerated();

    // --- any thread ---
    // Input peak L R, output peak L R, input RMS L R, output RMS L R, gain reduction L R; what
    // was read is not shown again. One reader at a time (the editor's thread).
    void read(float values[kValueCount]);
    // "AttShow" changed: the gain reductions start over at 1.0.
    void resetGainReduction();


private:
    // The values of both channels: the extremes of an interval (or of the runs not yet published)
    // and the running mean squares.
    struct Readings {
        double inputPeak[2], outputPeak[2], inputMeanSquare[2], outputMeanSquare[2], gainReduction[2];
    };
    // Publishes the runs measured since the last publication, added to the open interval or,
    // after a read-out, as a new one. Skipped while the reader reads: the runs wait for the next.
    // generated: the input meters show what the output meters show.
    void publish(bool generated);
    static constexpr int kChunk = PeakInterpolator::kMaxRun;
    template <bool kBetween>
    void measure(const LimiterRun& run, int count, bool showGain, int framesAfter);
    template <bool kBetween>
    void measureChunk(const LimiterRun& run, int count, bool showGain, int framesAfter);
    void record(const StereoPair* out, int count);
    // Brings the interpolator up to the last outputs recorded while it was not fed.
    void refill();

    PeakInterpolator interpolator_;
    // The last outputs of every block also go to this ring; without "MeterOvs" only to it (one
    // store instead of the interpolator's eight), and it refills the interpolator when "MeterOvs"
    // comes on, which it can only at a block's start.
    AlignedBuffer history_;  // pairs, the newest at written_ - 1
    int written_ = 0;
    bool interpolatorCurrent_ = true;
    double coef_ = 0.0;
    double inputScale_ = 1.0;
    meterkernels::ShownGain shown_;
    MeterMeanSquares meanSquares_;
    // False after generated samples moved the mean squares one at a time.
    bool meanSquaresCurrent_ = true;

    Relaxed<double> inputPeak_[2];
    Relaxed<double> outputPeak_[2];
    Relaxed<double> inputMeanSquare_[2];
    Relaxed<double> outputMeanSquare_[2];
    Relaxed<double> gainReduction_[2]{1.0, 1.0};
    MeterHandover handover_;

    // The audio thread's own: what it published last, and what it measured since.
    Readings interval_{};
    Readings pending_{};
};

}  // namespace orv
