/*
 * Ties the engine's parts together. A rate change recomputes the coefficients and the noise-shape
 * set, then reapplies the geometry to the limiter and meters, and every set-up change ends in
 * suspend() to clear the signal state. Audio goes through processBlock to the block driver with
 * the selected shaping filter.
 */
#include "engine/Engine.h"

#include <algorithm>

#include "engine/RateCoefficients.h"

namespace orv {

Engine::Engine() {
    // The rate is applied before suspend(), so the resets work with the new geometry.
    applyRate(geometry_.rateHz);
    suspend();
}

Engine::~Engine() = default;

bool Engine::valid() const { return limiter_.valid() && meters_.valid() && shapes_.valid(); }

void Engine::setSampleRate(float rate) {
    const int32_t rateHz = validatedRate(rate);
    // The coefficients are recomputed only for a new rate, but history is cleared on every call.
    if (rateHz != geometry_.rateHz) applyRate(rateHz);
    suspend();
}

void Engine::applyRate(int32_t rateHz) {
    geometry_.setRate(rateHz);
    const double fs = rateHz;
    limiter_.setSampleRate(fs);
    requantiser_.setFadeCoefficient(autoblackCoefficient(fs));
    meters_.setCoefficient(meterCoefficient(fs));
    shapes_.selectRate(rateHz);
    // The limiter and meters take their geometry from geometry_, which setRate has just updated.
    shapes_.fill();
    applyGeometry();
}

void Engine::applyGeometry() {
    LimiterGeometry limiter;
    limiter.lookAhead = geometry_.lookAhead;
    limiter.shapeLength = geometry_.shapeLength;
    limiter.envelopeDelay = geometry_.envelopeDelay;
    limiter.interpolationMode = geometry_.interpolationMode;
    limiter_.setGeometry(limiter);
    meters_.setInterpolationMode(geometry_.interpolationMode);
}

void Engine::suspend() {
    // The shared noise generator is reset here, since neither the requantiser nor the calibration
    // generator resets it.
    noise_.reset();
    limiter_.reset(LimiterSettings::from(settings_));
    requantiser_.reset();
    meters_.reset();
    calibration_.reset();
}

void Engine::setTransShape(int32_t index) {
    // Indices outside 0..2 and the index already in use are ignored, so nothing is cleared.
    if (index < 0 || index > 2 || index == geometry_.transShape) return;
    settings_.transShape = index;
    geometry_.setTransShape(index);
    applyGeometry();
    suspend();
}

void Engine::setReleaseMs(double ms) { settings_.releaseMs = ms; }
void Engine::setTransientMix(double mix) { settings_.transientMix = mix; }

void Engine::setNoiseShapeType(int32_t type) {
    settings_.noiseShapeType = type;
    shapes_.selectType(type);
    // The error ring restarts whenever the shape type changes.
    requantiser_.restartErrorRing();
}

void Engine::setAttShowMask(int32_t mask) {
    settings_.attShowMask = mask;
    meters_.resetGainReduction();
}

template <typename Sample>
void Engine::processBlock(const Sample* inL, const Sample* inR, Sample* outL, Sample* outR, int32_t frames) {
    // With zero or negative frames, nothing is written.
    if (frames <= 0) return;
    if (!valid()) {
        // Silence is written to the right channel first, matching the order used when the outputs
        // share one buffer.
        std::fill(outR, outR + frames, Sample(0));
        std::fill(outL, outL + frames, Sample(0));
        return;
    }
    const NoiseShapeBank::Selection shaping = shapes_.selection();
    driver_.process(settings_, ShapingFilter{shaping.set, shaping.taps}, inL, inR, outL, outR, frames);
}

void Engine::process(const float* inL, const float* inR, float* outL, float* outR, int32_t frames) {
    processBlock(inL, inR, outL, outR, frames);
}

void Engine::process(const double* inL, const double* inR, double* outL, double* outR, int32_t frames) {
    processBlock(inL, inR, outL, outR, frames);
}

void Engine::getMeterValues(float values[kMeterValueCount]) { meters_.read(values); }

}  // namespace orv
