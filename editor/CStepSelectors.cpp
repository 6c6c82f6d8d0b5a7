// The three selectors: how each keeps its index and which frame it shows.
#include "editor/CBits.h"
#include "editor/CCalibButton.h"
#include "editor/CNoiseShape.h"
#include "vst/StepHelpers.h"

namespace orv {

namespace {
// Number of choices for the bits, noise-shape and calibration selectors.
constexpr int32_t kBitsSteps = 5;
constexpr int32_t kNoiseShapeSteps = 7;
constexpr int32_t kCalibrateSteps = 4;
// The tick source counts milliseconds, so bit 8 flips every 256 ms and sets the blink's
// half-period.
constexpr uint32_t kBlinkBit = 1u << 8;
}  // namespace

void CQuantizeSelector::setQuantize(float v) {
    // Quantize is kept as step 0 or 1 of 2.
    quantize = clampedStepIndex(v, 2);
    setDirty(true);
}

void CQuantizeSelector::setIndex(float v) {
    // The index is taken from the parameter before setValue, so the index and the value agree
    // without going through takeIndex.
    index = clampedStepIndex(v, steps);
    setValue(v);
    setDirty(true);
}

CBits::CBits(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background)
    : CQuantizeSelector(size, listener, tag, background, kBitsSteps, 310, 21) {}

CNoiseShape::CNoiseShape(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background)
    : CQuantizeSelector(size, listener, tag, background, kNoiseShapeSteps, 403, 21) {}

CCalibButton::CCalibButton(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background)
    : CStepSelector(size, listener, tag, background, kCalibrateSteps, 217, 20) {}

// The calibration selector stores no index of its own; it reads it back from its value every time.
int32_t CCalibButton::currentIndex() const { return clampedStepIndex(value_, kCalibrateSteps); }

int32_t CCalibButton::stateFrame() const {
    // The strip holds L, R, L+R; the choices run off, left, l+r, right.
    static constexpr int32_t kFrameOfIndex[kCalibrateSteps] = {0, 1, 3, 2};
    const int32_t frame = kFrameOfIndex[currentIndex()];
    // A chosen channel alternates with the frame three further on while the blink bit is clear;
    // off (frame 0) never blinks. Example: index 2 maps to frame 3, or frame 6 during the blink.
    return frame != 0 && (blinkTicks & kBlinkBit) == 0 ? frame + 3 : frame;
}

void CCalibButton::tick(uint32_t now) {
    blinkTicks = now;
    // Only a chosen channel blinks, so only then is a redraw requested.
    if (currentIndex() != 0) setDirty(true);
}

}  // namespace orv
