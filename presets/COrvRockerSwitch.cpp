/*
 * A program rocker. A press sets value_ to the clicked side and notifies. A release puts value_
 * back to 0 without notifying. Hover events track hoverSide, and draw uses it to pick one of five
 * sub-images.
 */
#include "presets/COrvRockerSwitch.h"

namespace orv {

COrvRockerSwitch::COrvRockerSwitch(const CRect& size, CControlListener* listener, int32_t tag, CCoord subImageHeight,
                                   CBitmap* bitmap, const CPoint& offset, int32_t style)
    : CRockerSwitch(size, listener, tag, subImageHeight, bitmap, offset, style) {}

void COrvRockerSwitch::draw(CDrawContext* context) {
    int32_t index = 0;
    // A pressed image wins over hover. It is chosen only when value_ is exactly −1 or 1; any other
    // value falls through to hover or idle.
    if (value_ == -1.0f)
        index = 3;
    else if (value_ == 1.0f)
        index = 4;
    else if (hoverSide != 0)
        index = hoverSide < 0 ? 1 : 2;
    drawSubImage(context, index);
}

CMouseEventResult COrvRockerSwitch::onMouseDown(CPoint& where, const CButtonState& buttons) {
    // Other buttons go unhandled, so no value is sent.
    if (!(buttons & kLButton)) return kMouseEventNotHandled;
    value_ = sideOf(where);
    invalid();
    valueChanged();
    return kMouseEventHandled;
}

CMouseEventResult COrvRockerSwitch::onMouseUp(CPoint& where, const CButtonState& buttons) {
    (void)where, (void)buttons;
    // No valueChanged here, so the listener hears one step per press.
    value_ = 0.0f;
    invalid();
    return kMouseEventHandled;
}

CMouseEventResult COrvRockerSwitch::onMouseEntered(CPoint& where, const CButtonState& buttons) {
    (void)buttons;
    // A side of 0 counts as right.
    hoverSide = sideOf(where) < 0.0f ? -1 : 1;
    invalid();
    return kMouseEventHandled;
}

CMouseEventResult COrvRockerSwitch::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    // While the left button is held, the hover side stays as it was at the press.
    if (buttons & kLButton) return kMouseEventHandled;
    return onMouseEntered(where, buttons);
}

CMouseEventResult COrvRockerSwitch::onMouseExited(CPoint& where, const CButtonState& buttons) {
    (void)where, (void)buttons;
    hoverSide = 0;
    invalid();
    return kMouseEventHandled;
}

}  // namespace orv
