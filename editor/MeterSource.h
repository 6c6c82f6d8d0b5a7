#pragma once

namespace orv {

// The effect's meter read-out as the editor's idle pulls it: input peak L/R, output peak L/R,
// input RMS L/R, output RMS L/R, gain L/R. Reading also starts new measurement intervals.
class MeterSource {
public:
    static constexpr int kValueCount = 10;
    virtual ~MeterSource() = default;
    virtual void getMeterValues(float values[kValueCount]) = 0;
};

}  // namespace orv
