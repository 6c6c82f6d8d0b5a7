#pragma once

#include "gui/CControl.h"

namespace orv {

// A button that holds its maximum while pressed and falls back to its minimum on release, from a
// strip of two frames (up, down) of `heightOfOneImage` pixels. The listener hears both changes.
class CKickButton : public CControl {
public:
    CKickButton(const CRect& size, CControlListener* listener, int32_t tag, CCoord heightOfOneImage,
                CBitmap* background, const CPoint& offset = CPoint());

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;

    CCoord getHeightOfOneImage() const { return heightOfOneImage_; }

protected:
    // Draws sub-image `index` of the strip into the view and marks the view clean.
    void drawSubImage(CDrawContext* context, int32_t index);

    CCoord heightOfOneImage_;
    CPoint offset_;
};

}  // namespace orv
