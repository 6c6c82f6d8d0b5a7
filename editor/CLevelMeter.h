#pragma once

#include <cstdint>

#include "editor/HeldLevel.h"
#include "gui/CControl.h"

namespace orv {

class CBitmap;

// A stereo bar meter with its dB scale between the bars, drawn only from bitmaps: the scale of
// the mode, and per bar a lit and an unlit strip cut at the bar's height. Peak mode shows the
// held peak (50 ms hold, then a fall of 8.66 dB/s); the K modes show the RMS level with the held
// peak as a marker. Ballistics advance by the ticks passed with the levels, at draw time.
class CLevelMeter : public CControl {
public:
    static constexpr int32_t kBarTop = 42;
    static constexpr int32_t kBarBottom = 402;
    static constexpr int32_t kBarHeight = kBarBottom - kBarTop;
    static constexpr int32_t kBarWidth = 15;
    static constexpr int32_t kHoldMs = 50;
    static constexpr float kFallDbPerSecond = -8.66f;
    static constexpr float kFloorDb = -120.0f;
    static constexpr float kResetDb = -122.0f;
    static constexpr float kPeakCeilingDb = 20.0f;

    // Where a meter draws: the left edges of its bars and its scale's rectangle.
    struct Place {
        int32_t leftBarX;
        int32_t rightBarX;
        CRect scale;
    };
    // The meter's bitmaps, each referenced by the meter.
    struct Bitmaps {
        CBitmap* background;
        CBitmap* peakUnlit;
        CBitmap* peakLit;
        CBitmap* k20Scale;
        CBitmap* k14Scale;
        CBitmap* k12Scale;
        CBitmap* kUnlit;
        CBitmap* kLit;
    };

    // Bar height in pixels of `db` with the mode's offset (48 dB in peak mode, 60 in K modes).
    static int32_t barPixels(float db, float offsetDb);

    void setLevels(uint32_t now, float peakL, float peakR, float rmsL, float rmsR);
    void setMode(int32_t mode);
    // Every level to below the display range.
    void reset();

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;

protected:
    CLevelMeter(const CRect& size, CControlListener* listener, int32_t tag, const Bitmaps& bitmaps, const Place& place);
    ~CLevelMeter() override;

private:
    void runBallistics();
    void drawBar(CDrawContext* context, int32_t x, float barDb, float heldDb, CBitmap* lit, CBitmap* unlit,
                 int32_t baseRow, bool marker);

    CBitmap* bitmaps_[8];
    Place place_;
    uint32_t lastDrawTicks = 0;
    uint32_t levelTicks = 0;
    float peakDbL = kResetDb, peakDbR = kResetDb;
    float rmsDbL = kResetDb, rmsDbR = kResetDb;
    HeldLevel heldL{kResetDb, kHoldMs}, heldR{kResetDb, kHoldMs};
    int32_t mode = 0;
};

}  // namespace orv
