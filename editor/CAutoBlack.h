#pragma once

#include "editor/COrvOnOffButton.h"
#include "editor/HoverGlow.h"

namespace orv {

// The "Autoblack" switch: frames off, on, and on greyed while "Quantize" is off; glows under the
// mouse. A click toggles its own state; a wheel notch toggles as one gesture.
class CAutoBlack : public COrvOnOffButton {
public:
    CAutoBlack(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background, CBitmap* glow);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) override;
    using COrvOnOffButton::onWheel;
    CMouseEventResult onMouseEntered(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons) override;

    void setQuantize(float v);
    void setState(float v);
    bool isHovered() const { return glow.hovered(); }

private:
    HoverGlow glow;
    int32_t quantize = 0;
    int32_t state = 0;
};

}  // namespace orv
