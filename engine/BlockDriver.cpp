#include "engine/BlockDriver.h"

namespace orv {

BlockDriver::BlockValues BlockDriver::beginBlock(const EngineSettings& settings, ShapingFilter shaping) {
    const LimiterSettings limiter = LimiterSettings::from(settings);
    limiter_.beginBlock(limiter);
    // Before the drive the input meters show the input as the drive will see it.
    meters_.beginBlock(settings.postMeterOn.load() ? 1.0 : limiter_.driveGain(), settings.attShowMask.load());
    requantiser_.setWordLength(settings.bitsIndex.load());
    return {shaping, settings.quantizeOn.load() != 0, settings.autoblackOn.load() != 0,
            settings.meterOvsOn.load() != 0, !limiter.powerOn};
}

}  // namespace orv
