#pragma once

#include "editor/COrvOnOffButton.h"
#include "editor/HoverGlow.h"

namespace orv {

// The "Oversample" switch: two 19-pixel frames (off, on), a glow while hovered; a left click sets
// 0.0 or 1.0.
class COversamplingButton : public COrvOnOffButton {
public:
    COversamplingButton(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background, CBitmap* glow);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseEntered(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons) override;
    bool isHovered() const { return glow.hovered(); }

private:
    HoverGlow glow;
};

}  // namespace orv
