#pragma once

#include <cstdint>

#include "gui/CColor.h"
#include "gui/CControl.h"

namespace orv {

class CBitmap;

// A numeric readout under a meter: it repaints its part of the window background, then a unit and
// two values (left and right channel) in dark boxes, each value centred in its box. A left click
// resets every meter (through the listener) and its own held values.
class CReadout : public CControl {
public:
    enum Channel : int32_t { kLeft = 0, kRight = 1 };

    // The value box of a channel (31 x 9 pixels) and where a text of `length` characters starts.
    CRect valueBox(Channel channel) const;
    CPoint valueTextPoint(Channel channel, int32_t length) const;
    // The baseline's left end for text that starts `dx` pixels right of the view's left edge.
    CPoint textPoint(int32_t dx) const;

    virtual void reset() = 0;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;

protected:
    // The view's background is the window's background bitmap.
    CReadout(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* windowBackground);

    // The readout's own part of the window background, then `color` as the fill colour.
    void drawGround(CDrawContext* context) const;
    // The channel's box filled with `color`.
    void fillBox(CDrawContext* context, Channel channel, const CColor& color) const;
};

}  // namespace orv
