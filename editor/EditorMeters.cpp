/*
 * Places the bar meters, readouts and info panel on a frame, then routes each idle pass's
 * readings, mode, zoom, latency and resets to them. Each adding call builds a BitmapSet that makes
 * each needed bitmap once, shares it among the views of that call, and releases its own references
 * when the call returns. Every later call checks each pointer, so it does nothing for views that
 * are not there, as while the window is closed.
 */
#include "editor/EditorMeters.h"

#include "editor/CInfo.h"
#include "editor/CMeterGR.h"
#include "editor/CMeterIn.h"
#include "editor/CMeterLCD.h"
#include "editor/CMeterLCDGR.h"
#include "editor/CMeterOut.h"
#include "gui/CBitmap.h"
#include "gui/CFrame.h"

namespace orv {

namespace {

// Each scale id starts three consecutive bitmaps: the input scales are 131, 132 and 133, and the
// output scales are 134, 135 and 136.
enum : int32_t {
    kBackground = 128, kKUnlit = 129, kPeakLit = 130, kInScaleK20 = 131, kOutScaleK20 = 134, kGreyFont = 137,
    kRedFont = 138, kKLit = 154, kPeakUnlit = 155, kGrBar = 156, kGrScale = 167,
};

// Bitmaps made for one open: each view takes its own references, these go when it ends.
class BitmapSet {
public:
    explicit BitmapSet(const ImageLibrary& images) : images_(images) {}
    ~BitmapSet() {
        for (int32_t i = 0; i < count_; ++i) made_[i]->forget();
    }
    BitmapSet(const BitmapSet&) = delete;
    BitmapSet& operator=(const BitmapSet&) = delete;

    // A linear search by resource id means a bitmap asked for twice is one object. addMeters asks
    // for 15 distinct ids against the 16 slots.
    CBitmap* operator()(int32_t resourceId) {
        for (int32_t i = 0; i < count_; ++i)
            if (made_[i]->getResourceId() == resourceId) return made_[i];
        return made_[count_++] = new CBitmap(resourceId, images_);
    }

private:
    const ImageLibrary& images_;
    CBitmap* made_[16] = {};
    int32_t count_ = 0;
};

// Bitmaps of a level meter whose three scales start at `scaleK20` (K-20, K-14, K-12).
CLevelMeter::Bitmaps levelMeterBitmaps(BitmapSet& bitmap, int32_t scaleK20) {
    return CLevelMeter::Bitmaps{bitmap(kBackground),   bitmap(kPeakUnlit),   bitmap(kPeakLit),
                                bitmap(scaleK20),      bitmap(scaleK20 + 1), bitmap(scaleK20 + 2),
                                bitmap(kKUnlit),       bitmap(kKLit)};
}

}  // namespace

void EditorMeters::addInfoPanel(CFrame& frame, const ImageLibrary& images, int32_t latency) {
    BitmapSet bitmap(images);
    infoPanel = new CInfo(CRect(224, 370, 301, 401), bitmap(kGreyFont));
    infoPanel->setLatency(latency);
    frame.addView(infoPanel);
}

// Every view reports the same kTag, so a click on any meter reaches the listener alike. Mode and
// zoom are applied last, once all views exist, so the new views start in the current settings.
void EditorMeters::addMeters(CFrame& frame, const ImageLibrary& images, CControlListener* listener, int32_t mode,
                             bool zoom) {
    BitmapSet bitmap(images);
    inMeter = new CMeterIn(CRect(147, 38, 207, 408), listener, kTag, levelMeterBitmaps(bitmap, kInScaleK20));
    frame.addView(inMeter);
    outMeter = new CMeterOut(CRect(319, 38, 379, 406), listener, kTag, levelMeterBitmaps(bitmap, kOutScaleK20));
    frame.addView(outMeter);
    grMeter = new CMeterGR(CRect(233, 39, 291, 192), listener, kTag, bitmap(kGrScale), bitmap(kGrBar));
    frame.addView(grMeter);
    inReadout = new CMeterLCD(CRect(131, 415, 224, 426), listener, kTag, bitmap(kBackground), bitmap(kGreyFont),
                              bitmap(kRedFont));
    frame.addView(inReadout);
    outReadout = new CMeterLCD(CRect(303, 415, 396, 426), listener, kTag, bitmap(kBackground), bitmap(kGreyFont),
                               bitmap(kRedFont));
    frame.addView(outReadout);
    grReadout = new CMeterLCDGR(CRect(217, 199, 310, 210), listener, kTag, bitmap(kBackground), bitmap(kGreyFont));
    frame.addView(grReadout);
    setMode(mode);
    setZoom(zoom);
}

void EditorMeters::clear() {
    inMeter = nullptr;
    outMeter = nullptr;
    grMeter = nullptr;
    inReadout = outReadout = nullptr;
    grReadout = nullptr;
    infoPanel = nullptr;
}

void EditorMeters::feed(uint32_t now, const float v[MeterSource::kValueCount]) {
    // v: input peak L/R, output peak L/R, input RMS L/R, output RMS L/R, gain L/R.
    if (inMeter) inMeter->setLevels(now, v[0], v[1], v[4], v[5]);
    if (outMeter) outMeter->setLevels(now, v[2], v[3], v[6], v[7]);
    if (grMeter) grMeter->setGain(now, v[8], v[9]);
    // The readouts take only the peak pair, or the gain pair for the gain-reduction one, and never
    // the RMS values.
    if (inReadout) inReadout->update(v[0], v[1]);
    if (outReadout) outReadout->update(v[2], v[3]);
    if (grReadout) grReadout->update(v[8], v[9]);
}

void EditorMeters::setMode(int32_t mode) {
    if (inMeter) inMeter->setMode(mode);
    if (outMeter) outMeter->setMode(mode);
    if (inReadout) inReadout->setMode(mode);
    if (outReadout) outReadout->setMode(mode);
}

void EditorMeters::setZoom(bool on) {
    if (grMeter) grMeter->setZoom(on);
}

void EditorMeters::setLatency(int32_t samples) {
    // Skips the call when the panel already holds this latency.
    if (infoPanel && infoPanel->getLatency() != samples) infoPanel->setLatency(samples);
}

// The output meter and readout are reset here directly; input and gain reduction are reset through
// their own calls.
void EditorMeters::resetAll() {
    resetInput();
    if (outMeter) outMeter->reset();
    if (outReadout) outReadout->reset();
    resetGainReduction(true);
}

void EditorMeters::resetInput() {
    if (inMeter) inMeter->reset();
    if (inReadout) inReadout->reset();
}

// With readoutToo false, the gain-reduction readout keeps its held value and only the meter's
// holds drop.
void EditorMeters::resetGainReduction(bool readoutToo) {
    if (grMeter) grMeter->resetHold();
    if (readoutToo && grReadout) grReadout->reset();
}

}  // namespace orv
