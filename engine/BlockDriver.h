#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/CalibrationGenerator.h"
#include "engine/EngineSettings.h"
#include "engine/HostSampleKernels.h"
#include "engine/InputGuard.h"
#include "engine/LimiterCore.h"
#include "engine/Meters.h"
#include "engine/Requantiser.h"

namespace orv {

// Runs one host block through the engine's stages in their fixed order: either the
// calibration generator, or per sample the limiter, the meters, the requantiser and the
// final clip. The settings are read once at the start of the block.
class BlockDriver {
public:
    BlockDriver(LimiterCore& limiter, Requantiser& requantiser, Meters& meters, CalibrationGenerator& calibration)
        : limiter_(limiter), requantiser_(requantiser), meters_(meters), calibration_(calibration) {}

    // outL and outR may be the same buffer (only output 0 connected): the right sample is
    // written first, so the buffer carries the left result. Inputs may alias outputs.
    template <typename Sample>
    void process(const EngineSettings& settings, ShapingFilter shaping, const Sample* inL, const Sample* inR,
                 Sample* outL, Sample* outR, int32_t frames) {
        const int32_t calibrate = settings.calibrateMode.load();
        if (calibrate != 0) {
            calibration_.process(outL, outR == outL ? nullptr : outR, frames, calibrate, settings.scaleIndex.load(),
                                 meters_);
            return;
        }
        const BlockValues block = beginBlock(settings, shaping);
        LimiterRunArrays<kChunk> arrays;
        LimiterRun run = arrays.run();
        for (int32_t start = 0; start < frames; start += kChunk) {
            const int32_t count = frames - start < kChunk ? frames - start : kChunk;
            readInput(inL + start, inR + start, limiter_.nextInput(count), count);
            limiter_.process(run, count);
            meters_.measureRun(run, count, !block.bypassed, block.meterOversampled, frames - start - count);
            if (block.quantize) requantiser_.run(run.out, count, block.shaping, block.autoblack);
            writeOutput(run.out, outL + start, outR + start, count);
        }
        meters_.publishMeasured();
    }

private:
    static constexpr int32_t kChunk = LimiterCore::kRun;

    // Guarded input pairs, two samples at a time: each channel's two samples share one guard.
    template <typename Sample>
    static void readInput(const Sample* inL, const Sample* inR, StereoPair* in, int32_t count) {
        int32_t i = 0;
        if constexpr (std::is_same_v<Sample, float>) i = hostsamples::readWide(inL, inR, in, count);
        for (; i + 2 <= count; i += 2) {
            const DoublePair l = guardedInput(pairOf(static_cast<double>(inL[i]), static_cast<double>(inL[i + 1])));
            const DoublePair r = guardedInput(pairOf(static_cast<double>(inR[i]), static_cast<double>(inR[i + 1])));
            store(in[i], lefts(l, r));
            store(in[i + 1], rights(l, r));
        }
        if (i < count) store(in[i], guardedInput(pairOf(static_cast<double>(inL[i]), static_cast<double>(inR[i]))));
    }

    // The final clip, two samples at a time; the right channel first (see process()).
    template <typename Sample>
    static void writeOutput(const StereoPair* out, Sample* outL, Sample* outR, int32_t count) {
        int32_t i = 0;
        if constexpr (std::is_same_v<Sample, float>) i = hostsamples::writeWide(out, outL, outR, count);
        for (; i + 2 <= count; i += 2) {
            const DoublePair a = load(out[i]), b = load(out[i + 1]);
            const DoublePair l = clippedOutput(lefts(a, b)), r = clippedOutput(rights(a, b));
            outR[i] = static_cast<Sample>(left(r));
            outR[i + 1] = static_cast<Sample>(right(r));
            outL[i] = static_cast<Sample>(left(l));
            outL[i + 1] = static_cast<Sample>(right(l));
        }
        if (i < count) {
            const DoublePair last = clippedOutput(load(out[i]));
            outR[i] = static_cast<Sample>(right(last));
            outL[i] = static_cast<Sample>(left(last));
        }
    }

    struct BlockValues {
        ShapingFilter shaping;
        bool quantize;
        bool autoblack;
        bool meterOversampled;
        bool bypassed;
    };

    BlockValues beginBlock(const EngineSettings& settings, ShapingFilter shaping);

    LimiterCore& limiter_;
    Requantiser& requantiser_;
    Meters& meters_;
    CalibrationGenerator& calibration_;
};

}  // namespace orv
