#include "engine/LimiterCore.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "dsp/PairRuns.h"
#include "engine/GainStage.h"

namespace orv {

LimiterCore::LimiterCore()
    : dry_(kMaxLookAhead + kDetectorDelay, kRun), levelled_(kMaxLookAhead + kDetectorDelay, kRun) {
    setSampleRate(sampleRate_);
    setGeometry(geometry_);
    reset(settings_);
}

bool LimiterCore::valid() const {
    return dry_.valid() && detector_.valid() && levelled_.valid() && release_.valid() && brickwall_.valid();
}

void LimiterCore::setSampleRate(double fs) {
    sampleRate_ = fs;
    glides_.setSampleRate(fs);
    leveller_.setSampleRate(fs);
    refreshBanks();
}

void LimiterCore::setGeometry(const LimiterGeometry& geometry) {
    geometry_ = geometry;
    dry_.setLength(geometry.lookAhead + kDetectorDelay);
    detector_.setInterpolationMode(geometry.interpolationMode);
    levelled_.setLength(geometry.lookAhead + kDetectorDelay);
    release_.setWindow(geometry.lookAhead);
    brickwall_.setGeometry(geometry.shapeLength, geometry.envelopeDelay);
}

void LimiterCore::reset(const LimiterSettings& settings) {
    settings_ = settings;
    refreshBanks();
    glides_.reset(settings.driveTarget, settings.outputSource);
    gainsStartAtTargets_ = true;
    dry_.reset();
    leveller_.reset();
    detector_.reset();
    levelled_.reset();
    release_.reset();
    brickwall_.reset();
}

void LimiterCore::beginBlock(const LimiterSettings& settings) {
    settings_ = settings;
    refreshBanks();
    // Settings made between a reset and the first block (a host restoring its state after a
    // suspend) take effect at once: the glide exists for running audio, not for silence.
    if (gainsStartAtTargets_) glides_.reset(settings.driveTarget, settings.outputSource);
    gainsStartAtTargets_ = false;
}

// The banks follow "Release" and the rate. Deriving them here, on the audio thread, from the
// one published release time means a block never sees half of an old and half of a new bank.
void LimiterCore::refreshBanks() {
    if (settings_.releaseMs == banksReleaseMs_ && sampleRate_ == banksRate_) return;
    banks_.compute(settings_.releaseMs, sampleRate_);
    banksReleaseMs_ = settings_.releaseMs;
    banksRate_ = sampleRate_;
}

StereoPair* LimiterCore::nextInput(int count) {
    input_ = dry_.next(count);
    return input_;
}

void LimiterCore::process(LimiterRun& run, int count) {
    run.dry = dry_.delayed();
    run.levellerGain = levellerGains_;
    processRun(input_, run, count);
}

void LimiterCore::process(const StereoPair* in, const LimiterRun& out, StereoPair* dry, double* levellerGain,
                          int count) {
    for (int start = 0; start < count; start += kRun) {
        const int n = count - start < kRun ? count - start : kRun;
        std::memcpy(nextInput(n), in + start, sizeof(StereoPair) * static_cast<std::size_t>(n));
        LimiterRun run{out.out + start, nullptr, nullptr, out.stage1 + start, out.gain + start};
        process(run, n);
        std::memcpy(dry + start, run.dry, sizeof(StereoPair) * static_cast<std::size_t>(n));
        std::memcpy(levellerGain + start, run.levellerGain, sizeof(double) * static_cast<std::size_t>(n));
    }
}

namespace {

// With Power off the followers still move, so they are where they should be when it comes on.
struct UnusedRelease {
    void operator()(int, DoublePair) {}
};

}  // namespace

// Each stage runs over the whole run before the next, keeping its state in registers.
void LimiterCore::processRun(const StereoPair* in, const LimiterRun& f, int count) {
    const LimiterSettings& s = settings_;
    StereoPair magnitude[kRun];
    const double* output;
    // The levelled pairs go straight into the history the detector and the gain computer read.
    StereoPair* const levelled = levelled_.next(count);
    // Off, the leveller passes the driven pairs unchanged (gain 1.0, as x * 1.0 == x) and its
    // envelope is stepped in the gain computer's loop.
    if (s.levellerOn) {
        StereoPair driven[kRun];
        output = driveRun(in, driven, count);
        leveller_.run(driven, levelled, levellerGains_, count, s.levellerTarget);
        levellerGainsOne_ = false;
    } else {
        output = driveRun(in, levelled, count);
        if (!levellerGainsOne_) pairruns::fill(levellerGains_, 1.0, kRun);
        levellerGainsOne_ = true;
    }
    const StereoPair* const driven = levelled;  // with the leveller off
    const double loudest = detector_.run(levelled, magnitude, count, s.oversampleOn);
    const StereoPair* audio = levelled_.delayed();
    const StereoPair* brickwall = brickwall_.run(magnitude, count, loudest);

    if (!s.powerOn) {
        UnusedRelease unused;
        release_.run(magnitude, count, s.linkAmount, banks_, s.secondOrder, unused);
        for (int i = 0; i < count; ++i) {
            f.out[i] = f.dry[i];
            f.stage1[i] = {1.0, 1.0};
            f.gain[i] = {1.0, 1.0};
        }
        if (!s.levellerOn) followLeveller(driven, count);
        return;
    }
    if (s.levellerOn) {
        applyGains<false>(magnitude, brickwall, audio, output, nullptr, f, count);
    } else {
        applyGains<true>(magnitude, brickwall, audio, output, driven, f, count);
    }
}

const double* LimiterCore::driveRun(const StereoPair* in, StereoPair* driven, int count) {
    const LimiterSettings& s = settings_;
    // Settled glides are the common case; their step is a long chain of dependent operations.
    if (glides_.settled(s.driveTarget, s.outputSource)) {
        pairruns::scale(in, driven, pairOf(glides_.drive()), count);
        const double value = glides_.output();
        if (!settledFilled_ || std::bit_cast<std::uint64_t>(value) != std::bit_cast<std::uint64_t>(settledOutput_)) {
            pairruns::fill(outputGains_, value, kRun);
            settledOutput_ = value;
            settledFilled_ = true;
        }
        return outputGains_;
    }
    settledFilled_ = false;
    for (int i = 0; i < count; ++i) {
        glides_.step(s.driveTarget, s.outputSource);
        outputGains_[i] = glides_.output();
        store(driven[i], load(in[i]) * pairOf(glides_.drive()));
    }
    return outputGains_;
}

void LimiterCore::followLeveller(const StereoPair* driven, int count) {
    double envelope = leveller_.envelope();
    for (int i = 0; i < count; ++i) envelope = leveller_.follow(envelope, driven[i]);
    leveller_.setEnvelope(envelope);
}

template <bool kFollowLeveller>
void LimiterCore::applyGains(const StereoPair* magnitude, const StereoPair* brickwall, const StereoPair* audio,
                             const double* output, const StereoPair* driven, const LimiterRun& f, int count) {
    const LimiterSettings& s = settings_;
    static_assert(kRun % 4 == 0, "the gain stage works four samples at a time");
    alignas(64) double maxima[8 * kRun];
    double peaks[2 * kRun];
    GainStage<kFollowLeveller> gains{brickwall, audio, output, f, pairOf(s.transientMix), pairOf(1.0 - s.transientMix),
                                     driven, leveller_, maxima, peaks, brickwall_.quiet()};
    release_.run(magnitude, count, s.linkAmount, banks_, s.secondOrder, gains);
    if (kFollowLeveller) leveller_.setEnvelope(gains.idle.envelope());
}

}  // namespace orv
