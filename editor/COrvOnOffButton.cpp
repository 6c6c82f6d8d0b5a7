/*
 * Gives the on/off buttons a wheel toggle and a helper that copies one frame row of the strip into
 * the view.
 */
#include "editor/COrvOnOffButton.h"

#include <cmath>

#include "gui/CBitmap.h"

namespace orv {

COrvOnOffButton::COrvOnOffButton(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background)
    : CControl(size, listener, tag, background) {}

bool COrvOnOffButton::onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) {
    (void)where, (void)buttons;
    // Tiny wheel deltas change nothing but are still consumed.
    if (std::fabs(distance) <= 0.1f) return true;
    const float old = value_;
    // The value is rounded to the nearest whole number before toggling, so 0.6 counts as on and
    // becomes 0.
    value_ = static_cast<int32_t>(value_ + 0.5f) != 0 ? 0.0f : 1.0f;
    if (value_ != old && listener_) reportStepChange();
    return true;
}

void COrvOnOffButton::drawRow(CDrawContext* context, CCoord row) {
    if (background_) background_->draw(context, size_, CPoint(0, row));
}

}  // namespace orv
