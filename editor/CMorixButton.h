#pragma once

#include "editor/COrvOnOffButton.h"

namespace orv {

// A plain on/off button from a strip of view-high frames: 0 off, 1 on, 2 *stored* (shown while
// `flash` is set). A left click toggles between the step centres 0.25 and 0.75; when the button
// stores preferences, a right click stores the metering preferences through its listener.
class CMorixButton : public COrvOnOffButton {
public:
    CMorixButton(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background, bool storesPrefs);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;

    void setFlash(bool on);
    bool getFlash() const { return flash != 0; }
    bool getStoresPrefs() const { return storesPrefs != 0; }

protected:
    // The frame's source row for the current state.
    CCoord stateRow() const;

private:
    uint8_t storesPrefs;
    uint8_t flash = 0;
};

}  // namespace orv
