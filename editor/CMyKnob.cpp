/*
 * The knob maps pointer travel from the press point onto its value in a straight line. onMouseDown
 * records the press point, the entry value and a per-pixel coefficient. Each onMouseMoved then
 * recomputes the value from the whole travel since the press instead of adding up small steps, so
 * rounding does not build up. If the held buttons change mid-drag, the entry value is shifted so
 * the value stays continuous. draw picks the filmstrip frame through frameFor, and the wheel
 * treats each event as at most one notch.
 */
#include "editor/CMyKnob.h"

namespace orv {

namespace {
// At sensitivity 1 and without Shift, 400 pixels of combined travel cover max_ - min_.
constexpr float kPixelsForRange = 400.0f;
}  // namespace

CMyKnob::CMyKnob(const CRect& size, CControlListener* listener, int32_t tag, int32_t subPixmaps,
                 int32_t heightOfOneImage, CBitmap* background, const CPoint& offset)
    : CAnimKnob(size, listener, tag, subPixmaps, static_cast<CCoord>(heightOfOneImage), background, offset) {}

int32_t CMyKnob::frameFor(float value, int32_t frames, int32_t frameHeight) {
    // A negative value or a non-positive frame height gives frame 0, which also keeps the division
    // below from dividing by zero.
    if (value < 0.0f || frameHeight <= 0) return 0;
    const int32_t last = (frames - 1) * frameHeight;
    // The value scales the strip's last frame offset, and integer division turns that back into a
    // frame index. Example: value 0.5, 101 frames, 48-pixel frames gives last 4800, then 2400 / 48
    // = frame 50.
    return static_cast<int32_t>(static_cast<float>(last) * value) / frameHeight;
}

void CMyKnob::draw(CDrawContext* context) {
    const int32_t step = static_cast<int32_t>(heightOfOneImage_);
    // frameFor gives a frame index; multiplying it by the frame height turns it into the source
    // row.
    drawFromRow(context, static_cast<CCoord>(frameFor(value_, subPixmaps_, step) * step));
}

float CMyKnob::coefficientFor(const CButtonState& buttons) {
    // Example: with sensitivity 0.7 and no Shift, dragRange is 280 pixels, so a 0..1 range moves
    // about 0.0036 per pixel. With Shift (zoom 3.5) it is 1400 pixels.
    const float zoom = (buttons & kShift) ? sensitivity * shiftZoom : sensitivity;
    // dragRange is stored as a side effect of computing the coefficient.
    dragRange = zoom * kPixelsForRange;
    return (max_ - min_) / dragRange;
}

CMouseEventResult CMyKnob::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!(buttons & kLButton)) return kMouseEventNotHandled;
    // If the inherited default-value check takes the press, no drag follows.
    if (checkDefaultValue(buttons)) return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    if (buttons & kDoubleClick) {
        // The reset is wrapped in beginEdit/endEdit so the host sees one gesture. The control is
        // redrawn and reported only if the value really moved.
        beginEdit();
        const float old = value_;
        value_ = default_;
        if (value_ != old) {
            invalid();
            valueChanged();
        }
        endEdit();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    // The drag state is set before onMouseMoved is called. Because lastPoint now equals where,
    // that first call returns without changing the value.
    dragStart = lastPoint = where;
    entryValue = value_;
    dragCoef = coefficientFor(buttons);
    dragButtons = buttons;
    beginEdit();
    return onMouseMoved(where, buttons);
}

CMouseEventResult CMyKnob::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    // Only a drag this knob's own press began: a press another view took (the open info panel)
    // leaves the button down while the mouse crosses the knob.
    if (!(buttons & kLButton) || !isEditing()) return kMouseEventHandled;
    if (where == lastPoint) return kMouseEventHandled;
    lastPoint = where;
    // Upward and rightward travel add up. Example: 10 pixels up and 5 pixels left give d = 5.
    const double d = (dragStart.y - where.y) + (where.x - dragStart.x);
    if (buttons != dragButtons) {
        // The mode changed mid-drag: move the entry value so that the value stays where it is.
        const float coefficient = coefficientFor(buttons);
        // Keeping d*old + entry equal to d*new + entry' gives entry' = (old - new)*d + entry.
        // Example: d = 100, coefficient going from 1/400 to 1/2000 raises the entry value by 0.25
        // - 0.05 = 0.2.
        entryValue = static_cast<float>((dragCoef - coefficient) * d + entryValue);
        dragCoef = coefficient;
        dragButtons = buttons;
    }
    // The value is rebuilt from the total travel every time, so repeated moves cannot drift.
    value_ = static_cast<float>(d) * dragCoef + entryValue;
    bounceValue();
    invalid();
    valueChanged();
    return kMouseEventHandled;
}

bool CMyKnob::onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) {
    (void)where;
    float s = distance;
    // Any event larger than 0.1 in either direction counts as exactly one notch. Smaller distances
    // pass through as they are, so 0.05 moves 0.05 × wheelStep.
    if (s > 0.1f) s = 1.0f;
    else if (s < -0.1f) s = -1.0f;
    const float old = value_;
    value_ += (buttons & kShift) ? s * wheelStep * wheelFine : s * wheelStep;
    bounceValue();
    // The step change is reported only when the value moved and a listener is set.
    if (value_ != old && listener_) reportStepChange();
    return true;
}

}  // namespace orv
