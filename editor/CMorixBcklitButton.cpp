/*
 * Draws the button's state frame and then the hover glow over it. Mouse enter and exit go to the
 * glow helper, whose result becomes the event result.
 */
#include "editor/CMorixBcklitButton.h"

namespace orv {

CMorixBcklitButton::CMorixBcklitButton(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
                                       CBitmap* glowBitmap, bool storesPrefs)
    : CMorixButton(size, listener, tag, background, storesPrefs), glow(glowBitmap) {}

void CMorixBcklitButton::draw(CDrawContext* context) {
    drawRow(context, stateRow());
    // Drawn after the frame so the glow lies on top of it.
    glow.draw(context, size_);
    setDirty(false);
}

CMouseEventResult CMorixBcklitButton::onMouseEntered(CPoint&, const CButtonState&) { return glow.enter(*this); }
CMouseEventResult CMorixBcklitButton::onMouseExited(CPoint&, const CButtonState&) { return glow.exit(*this); }

}  // namespace orv
