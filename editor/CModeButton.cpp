/*
 * Handles the meter mode key. Clicks, drags and the wheel pick peak metering or one of three
 * scales, and each choice goes straight to the effect as an automated MeterType (parameter 18) and
 * Scale (parameter 9) value. zoneAt splits the view into peak, gap, up, middle and down bands that
 * decide what a press does. A press in the middle band starts an edit: moves then drag the scale,
 * and onMouseUp steps it round if no move went past the slop. setType and setScale take values
 * back from the host, and draw picks a frame from them and overlays the hovered band.
 */
#include "editor/CModeButton.h"

#include <algorithm>
#include <cmath>

#include "gui/CBitmap.h"
#include "presets/CPresetSystemEditor.h"
#include "vst/AudioEffect.h"
#include "vst/StepHelpers.h"

namespace orv {

namespace {

constexpr int32_t kScaleParameter = 9;
constexpr int32_t kMeterTypeParameter = 18;
constexpr int32_t kPeakType = 0;
constexpr int32_t kKSystemType = 1;
constexpr int32_t kScales = 3;
// Each frame is 62 pixels high. Frames 0 to 5 are 3·type + scale, frame 6 is the stored frame, and
// row 7 holds the hover overlays.
constexpr CCoord kFrameHeight = 62;
constexpr int32_t kStoredFrame = 6;
constexpr CCoord kOverlayRow = 7 * kFrameHeight;
// One pixel of drag moves dragValue by 0.015, so about 67 pixels cover 0 to 1, which is the whole
// scale range.
constexpr float kDragPerPixel = 0.015f;
// A move of more than 2 pixels in one event cancels the pending click.
constexpr float kClickSlop = 2.0f;

}  // namespace

CModeButton::CModeButton(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background)
    : CControl(size, listener, tag, background) {}

// Bands from the view's top are: peak below 19, gap from 19 to 29, up to 46, middle strictly
// between 46 and 50, and down from 50. Truncation applies to the up and down bounds; for example,
// top 100.5 ends the up band at 146.
CModeButton::Zone CModeButton::zoneAt(CCoord y) const {
    const CCoord top = size_.top;
    if (y < top + 19) return Zone::peak;
    if (y <= top + 29) return Zone::gap;
    if (y <= std::trunc(top + 46)) return Zone::up;
    if (y >= std::trunc(top + 50)) return Zone::down;
    return Zone::middle;
}

// Null when the listener isn't a CPresetSystemEditor; both send methods then do nothing.
AudioEffect* CModeButton::effect() const {
    auto* editor = dynamic_cast<CPresetSystemEditor*>(listener_);
    return editor ? editor->getEffect() : nullptr;
}

void CModeButton::sendType(int32_t newType) {
    if (AudioEffect* e = effect()) e->setParameterAutomated(kMeterTypeParameter, stepValue(newType, 2));
}

void CModeButton::sendScale() {
    if (AudioEffect* e = effect()) e->setParameterAutomated(kScaleParameter, stepValue(scale, kScales));
}

CMouseEventResult CModeButton::onMouseDown(CPoint& where, const CButtonState& buttons) {
    // A listener is required because every action reaches the effect or the preferences through
    // it.
    if (!(buttons & (kLButton | kRButton)) || !listener_) return kMouseEventNotHandled;
    // Only a middle-band press leaves a click pending for onMouseUp.
    clickArmed = 0;
    // The right button is checked first, so a press with both buttons stores the preferences and
    // changes nothing else.
    if (buttons & kRButton) {
        if (auto* editor = dynamic_cast<CPresetSystemEditor*>(listener_)) editor->saveMeteringPrefs();
        invalid();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    switch (zoneAt(where.y)) {
        case Zone::peak: sendType(kPeakType); break;
        case Zone::up:
            // Up and down stop at 0 and 2 rather than wrapping, and both switch to K metering.
            scale = std::min(scale + 1, kScales - 1);
            sendScale();
            sendType(kKSystemType);
            break;
        case Zone::down:
            scale = std::max(scale - 1, 0);
            sendScale();
            sendType(kKSystemType);
            break;
        case Zone::middle:
            // This is the only band that asks for move and up events; beginEdit pairs with the
            // endEdit in onMouseUp.
            beginEdit();
            lastY = static_cast<float>(where.y);
            clickArmed = 1;
            // dragValue starts at the scale's place on 0 to 1, so scale 2 starts at 1.0.
            dragValue = static_cast<float>(scale) * 0.5f;
            sendType(kKSystemType);
            return kMouseEventHandled;
        case Zone::gap: break;
    }
    invalid();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

CMouseEventResult CModeButton::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (buttons & kLButton) {
        if (!listener_) return kMouseEventNotHandled;
        // Moving up gives a positive d and raises the scale.
        const float d = lastY - static_cast<float>(where.y);
        dragValue = std::clamp(d * kDragPerPixel + dragValue, 0.0f, 1.0f);
        if (std::fabs(d) > kClickSlop) clickArmed = 0;
        lastY = static_cast<float>(where.y);
        // Rounds to the nearest of three scales: 0.74 becomes 1.98, so 1, and 0.76 becomes 2.02,
        // so 2.
        scale = static_cast<int32_t>(dragValue * 2.0f + 0.5f);
        sendScale();
        sendType(kKSystemType);
        invalid();
        return kMouseEventHandled;
    }
    const Zone zone = zoneAt(where.y);
    // Within the gap, only y exactly at top + 29 goes on and lights the upper overlay; the rest
    // keeps the previous hover.
    if (zone == Zone::gap && where.y < size_.top + 29) return kMouseEventHandled;
    hover = zone == Zone::peak ? kPeakHover : zone == Zone::down ? kLowerHover
          : zone == Zone::middle ? kMiddleHover : kUpperHover;
    setDirty(true);
    return kMouseEventHandled;
}

CMouseEventResult CModeButton::onMouseUp(CPoint& where, const CButtonState& buttons) {
    (void)where, (void)buttons;
    // Set only by a middle-band press that no larger move cancelled.
    if (clickArmed) {
        clickArmed = 0;
        // A click steps the scale round (2 goes to 0) only when type is already K; from peak it
        // just switches to K at the current scale.
        if (type == kKSystemType) {
            scale = (scale + 1) % kScales;
            sendScale();
        }
        sendType(kKSystemType);
        invalid();
    }
    endEdit();
    return kMouseEventHandled;
}

CMouseEventResult CModeButton::onMouseExited(CPoint& where, const CButtonState& buttons) {
    (void)where, (void)buttons;
    hover = kNoHover;
    setDirty(true);
    return kMouseEventHandled;
}

bool CModeButton::onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) {
    (void)buttons;
    // Distances within ±0.1 are ignored but still reported as handled.
    const int32_t notch = distance > 0.1f ? 1 : distance < -0.1f ? -1 : 0;
    if (notch == 0) return true;
    // Over the upper part, either wheel direction toggles type and sets it locally. Lower down,
    // the scale moves one step, clamped to 0 to 2.
    if (where.y < size_.top + 29) {
        type = (type + 1) % 2;
        sendType(type);
    } else {
        scale = std::clamp(scale + notch, 0, kScales - 1);
        sendScale();
    }
    invalid();
    return true;
}

void CModeButton::setType(float v) {
    // draw's frame 3·type + scale relies on type being 0 or 1 and scale being 0 to 2.
    type = clampedStepIndex(v, 2);
    setDirty(true);
}

void CModeButton::setScale(float v) {
    scale = clampedStepIndex(v, kScales);
    setDirty(true);
}

void CModeButton::setFlash(bool on) {
    const uint8_t next = on ? 1 : 0;
    // An unchanged state skips the redraw.
    if (next == flash) return;
    flash = next;
    setDirty(true);
}

void CModeButton::draw(CDrawContext* context) {
    if (background_) {
        // For example, type 1 and scale 1 give frame 4 at source row 248.
        const int32_t frame = flash ? kStoredFrame : 3 * type + scale;
        background_->draw(context, size_, CPoint(0, frame * kFrameHeight));
        const CCoord top = size_.top;
        struct Overlay {
            CCoord from, to, sourceRow;
        };
        // View rows from the top (a negative end counts from the bottom) and the overlay's rows.
        Overlay overlay{0, 0, -1};
        switch (hover) {
            case kPeakHover: overlay = {0, 19, kOverlayRow}; break;
            case kUpperHover: overlay = {20, 40, kOverlayRow + 20}; break;
            // The middle overlay stops 12 pixels above the bottom; the lower one runs to the
            // bottom.
            case kMiddleHover: overlay = {40, getHeight() - 12, kOverlayRow + 40}; break;
            case kLowerHover: overlay = {50, getHeight(), kOverlayRow + 50}; break;
            default: break;
        }
        // A sourceRow of −1 means no hover, so nothing is overlaid.
        if (overlay.sourceRow >= 0)
            background_->draw(context, CRect(size_.left, top + overlay.from, size_.right, top + overlay.to),
                              CPoint(0, overlay.sourceRow));
    }
    setDirty(false);
}

}  // namespace orv
