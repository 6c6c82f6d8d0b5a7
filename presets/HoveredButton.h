#pragma once

#include "gui/CKickButton.h"

namespace orv {

// A strip button that knows whether the mouse is over it, for its hovered sub-image.
class HoveredButton : public CKickButton {
public:
    using CKickButton::CKickButton;

    CMouseEventResult onMouseEntered(CPoint& where, const CButtonState& buttons) override {
        (void)where, (void)buttons;
        setHovered(true);
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons) override {
        (void)where, (void)buttons;
        setHovered(false);
        return kMouseEventHandled;
    }
    bool isHovered() const { return hovered; }

protected:
    void setHovered(bool state) {
        hovered = state;
        invalid();
    }

    bool hovered = false;
};

}  // namespace orv
