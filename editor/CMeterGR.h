#pragma once

#include <cstdint>

#include "editor/HeldLevel.h"
#include "gui/CControl.h"

namespace orv {

class CBitmap;

// The gain-reduction meter: two bars hanging from the top over a scale of 24 dB (12 dB zoomed).
// A deeper reduction is held for 50 ms, then the bar returns toward 0 dB at 30 dB/s; ballistics
// advance by the ticks passed with the gains, at draw time.
class CMeterGR : public CControl {
public:
    static constexpr int32_t kBarTop = 42;
    static constexpr int32_t kLongestBar = 145;
    static constexpr int32_t kBarWidth = 15;
    static constexpr int32_t kLeftBarX = 234;
    static constexpr int32_t kRightBarX = 275;
    static constexpr int32_t kScaleFrameHeight = 153;
    static constexpr int32_t kHoldMs = 50;
    static constexpr float kReturnDbPerSecond = 30.0f;
    static constexpr float kFloorDb = -30.0f;

    // The meter keeps its own reference to each bitmap: the scale (two frames) and the bar.
    CMeterGR(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* scale, CBitmap* bar);
    ~CMeterGR() override;

    // Bar length in pixels of a reduction of `db` (<= 0) at `pixelsPerDb`.
    static int32_t barPixels(float db, int32_t pixelsPerDb);

    void setGain(uint32_t now, float gainL, float gainR);
    void setZoom(bool on);
    // No reduction held.
    void resetHold();

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;

private:
    CBitmap* scale_;
    CBitmap* bar_;
    uint32_t lastDrawTicks = 0;
    uint32_t levelTicks = 0;
    float grDbL = 0.0f, grDbR = 0.0f;
    HeldLevel heldL{0.0f, 10}, heldR{0.0f, 10};
    uint8_t zoom = 0;
};

}  // namespace orv
