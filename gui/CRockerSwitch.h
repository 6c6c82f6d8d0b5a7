#pragma once

#include "gui/CControl.h"

namespace orv {

enum CRockerStyle : int32_t { kHorizontal = 1 << 0, kVertical = 1 << 1 };

// A two-sided switch: −1 while the left (or upper) half is held, +1 while the right (or lower)
// half is, 0 otherwise. Strip of three frames: idle, −1 held, +1 held.
class CRockerSwitch : public CControl {
public:
    CRockerSwitch(const CRect& size, CControlListener* listener, int32_t tag, CCoord heightOfOneImage,
                  CBitmap* background, const CPoint& offset = CPoint(), int32_t style = kHorizontal);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;

    int32_t getStyle() const { return style_; }

protected:
    // −1 for the first half under the point, +1 for the second.
    float sideOf(const CPoint& where) const;
    void drawSubImage(CDrawContext* context, int32_t index);

    CCoord heightOfOneImage_;
    CPoint offset_;
    int32_t style_;
};

}  // namespace orv
