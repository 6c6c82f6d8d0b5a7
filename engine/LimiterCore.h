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
    // Runs count samples into out's arrays; inputs must be finite.
    void process(const StereoPair* in, const LimiterRun& out, int count);

    // The working drive gain, before the next sample's glide step.
    double driveGain() const { return glides_.drive(); }
    const LimiterGeometry& geometry() const { return geometry_; }
    const FollowerBanks& banks() const { return banks_; }

private:
    static constexpr int kRun = ReleasePath::kMaxRun;
    static_assert(kRun <= BrickwallPath::kMaxRun && kRun <= Detector::kMaxRun, "every stage takes a whole run");
    // The levelled history holds at least the shortest latency behind each run.
    static_assert(kMinLookAhead + kDetectorDelay >= Detector::kHistory, "the detector's history lies in the levelled one");

    // The stages feed forward only, so each one runs over the whole run before the next.
    void processRun(const StereoPair* in, const LimiterRun& out, int count);
    void refreshBanks();
    // The glides' steps: each sample driven, and the output gain it meets.
    void driveRun(const StereoPair* in, StereoPair* driven, double* output, int count);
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
};

}  // namespace orv
