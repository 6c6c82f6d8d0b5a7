/*
 * Shows, per channel, the deepest gain reduction since the last reset. update converts the gains
 * to dB and lowers each held value. draw prints the "dB" label, then each value in a dark grey box
 * placed by its text length.
 */
#include "editor/CMeterLCDGR.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "editor/DisplayColours.h"
#include "gui/CDrawContext.h"

namespace orv {

CMeterLCDGR::CMeterLCDGR(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* windowBackground,
                         CBitmap* font)
    : CReadout(size, listener, tag, windowBackground), CTextPrinter(font) {}

void CMeterLCDGR::update(float gainL, float gainR) {
    // There is no floor here, so a gain of 0 gives minus infinity, which is held and printed as an
    // infinity string.
    const float dbL = 20.0f * std::log10(gainL);
    const float dbR = 20.0f * std::log10(gainR);
    if (dbL < heldGrDbL) heldGrDbL = dbL;
    if (dbR < heldGrDbR) heldGrDbR = dbR;
    setDirty(true);
}

void CMeterLCDGR::reset() {
    heldGrDbL = heldGrDbR = 0.0f;
    setDirty(true);
}

void CMeterLCDGR::draw(CDrawContext* context) {
    drawGround(context);
    print(context, textPoint(41), "dB", false, false);
    // Indexed by channel, so kLeft and kRight must be 0 and 1.
    const float held[2] = {heldGrDbL, heldGrDbR};
    for (Channel channel : {kLeft, kRight}) {
        char text[64];
        // One decimal; a value just after reset prints 0.0.
        std::snprintf(text, sizeof text, "%2.1f", static_cast<double>(held[channel]));
        fillBox(context, channel, kDisplayDarkGrey);
        print(context, valueTextPoint(channel, static_cast<int32_t>(std::strlen(text))), text, false, true);
    }
    setDirty(false);
}

}  // namespace orv
