#pragma once

#include <cstdint>

#include "editor/CStepSelector.h"

namespace orv {

// The "Calibrate" selector: off, left, l+r uncorrelated, right (frames off, L, R, L+R). While a
// calibration runs it alternates with its bright frame every 256 ms of the ticks given to tick().
class CCalibButton : public CStepSelector {
public:
    CCalibButton(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background);

    void tick(uint32_t now);

protected:
    int32_t currentIndex() const override;
    void takeIndex(int32_t) override {}
    int32_t stateFrame() const override;

private:
    uint32_t blinkTicks = 0;
};

}  // namespace orv
