/*
 * Maps the knob's value to a filmstrip frame when drawing, and turns vertical drags and wheel
 * motion into value changes. A press stores the start point and value and begins an edit. Each
 * move computes the value from the whole distance since the press, not from the last step, and
 * release ends the edit.
 */
#include "gui/CAnimKnob.h"

#include <cmath>

#include "gui/CBitmap.h"

namespace orv {

namespace {
constexpr CCoord kDragPixelsForRange = 200.0;
constexpr float kWheelFraction = 0.01f;
}  // namespace

CAnimKnob::CAnimKnob(const CRect& size, CControlListener* listener, int32_t tag, int32_t subPixmaps,
                     CCoord heightOfOneImage, CBitmap* background, const CPoint& offset)
    : CControl(size, listener, tag, background), subPixmaps_(subPixmaps), heightOfOneImage_(heightOfOneImage),
      offset_(offset) {}

void CAnimKnob::drawFromRow(CDrawContext* context, CCoord y) {
    if (background_) background_->draw(context, size_, CPoint(offset_.x, offset_.y + y));
    setDirty(false);
}

void CAnimKnob::draw(CDrawContext* context) {
    const float range = getRange();
    const float normal = range > 0.0f ? (value_ - min_) / range : 0.0f;
    // For example, 31 frames and normal 0.5 give floor(0.5 * 30) = frame 15; a strip of one frame
    // draws frame 0.
    const int32_t frame = subPixmaps_ > 1 ? static_cast<int32_t>(std::floor(normal * static_cast<float>(subPixmaps_ - 1))) : 0;
    drawFromRow(context, heightOfOneImage_ * frame);
}

CMouseEventResult CAnimKnob::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!(buttons & kLButton)) return kMouseEventNotHandled;
    // A default-value click is handled without starting an edit, so no move or up events are asked
    // for.
    if (checkDefaultValue(buttons)) return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    dragStartY_ = where.y;
    dragStartValue_ = value_;
    beginEdit();
    return kMouseEventHandled;
}

CMouseEventResult CAnimKnob::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    // Only a drag this knob's own press began.
    if (!(buttons & kLButton) || !isEditing()) return kMouseEventHandled;
    const float old = value_;
    // Moving up lowers y, so dragStartY_ - y is positive and raises the value: 100 pixels up adds
    // half the range to the start value, before bounceValue().
    value_ = dragStartValue_ + static_cast<float>((dragStartY_ - where.y) / kDragPixelsForRange) * getRange();
    bounceValue();
    if (value_ != old) {
        invalid();
        valueChanged();
    }
    return kMouseEventHandled;
}

CMouseEventResult CAnimKnob::onMouseUp(CPoint& where, const CButtonState& buttons) {
    (void)where, (void)buttons;
    if (isEditing()) endEdit();
    return kMouseEventHandled;
}

bool CAnimKnob::onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) {
    (void)where, (void)buttons;
    const float old = value_;
    value_ += distance * kWheelFraction * getRange();
    bounceValue();
    // Wheel changes go through reportStepChange instead of a begin/end pair, and only when the
    // value actually moved.
    if (value_ != old) reportStepChange();
    return true;
}

}  // namespace orv
