#pragma once

#include "gui/CRockerSwitch.h"

namespace orv {

// The program rocker: a left press on the left half tells the listener −1, on the right half +1;
// the release only shows the rocker idle again. The half under the mouse lights up. Sub-images:
// idle, left hovered, right hovered, left pressed, right pressed.
class COrvRockerSwitch : public CRockerSwitch {
public:
    COrvRockerSwitch(const CRect& size, CControlListener* listener, int32_t tag, CCoord subImageHeight,
                     CBitmap* bitmap, const CPoint& offset, int32_t style = kHorizontal);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseEntered(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons) override;

    // −1 over the left half, +1 over the right half, 0 outside.
    int32_t getHoverSide() const { return hoverSide; }

private:
    int32_t hoverSide = 0;
};

}  // namespace orv
