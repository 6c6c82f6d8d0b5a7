/*
 * Builds the plugin window, keeps the controls in step with the effect's parameters, and sends
 * control changes back to the effect. open creates the frame and adds the controls in drawing
 * order; close clears every pointer after the base closes. setParameter only publishes into the
 * mirror. idle drains the mirror on the window's thread at most once per kIdleIntervalMs, then
 * feeds the meters, ends the stored-prefs flash and ticks the calibration button. valueChanged
 * routes by tag: most tags become automated parameters, the three att-show buttons are merged into
 * one bit mask, and meter-related tags also reset the meters.
 */
#include "editor/Editor.h"

#include "editor/CCalibButton.h"
#include "editor/CModeButton.h"
#include "editor/CMorixBcklitButton.h"
#include "editor/CMorixButton.h"
#include "editor/CMyKnob.h"
#include "editor/COversamplingButton.h"
#include "editor/MeterMode.h"
#include "editor/MeterSource.h"
#include "editor/MyFrame.h"
#include "editor/EditorIndices.h"
#include "gui/CBitmap.h"
#include "platform/TickClock.h"
#include "presets/CPresetSystemEffect.h"
#include "vst/StepHelpers.h"

namespace orv {

using namespace editorindex;

namespace {

// Editor-only tags.
constexpr int32_t kMeterTag = EditorMeters::kTag;
// The three att-show buttons use tags 28 to 30; kLastEditorTag is the highest tag valueChanged
// handles here.
constexpr int32_t kAttShowTag0 = 28;
constexpr int32_t kLastEditorTag = 30;

// Every knob strip holds 101 frames.
constexpr int32_t kKnobFrames = 101;

}  // namespace

Editor::Editor(CPresetSystemEffect* effect)
    : CPresetSystemEditor(effect), meters(dynamic_cast<MeterSource*>(effect)), ticks(&tickCountMs) {
    // A VST ERect is ordered top, left, bottom, right, so height comes before width here.
    rect = ERect{0, 0, kHeight, kWidth};
    // Both timers start at the current tick. The first idle pass waits a full interval, and the
    // nonzero flash tick lets idle clear the flash once kPrefsFlashMs has passed.
    lastIdleTicks = prefsFlashTicks = ticks();
}

Editor::~Editor() { close(); }

void Editor::setTickSource(TickSource source) {
    // Both stamps are re-read from the new source; differences against readings from the old clock
    // would mean nothing.
    ticks = source;
    lastIdleTicks = prefsFlashTicks = ticks();
}

// Reads 0 when there is no effect.
float Editor::parameter(int32_t index) const { return effect_ ? effect_->getParameter(index) : 0.0f; }

CBitmap* Editor::makeBitmap(int32_t resourceId) const { return new CBitmap(resourceId, images()); }

void Editor::addWithValue(CControl* control, int32_t index) {
    // A negative index adds the control without setting a starting value.
    if (index >= 0) control->setValue(parameter(index));
    myFrame->addView(control);
}

CMyKnob* Editor::addKnob(const CRect& size, int32_t tag, int32_t resourceId, int32_t frameHeight) {
    CBitmap* strip = makeBitmap(resourceId);
    auto* knob = new CMyKnob(size, this, tag, kKnobFrames, frameHeight, strip, CPoint(0, 0));
    // Drops the reference makeBitmap created, once the knob has been built with the strip.
    strip->forget();
    addWithValue(knob, tag);
    return knob;
}

CMorixBcklitButton* Editor::addBacklitButton(const CRect& size, int32_t tag, int32_t resourceId, bool storesPrefs) {
    CBitmap* strip = makeBitmap(resourceId);
    CBitmap* glow = makeBitmap(kGlowBitmap);
    auto* button = new CMorixBcklitButton(size, this, tag, strip, glow, storesPrefs);
    strip->forget();
    glow->forget();
    // Buttons with tags past kPostMeter (the att-show buttons) get no value here; open sets them
    // from the att-show mask afterwards.
    addWithValue(button, tag <= kPostMeter ? tag : -1);
    return button;
}

CMorixButton* Editor::addButton(const CRect& size, int32_t tag, int32_t resourceId, bool storesPrefs) {
    CBitmap* strip = makeBitmap(resourceId);
    auto* button = new CMorixButton(size, this, tag, strip, storesPrefs);
    strip->forget();
    addWithValue(button, tag);
    return button;
}

bool Editor::open(void* parentWindow) {
    // The parent only: the strip comes last, on top of the layout.
    AEffGUIEditor::open(parentWindow);
    CBitmap* background = makeBitmap(kBackgroundBitmap);
    // The window is as large as its background; without the image it keeps its fixed size.
    const CRect size = background->isLoaded() ? CRect(0, 0, background->getWidth(), background->getHeight())
                                              : CRect(0, 0, kWidth, kHeight);
    auto* newFrame = new MyFrame(size, this);
    newFrame->setBackground(background);
    background->forget();
    // If the frame cannot be opened, open returns false before myFrame is set, so no control is
    // added.
    if (!openFrame(newFrame)) return false;
    myFrame = newFrame;
    // Changes published before this point are in the values read below.
    mirror.clear();

    // The layout's rows, in drawing order (later rows draw over earlier ones).
    detectorOrderButton = addBacklitButton(CRect(44, 40, 77, 59), kDetectorOrder, 139, false);
    {
        CBitmap* strip = makeBitmap(140);
        CBitmap* glow = makeBitmap(kGlowBitmap);
        oversampleButton = new COversamplingButton(CRect(81, 40, 114, 59), this, kOversample, strip, glow);
        strip->forget();
        glow->forget();
        addWithValue(oversampleButton, kOversample);
    }
    addModeButton();
    quantizeButton = addBacklitButton(CRect(412, 40, 445, 59), kQuantize, 162, false);
    addRequantiseControls();
    attZoomButton = addBacklitButton(CRect(269, 265, 302, 284), kAttZoom, 144, true);
    attShowButtons[0] = addBacklitButton(CRect(224, 265, 257, 284), kAttShowTag0, 164, true);
    attShowButtons[1] = addBacklitButton(CRect(224, 230, 257, 249), kAttShowTag0 + 1, 165, true);
    attShowButtons[2] = addBacklitButton(CRect(269, 230, 302, 249), kAttShowTag0 + 2, 166, true);
    // The att-show parameter holds a three-bit mask in 8 steps. Example: mask 5 turns on buttons 0
    // and 2.
    const int32_t mask = clampedStepIndex(parameter(kAttShow), 8);
    for (int32_t bit = 0; bit < 3; ++bit) attShowButtons[bit]->setValue((mask >> bit) & 1 ? 1.0f : 0.0f);

    transientKnob = addKnob(CRect(55, 169, 105, 217), kTransient, 152, 48);
    transientKnob->setDefaultValue(0.2f);
    transientKnob->sensitivity = 0.7f;
    transientKnob->wheelStep = 0.05f;
    releaseKnob = addKnob(CRect(56, 267, 105, 314), kRelease, 153, 47);
    releaseKnob->setDefaultValue(0.7237f);
    releaseKnob->sensitivity = 0.7f;
    releaseKnob->wheelStep = 0.05f;
    levellerKnob = addKnob(CRect(421, 169, 469, 216), kLeveller, 147, 47);
    levellerKnob->setDefaultValue(1.0f);
    levellerKnob->sensitivity = 0.7f;
    // With a step of 1/24, 24 wheel notches cover the leveller's range; the drive knob's 1/96
    // needs 96.
    levellerKnob->wheelStep = 1.0f / 24.0f;
    linkKnob = addKnob(CRect(421, 267, 469, 314), kLink, 148, 47);
    linkKnob->setDefaultValue(1.0f);
    linkKnob->sensitivity = 0.7f;
    linkKnob->wheelStep = 0.05f;
    addTransShapeSwitch();
    powerButton = addButton(CRect(245, 400, 280, 435), kPower, 149, false);
    driveKnob = addKnob(CRect(52, 349, 108, 404), kDrive, 150, 55);
    driveKnob->wheelStep = 1.0f / 96.0f;
    outputKnob = addKnob(CRect(417, 349, 475, 405), kOutput, 151, 56);
    outputKnob->setDefaultValue(1.0f);
    outputKnob->wheelStep = 1.0f / 24.0f;
    autoOutButton = addButton(CRect(394, 368, 412, 392), kAutoOut, 161, false);
    postMeterButton = addButton(CRect(116, 368, 134, 392), kPostMeter, 161, true);
    // The info panel is added before the meters, so the meters draw over it.
    meterViews_.addInfoPanel(*myFrame, images(), getLatency());
    addValueFields();
    meterOvsButton = addBacklitButton(CRect(269, 307, 302, 326), kMeterOvs, 160, true);
    // The meter mode combines the scale and meter-type parameters, and zoom is on for any nonzero
    // att-zoom step.
    meterViews_.addMeters(*myFrame, images(), this, meterModeOf(parameter(kScale), parameter(kMeterType)),
                          clampedStepIndex(parameter(kAttZoom), 2) != 0);
    CPresetSystemEditor::open(parentWindow);
    return true;
}

void Editor::close() {
    // The base closes first. Clearing the pointers afterwards makes setIfOpen and setPrefsFlash
    // skip controls that no longer exist.
    CPresetSystemEditor::close();
    forgetControlRows();
    detectorOrderButton = quantizeButton = attZoomButton = meterOvsButton = nullptr;
    attShowButtons[0] = attShowButtons[1] = attShowButtons[2] = nullptr;
    oversampleButton = nullptr;
    powerButton = autoOutButton = postMeterButton = nullptr;
    driveKnob = outputKnob = transientKnob = releaseKnob = levellerKnob = linkKnob = nullptr;
    meterViews_.clear();
    myFrame = nullptr;
}

void Editor::idle() {
    // Input is served at the host's rate; the work below at most every 40 ms.
    pumpWindowEvents();
    const uint32_t now = ticks();
    // Unsigned subtraction keeps the interval right even when the tick counter wraps.
    if (now - lastIdleTicks < kIdleIntervalMs) return;
    // The values stay zero when the effect has no meter source.
    float values[MeterSource::kValueCount] = {};
    if (meters) meters->getMeterValues(values);
    // Without an open frame the mirror is not drained here.
    if (myFrame) mirror.drain([this](int32_t index, float value) { applyParameter(index, value); });
    meterViews_.feed(now, values);
    meterViews_.setLatency(getLatency());
    // A flash tick of 0 means no flash is showing.
    if (prefsFlashTicks != 0 && now - prefsFlashTicks > kPrefsFlashMs) {
        setPrefsFlash(false);
        prefsFlashTicks = 0;
    }
    if (calibButton) calibButton->tick(now);
    CPresetSystemEditor::idle();
    // The stamp is taken only after the work, so the next pass waits a full interval from this
    // one.
    lastIdleTicks = now;
}

// This only publishes the change; the controls follow on the next idle pass that drains the
// mirror.
void Editor::setParameter(int32_t index, float value) { mirror.publish(index, value); }

namespace {

template <typename Control>
void setIfOpen(Control* control, float value) {
    if (control) control->setValue(value);
}

}  // namespace

void Editor::setAttShowButtons(float value) {
    const int32_t mask = clampedStepIndex(value, 8);
    // Each bit becomes step 0 or 1 of 2 for its button.
    for (int32_t bit = 0; bit < 3; ++bit) setIfOpen(attShowButtons[bit], stepValue((mask >> bit) & 1, 2));
}

// The window's side of one parameter change (user-interface thread).
void Editor::applyParameter(int32_t index, float value) {
    applyToControlRows(index, value);
    switch (index) {
        case kOutput: setIfOpen(outputKnob, value); break;
        case kDrive: setIfOpen(driveKnob, value); break;
        case kTransient: setIfOpen(transientKnob, value); break;
        case kRelease: setIfOpen(releaseKnob, value); break;
        case kLink: setIfOpen(linkKnob, value); break;
        case kOversample: setIfOpen(oversampleButton, value); break;
        case kDetectorOrder: setIfOpen(detectorOrderButton, value); break;
        case kPower: setIfOpen(powerButton, value); break;
        case kLeveller: setIfOpen(levellerKnob, value); break;
        case kMeterOvs: setIfOpen(meterOvsButton, value); break;
        case kAutoOut: setIfOpen(autoOutButton, value); break;
        case kQuantize: setIfOpen(quantizeButton, value); break;
        case kAttZoom:
            setIfOpen(attZoomButton, value);
            // Switches the meters' zoom together with the button.
            meterViews_.setZoom(clampedStepIndex(value, 2) != 0);
            break;
        case kAttShow:
            meterViews_.resetGainReduction(true);
            setAttShowButtons(value);
            break;
        // The mode needs both parameters, so the one that did not change is read from the effect.
        case kScale: meterViews_.setMode(meterModeOf(value, parameter(kMeterType))); break;
        case kMeterType: meterViews_.setMode(meterModeOf(parameter(kScale), value)); break;
        case kPostMeter: setIfOpen(postMeterButton, value); break;
        default: break;
    }
}

void Editor::valueChanged(CControl* control) {
    if (!control) return;
    CPresetSystemEditor::valueChanged(control);
    const int32_t tag = control->getTag();
    // Tags from 1000 on belong to the preset strip.
    if (tag < 0 || tag > kLastEditorTag) return;
    const float v = control->getValue();
    switch (tag) {
        case kOversample:
        case kCalibrate:
        case kMeterOvs:
            // These tags reset every meter before the change goes to the effect.
            resetMeters();
            effect_->setParameterAutomated(tag, v);
            break;
        case kAttZoom:
            meterViews_.resetGainReduction(false);
            effect_->setParameterAutomated(tag, v);
            break;
        case kPostMeter:
            meterViews_.resetInput();
            effect_->setParameterAutomated(tag, v);
            break;
        // The meter's own tag only resets the meters; it is not a parameter.
        case kMeterTag: resetMeters(); break;
        case kAttShowTag0:
        case kAttShowTag0 + 1:
        case kAttShowTag0 + 2: {
            // Example: tag 29 gives bit 2. A mask of 1 with that button turned on becomes 3, which
            // is sent as step 3 of 8.
            const int32_t bit = 1 << (tag - kAttShowTag0);
            int32_t mask = clampedStepIndex(parameter(kAttShow), 8);
            mask = stepIndex(v, 2) ? (mask | bit) : (mask & ~bit);
            effect_->setParameterAutomated(kAttShow, stepValue(mask, 8));
            break;
        }
        // These tags are not forwarded from here.
        case kScale:
        case kMeterType:
        case kAttShow:
            break;
        default:
            // Other tags up to kPostMeter are forwarded as they are; tags above it and not listed
            // are dropped.
            if (tag <= kPostMeter) effect_->setParameterAutomated(tag, v);
            break;
    }
}

void Editor::resetMeters() { meterViews_.resetAll(); }

bool Editor::saveMeteringPrefs() {
    // The flash starts now, and idle switches it off once kPrefsFlashMs has passed.
    prefsFlashTicks = ticks();
    setPrefsFlash(true);
    return CPresetSystemEditor::saveMeteringPrefs();
}

// The *stored* confirmation on the buttons of the metering settings.
void Editor::setPrefsFlash(bool on) {
    CMorixButton* const buttons[] = {attShowButtons[0], attShowButtons[1], attShowButtons[2], attZoomButton,
                                     meterOvsButton,    postMeterButton};
    // Closed buttons (null pointers) are skipped.
    for (CMorixButton* button : buttons)
        if (button) button->setFlash(on);
    if (modeButton) modeButton->setFlash(on);
}

}  // namespace orv
