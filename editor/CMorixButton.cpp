/*
 * Toggles an on/off value on left clicks and draws the frame row for it, with the stored frame
 * taking precedence while flash is set. On a button built to store preferences, a right click
 * instead asks the editor listener to save the metering preferences.
 */
#include "editor/CMorixButton.h"

#include "presets/CPresetSystemEditor.h"
#include "vst/StepHelpers.h"

namespace orv {

CMorixButton::CMorixButton(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
                           bool storesPrefs)
    : COrvOnOffButton(size, listener, tag, background), storesPrefs(storesPrefs ? 1 : 0) {}

CCoord CMorixButton::stateRow() const {
    const CCoord h = getHeight();
    // For example, a 40-pixel view uses row 0 for off, 40 for on and 80 for stored.
    if (flash) return 2 * h;
    return stepIndex(value_, 2) == 1 ? h : 0;
}

void CMorixButton::draw(CDrawContext* context) {
    drawRow(context, stateRow());
    setDirty(false);
}

CMouseEventResult CMorixButton::onMouseDown(CPoint& where, const CButtonState& buttons) {
    (void)where;
    // Checked before the left button, so a press with both buttons stores the preferences when
    // storesPrefs is set.
    if (storesPrefs && (buttons & kRButton)) {
        if (auto* editor = dynamic_cast<CPresetSystemEditor*>(listener_)) editor->saveMeteringPrefs();
        invalid();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    if (!(buttons & kLButton)) return kMouseEventNotHandled;
    // Any value in the on step becomes the off step's value and the reverse, so a host-set value
    // is normalised on the next click.
    value_ = stepIndex(value_, 2) == 1 ? stepValue(0, 2) : stepValue(1, 2);
    valueChanged();
    invalid();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

void CMorixButton::setFlash(bool on) {
    const uint8_t next = on ? 1 : 0;
    if (next == flash) return;
    flash = next;
    setDirty(true);
}

}  // namespace orv
