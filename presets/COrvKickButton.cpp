/*
 * A button that notifies only on press. onMouseDown sets value_ and calls valueChanged. release,
 * reached from onMouseUp or a caller, only resets value_ and pressed and redraws.
 */
#include "presets/COrvKickButton.h"

namespace orv {

COrvKickButton::COrvKickButton(const CRect& size, CControlListener* listener, int32_t tag, CCoord subImageHeight,
                               CBitmap* bitmap, const CPoint& offset, bool doubleClickOnly_)
    : HoveredButton(size, listener, tag, subImageHeight, bitmap, offset), doubleClickOnly(doubleClickOnly_) {}

void COrvKickButton::draw(CDrawContext* context) { drawSubImage(context, pressed ? 2 : hovered ? 1 : 0); }

CMouseEventResult COrvKickButton::onMouseDown(CPoint& where, const CButtonState& buttons) {
    (void)where;
    // Ignored clicks ask for no moved or up events, so they never reach release.
    if (!(buttons & kLButton)) return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    if (doubleClickOnly && !(buttons & kDoubleClick)) return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    pressed = true;
    // 0.5 is possible only on a double-click-only button.
    value_ = doubleClickOnly && (buttons & kControl) ? 0.5f : 1.0f;
    valueChanged();
    invalid();
    // The up event is requested so that onMouseUp can release the press.
    return kMouseEventHandled;
}

CMouseEventResult COrvKickButton::onMouseUp(CPoint& where, const CButtonState& buttons) {
    (void)where, (void)buttons;
    release();
    return kMouseEventHandled;
}

void COrvKickButton::release() {
    value_ = 0.0f;
    pressed = false;
    invalid();
}

CMouseEventResult COrvKickButton::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    (void)where, (void)buttons;
    return kMouseEventHandled;
}

}  // namespace orv
