#pragma once

#include <atomic>
#include <cstdint>

#include "editor/EditorMeters.h"
#include "editor/ParameterMirror.h"
#include "presets/CPresetSystemEditor.h"

namespace orv {

class CAutoBlack;
class CBitmap;
class CBits;
class CCalibButton;
class CControl;
class CModeButton;
class CMorixBcklitButton;
class CMorixButton;
class CMyKnob;
class CNoiseShape;
class COrvTextEdit;
class COversamplingButton;
class CSpeedSwitch;
class MeterSource;
class MyFrame;

// The product's editor object. It exists for the effect's whole life; its window opens on request
// and then holds every control of the layout. Parameter changes may arrive on any thread: they
// are published to a mirror and reach the controls on the next working idle pass, on the
// user-interface thread, which alone touches the controls.
class Editor : public CPresetSystemEditor {
public:
    static constexpr int16_t kWidth = 524;
    static constexpr int16_t kHeight = 462;
    static constexpr uint32_t kIdleIntervalMs = 40;
    static constexpr uint32_t kPrefsFlashMs = 500;
    using TickSource = uint32_t (*)();

    explicit Editor(CPresetSystemEffect* effect);
    ~Editor() override;

    bool open(void* parentWindow) override;
    void close() override;
    void idle() override;
    void setParameter(int32_t index, float value) override;
    void valueChanged(CControl* control) override;
    bool saveMeteringPrefs() override;

    // Latency shown in the info panel.
    void setLatency(int32_t samples) { latencySamples.store(samples, std::memory_order_relaxed); }
    int32_t getLatency() const { return latencySamples.load(std::memory_order_relaxed); }
    // Drops the held values of the meters and readouts.
    void resetMeters();

    // The clock of the idle throttle (the system tick count unless set); restarts the throttle.
    void setTickSource(TickSource source);
    // Where idle reads the meters (the effect unless set).
    void setMeterSource(MeterSource* source) { meters = source; }
    MyFrame* getMyFrame() const { return myFrame; }

private:
    CBitmap* makeBitmap(int32_t resourceId) const;
    CMyKnob* addKnob(const CRect& size, int32_t tag, int32_t resourceId, int32_t frameHeight);
    CMorixBcklitButton* addBacklitButton(const CRect& size, int32_t tag, int32_t resourceId, bool storesPrefs);
    CMorixButton* addButton(const CRect& size, int32_t tag, int32_t resourceId, bool storesPrefs);
    // Adds a control with its value from the effect's parameter `index` (when given).
    void addWithValue(CControl* control, int32_t index);
    // Rows of the layout built in EditorControlRows.cpp.
    void addModeButton();
    void addRequantiseControls();
    void addTransShapeSwitch();
    void addValueFields();
    // Their side of a parameter change, and of the window closing.
    void applyToControlRows(int32_t index, float value);
    void forgetControlRows();
    void setAttShowButtons(float value);
    void applyParameter(int32_t index, float value);
    void setPrefsFlash(bool on);
    float parameter(int32_t index) const;

    MyFrame* myFrame = nullptr;
    MeterSource* meters;
    ParameterMirror mirror;
    TickSource ticks;

    // Rows of the layout that exist in this window; null while it is closed.
    CMorixBcklitButton* detectorOrderButton = nullptr;
    CMorixBcklitButton* quantizeButton = nullptr;
    CMorixBcklitButton* attZoomButton = nullptr;
    CMorixBcklitButton* meterOvsButton = nullptr;
    CMorixBcklitButton* attShowButtons[3] = {};
    COversamplingButton* oversampleButton = nullptr;
    CMorixButton* powerButton = nullptr;
    CMorixButton* autoOutButton = nullptr;
    CMorixButton* postMeterButton = nullptr;
    CModeButton* modeButton = nullptr;
    CAutoBlack* autoBlackButton = nullptr;
    CBits* bitsSelector = nullptr;
    CNoiseShape* noiseShapeSelector = nullptr;
    CCalibButton* calibButton = nullptr;
    CSpeedSwitch* transShapeSwitch = nullptr;
    COrvTextEdit* driveField = nullptr;
    COrvTextEdit* outputField = nullptr;
    COrvTextEdit* transientField = nullptr;
    COrvTextEdit* releaseField = nullptr;
    COrvTextEdit* levellerField = nullptr;
    COrvTextEdit* linkField = nullptr;
    CMyKnob* driveKnob = nullptr;
    CMyKnob* outputKnob = nullptr;
    CMyKnob* transientKnob = nullptr;
    CMyKnob* releaseKnob = nullptr;
    CMyKnob* levellerKnob = nullptr;
    CMyKnob* linkKnob = nullptr;
    EditorMeters meterViews_;

    std::atomic<int32_t> latencySamples{0};
    uint32_t lastIdleTicks;
    uint32_t prefsFlashTicks;
};

}  // namespace orv
