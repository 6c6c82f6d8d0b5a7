#pragma once

#include "presets/HoveredButton.h"

namespace orv {

// A strip button that tells its listener once, on the way down: 1.0 for a left click, or, when it
// is double-click-only, for a left double click (0.5 with Ctrl held, which asks to clear). Single
// clicks of a double-click-only button and other buttons do nothing. Sub-images: normal, hovered,
// pressed.
class COrvKickButton : public HoveredButton {
public:
    COrvKickButton(const CRect& size, CControlListener* listener, int32_t tag, CCoord subImageHeight,
                   CBitmap* bitmap, const CPoint& offset, bool doubleClickOnly);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    // Dragging off the button neither releases it nor notifies again.
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;

    bool isDoubleClickOnly() const { return doubleClickOnly; }
    bool isPressed() const { return pressed; }
    // Drops a press whose release never came (a modal dialog took it).
    void release();

private:
    bool doubleClickOnly;
    bool pressed = false;
};

}  // namespace orv
