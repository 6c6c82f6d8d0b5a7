/*
 * Reports each click to the listener as a one-shot value, then releases at once; it draws pressed,
 * hovered or normal.
 */
#include "presets/CSaveLoadButton.h"

namespace orv {

CSaveLoadButton::CSaveLoadButton(const CRect& size, CControlListener* listener, int32_t tag, CCoord subImageHeight,
                                 CBitmap* bitmap, const CPoint& offset)
    : HoveredButton(size, listener, tag, subImageHeight, bitmap, offset) {}

// Sub-image 2 is drawn only while the value is nonzero, that is, during the notification.
void CSaveLoadButton::draw(CDrawContext* context) { drawSubImage(context, value_ != 0.0f ? 2 : hovered ? 1 : 0); }

CMouseEventResult CSaveLoadButton::onMouseDown(CPoint& where, const CButtonState& buttons) {
    (void)where;
    if (!(buttons & (kLButton | kRButton)) || !listener_) return kMouseEventNotHandled;
    // Only a right click with nothing else held gives 0.5; a right click with a modifier gives
    // 1.0.
    value_ = buttons == kRButton ? 0.5f : 1.0f;
    valueChanged();
    // Reset right after the listener returns, so the next draw shows the button released.
    value_ = 0.0f;
    invalid();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

}  // namespace orv
