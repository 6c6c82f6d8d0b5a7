/*
 * Draws a stereo level meter from bitmaps and keeps its held peaks. setLevels converts the linear
 * peak and RMS levels to dB and stores the tick count they came with. draw first runs the
 * ballistics, which age both held peaks by the ticks passed since the previous draw and raise them
 * to any higher new peak. It then draws the mode's scale and two bars, each a lit strip from the
 * bottom up to the level with an unlit strip above. The constructor and destructor pair remember
 * and forget on each non-null bitmap.
 */
#include "editor/CLevelMeter.h"

#include <cmath>

#include "editor/MeterClick.h"
#include "editor/MeterMode.h"
#include "gui/CBitmap.h"

namespace orv {

namespace {

// Height of the held-peak marker drawn in K modes.
constexpr int32_t kMarkerHeight = 3;

// dB of a linear level, the floor standing for silence (and for anything that is not a number).
float decibels(float level) {
    // A level of 1e-6 gives exactly −120 dB, the same as kFloorDb.
    const float floorLevel = 0.000001f;
    return 20.0f * std::log10(level > floorLevel ? level : floorLevel);
}

// Strip row of each mode at the bar's bottom: it shifts the strips' colour zones under the scale.
int32_t baseRowOf(int32_t mode) {
    // Indexed by mode without a check, so mode must be 0 to 3.
    static constexpr int32_t kBaseRows[] = {408, 432, 420, 384};
    return kBaseRows[mode];
}

}  // namespace

// bitmaps_ keeps the Bitmaps fields in declaration order. draw's indices are therefore 1
// peakUnlit, 2 peakLit, 3 K-20 scale, 4 K-14, 5 K-12, 6 kUnlit and 7 kLit, with background at 0.
CLevelMeter::CLevelMeter(const CRect& size, CControlListener* listener, int32_t tag, const Bitmaps& bitmaps,
                         const Place& place)
    : CControl(size, listener, tag),
      bitmaps_{bitmaps.background, bitmaps.peakUnlit, bitmaps.peakLit, bitmaps.k20Scale,
               bitmaps.k14Scale,   bitmaps.k12Scale,  bitmaps.kUnlit,  bitmaps.kLit},
      place_(place) {
    for (CBitmap* bitmap : bitmaps_)
        if (bitmap) bitmap->remember();
}

CLevelMeter::~CLevelMeter() {
    for (CBitmap* bitmap : bitmaps_)
        if (bitmap) bitmap->forget();
}

// Six pixels per dB above −offset, rounded to nearest by +0.5 and truncation. For example, −6 dB
// in peak mode gives (−6 + 48)·6 + 0.5 = 252.5, so 252 pixels. Results at or below 0 give 0, NaN
// gives 0 through the negated test, and anything reaching kBarHeight (360) is capped.
int32_t CLevelMeter::barPixels(float db, float offsetDb) {
    const double p = (static_cast<double>(db) + offsetDb) * 6.0 + 0.5;
    if (!(p > 0.0)) return 0;
    if (p >= kBarHeight) return kBarHeight;
    return static_cast<int32_t>(p);
}

void CLevelMeter::setLevels(uint32_t now, float peakL, float peakR, float rmsL, float rmsR) {
    levelTicks = now;
    // Peaks are capped at +20 dB here. RMS is not capped, but barPixels limits its bar.
    peakDbL = std::fmin(decibels(peakL), kPeakCeilingDb);
    peakDbR = std::fmin(decibels(peakR), kPeakCeilingDb);
    rmsDbL = decibels(rmsL);
    rmsDbR = decibels(rmsR);
    setDirty(true);
}

void CLevelMeter::setMode(int32_t newMode) {
    mode = newMode;
    setDirty(true);
}

void CLevelMeter::reset() {
    peakDbL = peakDbR = rmsDbL = rmsDbR = kResetDb;
    heldL.db = heldR.db = kResetDb;
    setDirty(true);
}

void CLevelMeter::runBallistics() {
    // Unsigned subtraction, so a tick counter that wraps past zero still gives the right
    // difference.
    const uint32_t elapsed = levelTicks - lastDrawTicks;
    lastDrawTicks = levelTicks;
    heldL.age(elapsed, kFallDbPerSecond);
    heldR.age(elapsed, kFallDbPerSecond);
    // Compared against the already aged hold. Only a higher peak replaces it; lower ones leave it
    // to fall.
    if (peakDbL > heldL.db) heldL.hold(peakDbL, kHoldMs);
    if (peakDbR > heldR.db) heldR.hold(peakDbR, kHoldMs);
}

void CLevelMeter::draw(CDrawContext* context) {
    runBallistics();
    // Other modes draw nothing, but the ballistics above still ran.
    if (mode >= kMeterPeak && mode <= kMeterK20) {
        const bool peak = mode == kMeterPeak;
        // Every in-range mode other than K-20 and K-14, peak mode included, gets the K-12 scale
        // bitmap.
        CBitmap* scale = mode == kMeterK20 ? bitmaps_[3] : mode == kMeterK14 ? bitmaps_[4] : bitmaps_[5];
        CBitmap* lit = peak ? bitmaps_[2] : bitmaps_[7];
        CBitmap* unlit = peak ? bitmaps_[1] : bitmaps_[6];
        if (scale) scale->draw(context, place_.scale);
        drawBar(context, place_.leftBarX, peak ? heldL.db : rmsDbL, heldL.db, lit, unlit, baseRowOf(mode), !peak);
        drawBar(context, place_.rightBarX, peak ? heldR.db : rmsDbR, heldR.db, lit, unlit, baseRowOf(mode), !peak);
    }
    setDirty(false);
}

void CLevelMeter::drawBar(CDrawContext* context, int32_t x, float barDb, float heldDb, CBitmap* lit, CBitmap* unlit,
                          int32_t baseRow, bool marker) {
    // K modes span 60 dB and peak mode 48 dB, so 0 dB sits 360 or 288 pixels above kBarBottom.
    const float offset = marker ? 60.0f : 48.0f;
    const int32_t p = barPixels(barDb, offset);
    const int32_t right = x + kBarWidth;
    // Both strips map screen row y to source row y − 402 + baseRow. The bitmap's colour zones
    // therefore stay fixed on screen as the level moves.
    if (lit) lit->draw(context, CRect(x, kBarBottom - p, right, kBarBottom), CPoint(0, baseRow - p));
    if (unlit) unlit->draw(context, CRect(x, kBarTop, right, kBarBottom - p), CPoint(0, baseRow - kBarHeight));
    if (!marker || !lit) return;
    // The marker's top is at the held level and it is cut from the lit strip. Held levels under
    // about −59.6 dB give q ≤ 2 and draw no marker.
    const int32_t q = barPixels(heldDb, 60.0f);
    if (q > 2)
        lit->draw(context, CRect(x, kBarBottom - q, right, kBarBottom - q + kMarkerHeight), CPoint(0, baseRow - q));
}

CMouseEventResult CLevelMeter::onMouseDown(CPoint& /*where*/, const CButtonState& buttons) {
    // Clicks are handed to reportMeterClick, which the gain-reduction meter shares.
    return reportMeterClick(*this, buttons);
}

}  // namespace orv
