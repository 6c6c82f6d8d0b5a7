/*
 * Keeps the Autoblack switch's own on/off state and the Quantize setting as step indices, turns
 * clicks and wheel moves into value changes, and picks the bitmap row to draw from both.
 */
#include "editor/CAutoBlack.h"

#include "vst/StepHelpers.h"

namespace orv {

CAutoBlack::CAutoBlack(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
                       CBitmap* glowBitmap)
    : COrvOnOffButton(size, listener, tag, background), glow(glowBitmap) {}

void CAutoBlack::setQuantize(float v) {
    quantize = clampedStepIndex(v, 2);
    setDirty(true);
}

void CAutoBlack::setState(float v) {
    state = clampedStepIndex(v, 2);
    setValue(v);
    setDirty(true);
}

CMouseEventResult CAutoBlack::onMouseDown(CPoint& where, const CButtonState& buttons) {
    (void)where;
    if (!(buttons & kLButton)) return kMouseEventNotHandled;
    // Toggles the local state first, then publishes the matching step value through valueChanged()
    // so the listener sees it.
    state = 1 - state;
    value_ = stepValue(state, 2);
    valueChanged();
    invalid();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

bool CAutoBlack::onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) {
    const bool used = COrvOnOffButton::onWheel(where, distance, buttons);
    // A later click toggles from what the wheel left.
    state = clampedStepIndex(value_, 2);
    return used;
}

void CAutoBlack::draw(CDrawContext* context) {
    const CCoord h = getHeight();
    // Rows are one control height apart: row 0 when off, row 1 when on with quantize 1, row 2 when
    // on with quantize off (greyed).
    drawRow(context, state == 0 ? 0 : quantize == 1 ? h : 2 * h);
    glow.draw(context, size_);
    setDirty(false);
}

CMouseEventResult CAutoBlack::onMouseEntered(CPoint&, const CButtonState&) { return glow.enter(*this); }
CMouseEventResult CAutoBlack::onMouseExited(CPoint&, const CButtonState&) { return glow.exit(*this); }

}  // namespace orv
