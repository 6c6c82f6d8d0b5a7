#pragma once

#include "editor/CReadout.h"
#include "editor/CTextPrinter2Color.h"

namespace orv {

// The peak readout under a level meter: the highest peak per channel since the last reset, in
// dBFS (peak mode) or dB relative to the K scale's reference, red above 0 dBFS. No decay.
class CMeterLCD : public CReadout, public CTextPrinter2Color {
public:
    static constexpr float kResetDb = -120.0f;

    // Fonts: the grey and the red display sets.
    CMeterLCD(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* windowBackground,
              CBitmap* greyFont, CBitmap* redFont);

    void update(float peakL, float peakR);
    void setMode(int32_t mode);
    void reset() override;

    void draw(CDrawContext* context) override;

private:
    void drawValue(CDrawContext* context, Channel channel, float heldDb, float offsetDb);

    float heldPeakDbL = kResetDb;
    float heldPeakDbR = kResetDb;
    int32_t mode = 0;
};

}  // namespace orv
