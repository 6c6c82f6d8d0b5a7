/*
 * Provides the layout and painting shared by the readouts. Subclasses paint the window background
 * with drawGround, fill each channel's box with fillBox, and place text at the points computed
 * here. Every box and baseline is measured from the view's bottom edge. A click goes through
 * reportMeterClick, and when that handles it, the subclass's reset clears its held values.
 */
#include "editor/CReadout.h"

#include "editor/DisplayColours.h"
#include "editor/MeterClick.h"
#include "gui/CBitmap.h"
#include "gui/CDrawContext.h"

namespace orv {

namespace {
// Offsets of the left and right channel boxes from the view's left edge, indexed by Channel.
constexpr int32_t kBoxLeft[2] = {1, 61};
constexpr int32_t kBoxWidth = 31;
constexpr int32_t kCharWidth = 6;
}  // namespace

CReadout::CReadout(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* windowBackground)
    : CControl(size, listener, tag, windowBackground) {}

CRect CReadout::valueBox(Channel channel) const {
    const CCoord left = size_.left + kBoxLeft[channel];
    // The box spans from bottom - 10 to bottom - 1.
    return CRect(left, size_.bottom - 10, left + kBoxWidth, size_.bottom - 1);
}

// kCharWidth / 2 is integer 3, so each character shifts the start 3 pixels left, half the 6-pixel
// advance. Example: left channel, 3 characters: left + 1 + 1 + 15 - 9 = left + 8.
CPoint CReadout::valueTextPoint(Channel channel, int32_t length) const {
    // Centred in a 30-pixel box that starts one pixel into the value box.
    return CPoint(size_.left + kBoxLeft[channel] + 1 + 15 - kCharWidth / 2 * length, size_.bottom - 2);
}

CPoint CReadout::textPoint(int32_t dx) const { return CPoint(size_.left + dx, size_.bottom - 2); }

void CReadout::drawGround(CDrawContext* context) const {
    // The source offset equals the view's top-left, so the readout shows exactly the part of the
    // window background behind it.
    if (background_) background_->draw(context, size_, size_.getTopLeft());
    // Dark grey is left set as the fill colour for the subclass's next drawing.
    context->setFillColor(kDisplayDarkGrey);
}

void CReadout::fillBox(CDrawContext* context, Channel channel, const CColor& color) const {
    context->setFillColor(color);
    context->drawRect(valueBox(channel), kDrawFilled);
}

CMouseEventResult CReadout::onMouseDown(CPoint& /*where*/, const CButtonState& buttons) {
    const CMouseEventResult result = reportMeterClick(*this, buttons);
    // Held values are reset only when the click was handled.
    if (result != kMouseEventNotHandled) reset();
    return result;
}

}  // namespace orv
