#pragma once

#include "gui/CControl.h"

namespace orv {

// An up/down selector of `steps` choices drawn from a strip of view-high frames whose last frame
// holds the hover overlays. A click in the upper zone steps up, in the lower zone down (each held
// at the ends); a press in the middle zone that does not move steps round on release, and a drag
// from it moves the value continuously (upward raises it). A wheel notch moves one step.
class CStepSelector : public CControl {
public:
    enum Hover : int32_t { kNoHover = 0, kMiddleHover = 1, kUpperHover = 2, kLowerHover = 3 };

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) override;
    using CControl::onWheel;

    int32_t getHover() const { return hover; }
    int32_t getSteps() const { return steps; }

protected:
    // `overlayRow`: first source row of the overlay frame; `lowerOverlayTop`: where the lower
    // overlay starts, in rows from the view's top.
    CStepSelector(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background, int32_t steps,
                  CCoord overlayRow, CCoord lowerOverlayTop);

    virtual int32_t currentIndex() const = 0;
    virtual void takeIndex(int32_t index) = 0;
    // The strip frame for the current state.
    virtual int32_t stateFrame() const = 0;

    const int32_t steps;

private:
    enum class Zone { upper, middle, lower };
    Zone zoneAt(CCoord y) const;
    void selectIndex(int32_t index);

    const CCoord overlayRow;
    const CCoord lowerOverlayTop;
    float lastY = 0.0f;
    uint8_t clickArmed = 0;
    int32_t hover = kNoHover;
};

}  // namespace orv
