/*
 * Draws one of two 19-pixel frames according to the value's step, then the hover glow on top. A
 * left click flips the value. Entering and leaving the view are passed to HoverGlow, which keeps
 * the hover state that isHovered reads.
 */
#include "editor/COversamplingButton.h"

#include "vst/StepHelpers.h"

namespace orv {

namespace {
constexpr CCoord kFrameHeight = 19;
}  // namespace

COversamplingButton::COversamplingButton(const CRect& size, CControlListener* listener, int32_t tag,
                                         CBitmap* background, CBitmap* glowBitmap)
    : COrvOnOffButton(size, listener, tag, background), glow(glowBitmap) {}

void COversamplingButton::draw(CDrawContext* context) {
    // Without a strip nothing is drawn, but the dirty flag is still cleared so the view is not
    // redrawn again and again.
    if (!background_) {
        setDirty(false);
        return;
    }
    // Step 1 of 2 (on) selects the second frame, at source row 19.
    drawRow(context, stepIndex(value_, 2) == 1 ? kFrameHeight : 0);
    glow.draw(context, size_);
    setDirty(false);
}

CMouseEventResult COversamplingButton::onMouseDown(CPoint& where, const CButtonState& buttons) {
    (void)where;
    if (!(buttons & kLButton)) return kMouseEventNotHandled;
    // Unlike the inherited wheel toggle, a click calls valueChanged directly, with no
    // beginEdit/endEdit around it.
    value_ = stepIndex(value_, 2) == 1 ? 0.0f : 1.0f;
    valueChanged();
    invalid();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

CMouseEventResult COversamplingButton::onMouseEntered(CPoint&, const CButtonState&) { return glow.enter(*this); }
CMouseEventResult COversamplingButton::onMouseExited(CPoint&, const CButtonState&) { return glow.exit(*this); }

}  // namespace orv
