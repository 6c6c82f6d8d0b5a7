/*
 * Sets the value to -1 or +1 while the left button holds one half of the control and back to 0 on
 * release, reporting each change through valueChanged between beginEdit and endEdit. The value
 * picks a frame from a vertical strip of equal-height images: 0 draws frame 0, -1 frame 1, +1
 * frame 2.
 */
#include "gui/CRockerSwitch.h"

#include "gui/CBitmap.h"

namespace orv {

CRockerSwitch::CRockerSwitch(const CRect& size, CControlListener* listener, int32_t tag, CCoord heightOfOneImage,
                             CBitmap* background, const CPoint& offset, int32_t style)
    : CControl(size, listener, tag, background), heightOfOneImage_(heightOfOneImage), offset_(offset), style_(style) {
    min_ = -1.0f;
    max_ = 1.0f;
    default_ = 0.0f;
}

float CRockerSwitch::sideOf(const CPoint& where) const {
    // A point exactly on the middle line counts as the second half, +1.
    if (style_ & kVertical) return where.y < (size_.top + size_.bottom) / 2.0 ? -1.0f : 1.0f;
    return where.x < (size_.left + size_.right) / 2.0 ? -1.0f : 1.0f;
}

void CRockerSwitch::drawSubImage(CDrawContext* context, int32_t index) {
    // Example: images 20 high, index 2 draws from offset_.y + 40.
    if (background_) background_->draw(context, size_, CPoint(offset_.x, offset_.y + heightOfOneImage_ * index));
    setDirty(false);
}

void CRockerSwitch::draw(CDrawContext* context) { drawSubImage(context, value_ < 0.0f ? 1 : value_ > 0.0f ? 2 : 0); }

CMouseEventResult CRockerSwitch::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!(buttons & kLButton)) return kMouseEventNotHandled;
    beginEdit();
    value_ = sideOf(where);
    invalid();
    valueChanged();
    return kMouseEventHandled;
}

CMouseEventResult CRockerSwitch::onMouseUp(CPoint& where, const CButtonState& buttons) {
    (void)where, (void)buttons;
    // Only a held value is reset and reported, so a release with no change sends nothing; endEdit
    // runs only if an edit is open.
    if (value_ != 0.0f) {
        value_ = 0.0f;
        invalid();
        valueChanged();
    }
    if (isEditing()) endEdit();
    return kMouseEventHandled;
}

}  // namespace orv
