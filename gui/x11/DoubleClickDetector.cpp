/*
 * Reports a second press of the same button as a double click when it comes within 500 ms and 4
 * pixels of the first, and then disarms until the next press.
 */
#include "gui/x11/DoubleClickDetector.h"

#include <cstdlib>

namespace orv {

bool DoubleClickDetector::press(unsigned button, uint32_t timeMs, int32_t x, int32_t y) {
    // Unsigned subtraction keeps wrapped server times right: 4294967200 then 100 gives 196 ms.
    const bool isDouble = armed_ && button == button_ && timeMs - timeMs_ <= kMaxIntervalMs &&
                          std::abs(x - x_) <= kMaxDistance && std::abs(y - y_) <= kMaxDistance;
    armed_ = !isDouble;
    button_ = button;
    timeMs_ = timeMs;
    x_ = x;
    y_ = y;
    return isDouble;
}

}  // namespace orv
