#include "gui/CKickButton.h"

#include "gui/CBitmap.h"

namespace orv {

CKickButton::CKickButton(const CRect& size, CControlListener* listener, int32_t tag, CCoord heightOfOneImage,
                         CBitmap* background, const CPoint& offset)
    : CControl(size, listener, tag, background), heightOfOneImage_(heightOfOneImage), offset_(offset) {}

void CKickButton::drawSubImage(CDrawContext* context, int32_t index) {
    if (background_) background_->draw(context, size_, CPoint(offset_.x, offset_.y + heightOfOneImage_ * index));
    setDirty(false);
}

void CKickButton::draw(CDrawContext* context) { drawSubImage(context, value_ == max_ ? 1 : 0); }

CMouseEventResult CKickButton::onMouseDown(CPoint& where, const CButtonState& buttons) {
    (void)where;
    if (!(buttons & kLButton)) return kMouseEventNotHandled;
    beginEdit();
    value_ = max_;
    invalid();
    valueChanged();
    return kMouseEventHandled;
}

CMouseEventResult CKickButton::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (!(buttons & kLButton)) return kMouseEventHandled;
    const float wanted = size_.pointInside(where) ? max_ : min_;
    if (wanted != value_) {
        value_ = wanted;
        invalid();
        valueChanged();
    }
    return kMouseEventHandled;
}

CMouseEventResult CKickButton::onMouseUp(CPoint& where, const CButtonState& buttons) {
    (void)where, (void)buttons;
    if (value_ != min_) {
        value_ = min_;
        invalid();
        valueChanged();
    }
    if (isEditing()) endEdit();
    return kMouseEventHandled;
}

}  // namespace orv
