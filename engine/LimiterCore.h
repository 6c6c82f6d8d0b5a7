#pragma once

#include "dsp/StereoPair.h"
#include "engine/BrickwallPath.h"
#include "engine/Detector.h"
#include "engine/FollowerBanks.h"
#include "engine/GainGlides.h"
#include "engine/Leveller.h"
#include "engine/LimiterRun.h"
#include "engine/LimiterSettings.h"
#include "engine/ReleasePath.h"
#include "dsp/InPlaceDelay.h"

namespace orv {

// Look-ahead geometry of the limiter at one sample rate and window shape.
struct LimiterGeometry {
    int lookAhead = 128;          // 128, 256 or 512 (kMinLookAhead .. kMaxLookAhead)
    int shapeLength = 64;         // 8 .. 128
    int envelopeDelay = 2;        // lookAhead - 2 * shapeLength + 2
    int interpolationMode = 2;    // 0 none, 1 two times, 2 four times
};

// The stereo look-ahead brickwall limiter: gain glides, dry delay, drive, leveller,
// detector, look-ahead delay, release path, brickwall path and gain computer.
class LimiterCore {
public:
    static constexpr int kMinLookAhead = 128;
    static constexpr int kMaxLookAhead = 512;
    static constexpr int kDetectorDelay = Detector::kDelay;

    LimiterCore();

    bool valid() const;
    // Rate-dependent coefficients. The caller resets afterwards.
    void setSampleRate(double fs);
    // The caller resets afterwards.
    void setGeometry(const LimiterGeometry& geometry);
    // Clears all signal history; the working gains start at their targets as the next block
    // finds them.
    void reset(const LimiterSettings& settings);
    // Takes the settings for the next samples.
    void beginBlock(const LimiterSettings& settings);
    // Where the next count (1 .. kRun) input pairs go: straight into the dry delay, so the raw
    // input is never copied. Inputs must be finite.
    StereoPair* nextInput(int count);
    // Runs the count pairs written to nextInput() into run's arrays and points run.dry at them
    // delayed by the latency, in the dry delay, and run.levellerGain at the leveller's gains
    // (both valid until the next nextInput()).
    void process(LimiterRun& run, int count);
    // Runs count samples (any number) from in into out's arrays, the delayed input into dry and
    // the leveller's gains into levellerGain; out.dry and out.levellerGain are not used.
    void process(const StereoPair* in, const LimiterRun& out, StereoPair* dry, double* levellerGain, int count);

    // The working drive gain, before the next sample's glide step.
    double driveGain() const { return glides_.drive(); }
    const LimiterGeometry& geometry() const { return geometry_; }
    const FollowerBanks& banks() const { return banks_; }

    static constexpr int kRun = ReleasePath::kMaxRun;

private:
    static_assert(kRun <= BrickwallPath::kMaxRun && kRun <= Detector::kMaxRun, "every stage takes a whole run");
    // The levelled history holds at least the shortest latency behind each run.
    static_assert(kMinLookAhead + kDetectorDelay >= Detector::kHistory, "the detector's history lies in the levelled one");

    // The stages feed forward only, so each one runs over the whole run before the next.
    void processRun(const StereoPair* in, const LimiterRun& out, int count);
    StereoPair* input_ = nullptr;  // the pairs of the last nextInput()
    void refreshBanks();
    // The glides' steps: each sample driven, and the output gain it meets.
    // Returns where the output gains of the run are.
    const double* driveRun(const StereoPair* in, StereoPair* driven, int count);
    // The release path, with the gain computer and the output gain after it in the same loop;
    // with kFollowLeveller also the idle leveller's envelope over the driven pairs.
    template <bool kFollowLeveller>
    void applyGains(const StereoPair* magnitude, const StereoPair* brickwall, const StereoPair* audio,
                    const double* output, const StereoPair* driven, const LimiterRun& f, int count);
    void followLeveller(const StereoPair* driven, int count);

    LimiterGeometry geometry_;
    LimiterSettings settings_;
    double sampleRate_ = 44100.0;
    FollowerBanks banks_;
    double banksReleaseMs_ = 0.0;
    double banksRate_ = 0.0;
    bool gainsStartAtTargets_ = true;

    GainGlides glides_;
    InPlaceDelay dry_;
    Leveller leveller_;
    Detector detector_;
    // The levelled pairs: the detector reads them kDetectorDelay back, the gain computer the
    // whole latency back.
    InPlaceDelay levelled_;
    ReleasePath release_;
    BrickwallPath brickwall_;

    // Per-sample gains of the run. Both mostly stay put (settled glides, the leveller off), and
    // are then not written again: settledOutput_ holds the bits they were filled with.
    double outputGains_[kRun];
    double settledOutput_ = 0.0;
    bool settledFilled_ = false;
    double levellerGains_[kRun];
    bool levellerGainsOne_ = false;  // all 1.0
};

}  // namespace orv
