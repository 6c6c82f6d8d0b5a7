/*
 * Hit-tests a press against three fixed squares given in window coordinates and sets the value to
 * the chosen shape's step. The wheel moves by half a unit and snaps to the nearest half. draw
 * shows a 25-pixel frame picked by the clamped step index, so an out-of-range value still lands on
 * one of the three frames.
 */
#include "editor/CSpeedSwitch.h"

#include <cmath>

#include "gui/CBitmap.h"
#include "vst/StepHelpers.h"

namespace orv {

namespace {

constexpr int32_t kShapes = 3;
constexpr CCoord kFrameHeight = 25;

// The squares of the three shapes, in window pixels (inclusive).
struct Square {
    CCoord left, right;
};
// These columns are compared directly with the press point, so they are window pixels, not offsets
// inside the view.
constexpr Square kSquares[kShapes] = {{39, 56}, {72, 89}, {105, 122}};
constexpr CCoord kSquareTop = 123;
constexpr CCoord kSquareBottom = 140;

}  // namespace

CSpeedSwitch::CSpeedSwitch(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background)
    : CControl(size, listener, tag, background) {}

CMouseEventResult CSpeedSwitch::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!(buttons & kLButton)) return kMouseEventNotHandled;
    // A press above or below the row of squares is consumed without changing anything.
    if (where.y < kSquareTop || where.y > kSquareBottom) return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    for (int32_t shape = 0; shape < kShapes; ++shape) {
        // The gaps between the squares (for example x 57 to 71) select nothing.
        if (where.x < kSquares[shape].left || where.x > kSquares[shape].right) continue;
        value_ = stepValue(shape, kShapes);
        valueChanged();
        invalid();
        break;
    }
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

bool CSpeedSwitch::onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) {
    (void)where, (void)buttons;
    const float old = value_;
    if (distance > 0.1f) value_ += 0.5f;
    if (distance < -0.1f) value_ -= 0.5f;
    // Snaps to the nearest half. Example: 0.3 + 0.5 = 0.8, trunc(1.6 + 0.5) = 2, giving 1.0.
    value_ = std::trunc(value_ * 2.0f + 0.5f) * 0.5f;
    bounceValue();
    // Listeners hear about it and the view redraws only when the value changed, so a notch past an
    // end does nothing visible.
    if (value_ != old) {
        valueChanged();
        invalid();
    }
    return true;
}

void CSpeedSwitch::draw(CDrawContext* context) {
    if (background_) background_->draw(context, size_, CPoint(0, kFrameHeight * clampedStepIndex(value_, kShapes)));
    setDirty(false);
}

}  // namespace orv
