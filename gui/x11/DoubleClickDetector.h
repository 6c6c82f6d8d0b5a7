#pragma once

#include <cstdint>

namespace orv {

// X11 reports single presses only: a second press of the same button soon after the first and
// close to it makes a double click. A third press starts over, as on Windows.
class DoubleClickDetector {
public:
    static constexpr uint32_t kMaxIntervalMs = 500;
    static constexpr int32_t kMaxDistance = 4;  // pixels, in each direction

    // Records a press (server time in ms, which wraps); true when it completes a double click.
    bool press(unsigned button, uint32_t timeMs, int32_t x, int32_t y);

private:
    bool armed_ = false;
    unsigned button_ = 0;
    uint32_t timeMs_ = 0;
    int32_t x_ = 0;
    int32_t y_ = 0;
};

}  // namespace orv
