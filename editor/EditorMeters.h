#pragma once

#include <cstdint>

#include "editor/MeterSource.h"

namespace orv {

class CControlListener;
class CFrame;
class CInfo;
class CMeterGR;
class CMeterIn;
class CMeterLCD;
class CMeterLCDGR;
class CMeterOut;
class ImageLibrary;

// The window's measuring side: the three bar meters, their three readouts and the info panel.
// It places them on the frame, feeds them the engine's readings and resets them; all of it on the
// user-interface thread. The views belong to the frame; the pointers are null while it is closed.
class EditorMeters {
public:
    static constexpr int32_t kTag = 27;

    // The logo's click area (closed panel); it shows `latency` when opened.
    void addInfoPanel(CFrame& frame, const ImageLibrary& images, int32_t latency);
    // The meters and readouts, each reporting clicks to `listener`.
    void addMeters(CFrame& frame, const ImageLibrary& images, CControlListener* listener, int32_t mode, bool zoom);
    // Forgets the views (the frame is closing and takes them with it).
    void clear();

    // One idle pass's readings (MeterSource order), at tick `now`.
    void feed(uint32_t now, const float values[MeterSource::kValueCount]);
    void setMode(int32_t mode);
    void setZoom(bool on);
    void setLatency(int32_t samples);

    // Every held value of every meter and readout.
    void resetAll();
    // The input meter and its readout ("PostMeter" moves what they measure).
    void resetInput();
    // The gain-reduction meter's holds, and with `readoutToo` its readout.
    void resetGainReduction(bool readoutToo);

    CInfo* info() const { return infoPanel; }

private:
    CMeterIn* inMeter = nullptr;
    CMeterOut* outMeter = nullptr;
    CMeterGR* grMeter = nullptr;
    CMeterLCD* inReadout = nullptr;
    CMeterLCD* outReadout = nullptr;
    CMeterLCDGR* grReadout = nullptr;
    CInfo* infoPanel = nullptr;
};

}  // namespace orv
