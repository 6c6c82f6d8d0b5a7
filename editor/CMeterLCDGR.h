#pragma once

#include "editor/CReadout.h"
#include "editor/CTextPrinter.h"

namespace orv {

// The gain-reduction readout: the largest reduction per channel since the last reset, in dB.
class CMeterLCDGR : public CReadout, public CTextPrinter {
public:
    CMeterLCDGR(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* windowBackground, CBitmap* font);

    void update(float gainL, float gainR);
    void reset() override;

    void draw(CDrawContext* context) override;

private:
    float heldGrDbL = 0.0f;
    float heldGrDbR = 0.0f;
};

}  // namespace orv
