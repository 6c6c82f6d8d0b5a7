#pragma once

#include "gui/CControl.h"

namespace orv {

class AudioEffect;

// The meter mode key: its upper part chooses peak metering, its lower part a K scale (K-12,
// K-14, K-20) with an up zone, a down zone and a middle zone that steps round on a click and
// follows a vertical drag. It sets "MeterType" and "Scale" itself through the editor's effect; a
// right click stores the metering preferences, and a *stored* frame shows while `flash` is set.
class CModeButton : public CControl {
public:
    enum Hover : int32_t { kNoHover = 0, kMiddleHover = 1, kUpperHover = 2, kLowerHover = 3, kPeakHover = 4 };

    CModeButton(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) override;
    using CControl::onWheel;

    // Parameter values of "MeterType" and "Scale".
    void setType(float v);
    void setScale(float v);
    void setFlash(bool on);
    bool getFlash() const { return flash != 0; }
    int32_t getType() const { return type; }
    int32_t getScale() const { return scale; }
    int32_t getHover() const { return hover; }

private:
    enum class Zone { peak, gap, up, middle, down };
    Zone zoneAt(CCoord y) const;
    AudioEffect* effect() const;
    void sendType(int32_t newType);
    void sendScale();

    uint8_t flash = 0;
    int32_t type = 0;
    int32_t scale = 0;
    float lastY = 0.0f;
    float dragValue = 0.0f;
    uint8_t clickArmed = 0;
    int32_t hover = kNoHover;
};

}  // namespace orv
