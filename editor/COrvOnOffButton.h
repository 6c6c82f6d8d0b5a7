#pragma once

#include "gui/CControl.h"

namespace orv {

// Base of the on/off buttons: a wheel notch toggles the value between 0 and 1 as one gesture.
class COrvOnOffButton : public CControl {
public:
    COrvOnOffButton(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background);

    bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) override;
    using CControl::onWheel;

protected:
    // Draws the strip's part from source row `row` into the view.
    void drawRow(CDrawContext* context, CCoord row);
};

}  // namespace orv
