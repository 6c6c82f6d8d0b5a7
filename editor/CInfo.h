#pragma once

#include <cstdint>

#include "editor/CTextPrinter.h"
#include "gui/CControl.h"

namespace orv {

// The logo's click area and the information panel it opens: product, version, the current
// processing latency and credits. While open the panel is the frame's modal view: every mouse
// event goes to it, the next left click closes it, and the frame draws it over everything.
class CInfo : public CControl, public CTextPrinter {
public:
    // The panel's rectangle while open, in window pixels.
    static CRect panelRect() { return CRect(43, 294, 481, 430); }

    CInfo(const CRect& size, CBitmap* font);

    void setLatency(int32_t samples);
    int32_t getLatency() const { return latency; }
    bool isOpen() const { return open != 0; }

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;

private:
    uint8_t open = 0;
    int32_t latency = 0;
    CRect closedRect;
};

}  // namespace orv
