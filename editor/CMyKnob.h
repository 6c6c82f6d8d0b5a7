#pragma once

#include "gui/CAnimKnob.h"

namespace orv {

// A filmstrip knob with a linear drag: up and right raise the value, down and left lower it, both
// adding up; 400 pixels × sensitivity cover the range, Shift makes it `shiftZoom` times finer
// (also when pressed mid-drag, without a jump). A wheel notch moves `wheelStep` (× `wheelFine`
// with Shift); Ctrl-click and double-click restore the default.
class CMyKnob : public CAnimKnob {
public:
    CMyKnob(const CRect& size, CControlListener* listener, int32_t tag, int32_t subPixmaps, int32_t heightOfOneImage,
            CBitmap* background, const CPoint& offset);

    // The filmstrip frame shown for a value: the value scales the whole strip's height in single
    // precision, so near a frame's edge it may differ from floor(value * (frames - 1)).
    static int32_t frameFor(float value, int32_t frames, int32_t frameHeight);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) override;
    using CAnimKnob::onWheel;

    float sensitivity = 1.0f;
    float shiftZoom = 5.0f;
    float wheelStep = 0.01f;
    float wheelFine = 0.1f;

private:
    // Value change per pixel for these buttons (Shift or not).
    float coefficientFor(const CButtonState& buttons);

    CPoint dragStart;
    CPoint lastPoint;
    float entryValue = 0.0f;
    float dragRange = 0.0f;
    float dragCoef = 0.0f;
    CButtonState dragButtons = 0;
};

}  // namespace orv
