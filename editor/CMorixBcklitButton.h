/*
 * Declares an on/off button that also owns a HoverGlow, drawn over its state frame and switched by
 * mouse enter and exit.
 */
#pragma once

#include "editor/CMorixButton.h"
#include "editor/HoverGlow.h"

namespace orv {

// A CMorixButton that glows while the mouse is over it.
class CMorixBcklitButton : public CMorixButton {
public:
    CMorixBcklitButton(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background, CBitmap* glow,
                       bool storesPrefs);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseEntered(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons) override;
    bool isHovered() const { return glow.hovered(); }

private:
    // Built from the glow bitmap given to the constructor.
    HoverGlow glow;
};

}  // namespace orv
