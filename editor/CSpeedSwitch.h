#pragma once

#include "gui/CControl.h"

namespace orv {

// The three-way "TransShape" switch ("hard", "med", "soft"): three fixed squares in the window
// pick a shape; a click elsewhere in the view is swallowed. A wheel notch moves one shape.
class CSpeedSwitch : public CControl {
public:
    CSpeedSwitch(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) override;
    using CControl::onWheel;
};

}  // namespace orv
