/*
 * Turns presses into step changes by vertical zone. The upper and lower zones step at once through
 * selectIndex, which stores the index with the subclass's takeIndex and sets the matching step
 * value. The middle zone opens an edit gesture, arms a click and tracks lastY, so moves while the
 * button is held drag the value. onMouseUp then steps round if the press is still armed, and ends
 * the edit. Moves without a button only update the hover zone, which draw overlays from the
 * strip's overlay frame. Subclasses supply currentIndex, takeIndex and stateFrame.
 */
#include "editor/CStepSelector.h"

#include <cmath>

#include "gui/CBitmap.h"
#include "vst/StepHelpers.h"

namespace orv {

namespace {
// Vertical pixels of drag per unit of value: about 67 pixels cover the range.
constexpr float kDragPerPixel = 0.015f;
// A middle-zone press that moves more than this at once is a drag, not a click.
constexpr float kClickSlop = 2.0f;
// Zone bounds, in rows from the view's top: upper through row 16, lower from row 21, middle in
// between. The upper hover overlay is 11 rows high.
constexpr CCoord kUpperZoneEnd = 16;
constexpr CCoord kLowerZoneStart = 21;
constexpr CCoord kUpperOverlayRows = 11;
}  // namespace

CStepSelector::CStepSelector(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
                             int32_t steps, CCoord overlayRow, CCoord lowerOverlayTop)
    : CControl(size, listener, tag, background), steps(steps), overlayRow(overlayRow),
      lowerOverlayTop(lowerOverlayTop) {}

CStepSelector::Zone CStepSelector::zoneAt(CCoord y) const {
    // The bounds are truncated to whole pixels. Example: with the top at 100.5, y ≤ 116 is the
    // upper zone.
    if (y <= std::trunc(size_.top + kUpperZoneEnd)) return Zone::upper;
    if (y >= std::trunc(size_.top + kLowerZoneStart)) return Zone::lower;
    return Zone::middle;
}

void CStepSelector::selectIndex(int32_t index) {
    takeIndex(index);
    value_ = stepValue(index, steps);
    valueChanged();
    invalid();
}

CMouseEventResult CStepSelector::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!(buttons & kLButton)) return kMouseEventNotHandled;
    // Every press disarms first, so an armed state left from an earlier press cannot step on this
    // release.
    clickArmed = 0;
    switch (zoneAt(where.y)) {
        // Steps are held at the ends. Example: with 5 steps, index 4 stays 4 here, while a middle
        // click would wrap it to 0.
        case Zone::upper: selectIndex(std::min(currentIndex() + 1, steps - 1)); break;
        case Zone::lower: selectIndex(std::max(currentIndex() - 1, 0)); break;
        case Zone::middle:
            // The edit is opened only for a middle press; onMouseUp closes it.
            beginEdit();
            lastY = static_cast<float>(where.y);
            clickArmed = 1;
            // This return, unlike the one below, asks for move and up events.
            return kMouseEventHandled;
    }
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

CMouseEventResult CStepSelector::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (buttons & kLButton) {
        // Without a listener, a drag is not handled at all.
        if (!listener_) return kMouseEventNotHandled;
        const float d = lastY - static_cast<float>(where.y);
        // At 0.015 per pixel, about 67 pixels cover a range of 1. Moving up gives a positive d.
        value_ += d * kDragPerPixel;
        bounceValue();
        // A single move of more than 2 pixels turns the press into a drag. Smaller jitter still
        // nudges the value but keeps the click armed.
        if (std::fabs(d) > kClickSlop) clickArmed = 0;
        lastY = static_cast<float>(where.y);
        valueChanged();
        invalid();
        return kMouseEventHandled;
    }
    const Zone zone = zoneAt(where.y);
    hover = zone == Zone::upper ? kUpperHover : zone == Zone::lower ? kLowerHover : kMiddleHover;
    // The hover change is shown through the dirty flag, not invalid.
    setDirty(true);
    return kMouseEventHandled;
}

CMouseEventResult CStepSelector::onMouseUp(CPoint& where, const CButtonState& buttons) {
    (void)where, (void)buttons;
    if (clickArmed) {
        clickArmed = 0;
        // The step wraps round. Example: with 5 steps, index 4 goes to 0.
        selectIndex((currentIndex() + 1) % steps);
    }
    endEdit();
    return kMouseEventHandled;
}

CMouseEventResult CStepSelector::onMouseExited(CPoint& where, const CButtonState& buttons) {
    (void)where, (void)buttons;
    hover = kNoHover;
    setDirty(true);
    return kMouseEventHandled;
}

bool CStepSelector::onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) {
    (void)where, (void)buttons;
    // Example: 5 steps make a grid of 4, so one notch is 0.25.
    const float grid = static_cast<float>(steps - 1);
    const float old = value_;
    if (distance > 0.1f) value_ += 1.0f / grid;
    if (distance < -0.1f) value_ -= 1.0f / grid;
    // Snaps to the grid. Example: 0.3 + 0.25 = 0.55, trunc(2.2 + 0.5) = 2, giving 0.5.
    value_ = std::trunc(value_ * grid + 0.5f) / grid;
    bounceValue();
    if (value_ != old) {
        // The stored index follows the wheel only when the value actually moved.
        takeIndex(clampedStepIndex(value_, steps));
        valueChanged();
        invalid();
    }
    return true;
}

void CStepSelector::draw(CDrawContext* context) {
    if (background_) {
        const CCoord h = getHeight();
        // Frames are one view high, so the state frame's source row is stateFrame × height.
        background_->draw(context, size_, CPoint(0, stateFrame() * h));
        const CCoord top = size_.top;
        switch (hover) {
            case kUpperHover:
                // Each overlay copies the same rows from the overlay frame starting at overlayRow,
                // so it lines up exactly with the frame below. Upper: the first 11 rows. Middle:
                // from row 11 to 11 rows above the bottom. Lower: from lowerOverlayTop to the
                // bottom.
                background_->draw(context, CRect(size_.left, top, size_.right, top + kUpperOverlayRows),
                                  CPoint(0, overlayRow));
                break;
            case kMiddleHover:
                background_->draw(context,
                                  CRect(size_.left, top + kUpperOverlayRows, size_.right, size_.bottom - kUpperOverlayRows),
                                  CPoint(0, overlayRow + kUpperOverlayRows));
                break;
            case kLowerHover:
                background_->draw(context, CRect(size_.left, top + lowerOverlayTop, size_.right, size_.bottom),
                                  CPoint(0, overlayRow + lowerOverlayTop));
                break;
            default: break;
        }
    }
    setDirty(false);
}

}  // namespace orv
