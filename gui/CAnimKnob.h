#pragma once

#include "gui/CControl.h"

namespace orv {

// A knob drawn from a filmstrip: `subPixmaps` frames of `heightOfOneImage` pixels stacked
// vertically in the background bitmap, frame 0 for the minimum. It follows a vertical drag
// (200 pixels for the range), the wheel (a hundredth of the range per notch) and Ctrl-click to
// the default.
class CAnimKnob : public CControl {
public:
    CAnimKnob(const CRect& size, CControlListener* listener, int32_t tag, int32_t subPixmaps, CCoord heightOfOneImage,
              CBitmap* background, const CPoint& offset = CPoint());

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) override;
    using CControl::onWheel;

    int32_t getNumSubPixmaps() const { return subPixmaps_; }
    CCoord getHeightOfOneImage() const { return heightOfOneImage_; }

protected:
    // Draws the strip into the view from source row `y` (plus the offset) and marks the view clean.
    void drawFromRow(CDrawContext* context, CCoord y);

    int32_t subPixmaps_;
    CCoord heightOfOneImage_;
    CPoint offset_;

private:
    CCoord dragStartY_ = 0.0;
    float dragStartValue_ = 0.0f;
};

}  // namespace orv
