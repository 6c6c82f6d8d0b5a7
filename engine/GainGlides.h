#pragma once

#include <cstring>

#include "engine/DenormalFlush.h"

namespace orv {

// The working drive and output gains, each gliding toward its target through a 30 Hz
// one-pole so that a parameter change never steps the gain.
class GainGlides {
public:
    void setSampleRate(double fs);
    void reset(double driveTarget, double outputTarget) {
        drive_ = driveTarget;
        output_ = outputTarget;
    }
    void step(double driveTarget, double outputTarget) {
        drive_ = flushDenormal(drive_ + (driveTarget - drive_) * coef_);
        output_ = flushDenormal(output_ + (outputTarget - output_) * coef_);
    }
    // True when a step toward these targets would leave both gains exactly as they are; every
    // further step then does the same, so a run can skip them.
    bool settled(double driveTarget, double outputTarget) const {
        GainGlides next = *this;
        next.step(driveTarget, outputTarget);
        return sameBits(next.drive_, drive_) && sameBits(next.output_, output_);
    }
    double drive() const { return drive_; }
    double output() const { return output_; }

private:
    static bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

    double coef_ = 0.0;
    double drive_ = 1.0;
    double output_ = 1.0;
};

}  // namespace orv
