/*
 * Draws the gain-reduction meter: a scale bitmap in one of two frames, and two bars hanging down
 * from kBarTop. setGain stores both gains in dB along with the tick count. draw ages the held
 * reductions by the ticks since the last draw and holds any deeper new reduction. It then sizes
 * each bar from the held value at 6 pixels per dB, or 12 when zoomed.
 */
#include "editor/CMeterGR.h"

#include <cmath>

#include "editor/MeterClick.h"
#include "gui/CBitmap.h"

namespace orv {

namespace {

// dB of a gain factor, floored (a gain of zero, or anything not a number, reads as the floor).
float reductionDb(float gain) {
    // log10 of 0 is minus infinity and of a negative gain is NaN; both fail the comparison and
    // read as −30 dB.
    const float db = 20.0f * std::log10(gain);
    return db > CMeterGR::kFloorDb ? db : CMeterGR::kFloorDb;
}

}  // namespace

CMeterGR::CMeterGR(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* scale, CBitmap* bar)
    : CControl(size, listener, tag), scale_(scale), bar_(bar) {
    if (scale_) scale_->remember();
    if (bar_) bar_->remember();
}

CMeterGR::~CMeterGR() {
    if (scale_) scale_->forget();
    if (bar_) bar_->forget();
}

// Reductions above −0.1 dB, and NaN, give no bar. Otherwise the length is 1 − trunc(db·ppd − 0.5).
// For example, −3 dB at 6 gives 1 − trunc(−18.5) = 19 pixels, and any result is capped at 145.
int32_t CMeterGR::barPixels(float db, int32_t pixelsPerDb) {
    if (!(db <= -0.1f)) return 0;
    const double g = 1.0 - std::trunc(static_cast<double>(db) * pixelsPerDb - 0.5);
    return g >= kLongestBar ? kLongestBar : static_cast<int32_t>(g);
}

void CMeterGR::setGain(uint32_t now, float gainL, float gainR) {
    levelTicks = now;
    grDbL = reductionDb(gainL);
    grDbR = reductionDb(gainR);
    setDirty(true);
}

void CMeterGR::setZoom(bool on) {
    zoom = on ? 1 : 0;
    setDirty(true);
}

void CMeterGR::resetHold() {
    grDbL = grDbR = 0.0f;
    heldL.db = heldR.db = 0.0f;
    setDirty(true);
}

void CMeterGR::draw(CDrawContext* context) {
    // Zoom picks the second frame of the scale bitmap, 153 pixels down.
    if (scale_) scale_->draw(context, size_, CPoint(0, zoom ? kScaleFrameHeight : 0));
    // Unsigned difference, so a wrapped tick counter still gives the elapsed count.
    const uint32_t elapsed = levelTicks - lastDrawTicks;
    lastDrawTicks = levelTicks;
    heldL.age(elapsed, kReturnDbPerSecond);
    heldR.age(elapsed, kReturnDbPerSecond);
    // Reductions are negative, so a deeper one is lower: only a value below the aged hold replaces
    // it.
    if (grDbL < heldL.db) heldL.hold(grDbL, kHoldMs);
    if (grDbR < heldR.db) heldR.hold(grDbR, kHoldMs);
    // With a 145-pixel cap, this shows about 24 dB normally and 12 dB zoomed.
    const int32_t pixelsPerDb = zoom ? 12 : 6;
    if (bar_) {
        bar_->draw(context, CRect(kLeftBarX, kBarTop, kLeftBarX + kBarWidth, kBarTop + barPixels(heldL.db, pixelsPerDb)));
        bar_->draw(context,
                   CRect(kRightBarX, kBarTop, kRightBarX + kBarWidth, kBarTop + barPixels(heldR.db, pixelsPerDb)));
    }
    setDirty(false);
}

CMouseEventResult CMeterGR::onMouseDown(CPoint& /*where*/, const CButtonState& buttons) {
    return reportMeterClick(*this, buttons);
}

}  // namespace orv
