/*
 * Shows, per channel, the highest peak since the last reset as text. update converts the linear
 * peaks to dB and raises each held value. draw paints the ground and the mode's unit label. It
 * then prints each value shifted by the mode's scale offset, in a red box with red text once the
 * held peak passes 0 dBFS.
 */
#include "editor/CMeterLCD.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "editor/DisplayColours.h"
#include "editor/MeterMode.h"
#include "gui/CDrawContext.h"

namespace orv {

CMeterLCD::CMeterLCD(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* windowBackground,
                     CBitmap* greyFont, CBitmap* redFont)
    : CReadout(size, listener, tag, windowBackground), CTextPrinter2Color(greyFont, redFont) {}

void CMeterLCD::update(float peakL, float peakR) {
    // A peak of 0 gives minus infinity, which never raises the held value.
    const float dbL = 20.0f * std::log10(peakL);
    const float dbR = 20.0f * std::log10(peakR);
    if (dbL > heldPeakDbL) heldPeakDbL = dbL;
    if (dbR > heldPeakDbR) heldPeakDbR = dbR;
    setDirty(true);
}

void CMeterLCD::setMode(int32_t newMode) {
    mode = newMode;
    setDirty(true);
}

void CMeterLCD::reset() {
    heldPeakDbL = heldPeakDbR = kResetDb;
    setDirty(true);
}

void CMeterLCD::draw(CDrawContext* context) {
    drawGround(context);
    const float offset = scaleOffsetDb(mode);
    if (mode == kMeterPeak) {
        print(context, textPoint(35), "dBFS", false, false, false);
    } else {
        print(context, textPoint(35), "    ", false, false, false);
        print(context, textPoint(38), "dBr", false, false, false);
    }
    drawValue(context, kLeft, heldPeakDbL, offset);
    drawValue(context, kRight, heldPeakDbR, offset);
    setDirty(false);
}

void CMeterLCD::drawValue(CDrawContext* context, Channel channel, float heldDb, float offsetDb) {
    // The offset shifts only the printed text; `over` is judged on the unshifted dBFS value.
    const float shown = heldDb + offsetDb;
    char text[64] = "-oo";
    // Shown values at or below −100 keep "-oo", so the reset −120 dB reads "-oo" unless the offset
    // lifts it above −100. "%+2.1f" always prints a sign and one decimal, for example +3.0.
    if (shown > -100.0f) std::snprintf(text, sizeof text, "%+2.1f", static_cast<double>(shown));
    const bool over = heldDb > 0.0f;
    fillBox(context, channel, over ? kDisplayRed : kDisplayDarkGrey);
    print(context, valueTextPoint(channel, static_cast<int32_t>(std::strlen(text))), text, false, true, over);
}

}  // namespace orv
