#pragma once

#include "presets/HoveredButton.h"

namespace orv {

// A file button: the listener hears 0.5 for a click of the right button alone (which asks for the
// file's bytes in reverse order) and 1.0 for any other left or right click. The file dialog runs
// inside that notification; the button is released as soon as it returns. Sub-images: normal,
// hovered, pressed.
class CSaveLoadButton : public HoveredButton {
public:
    CSaveLoadButton(const CRect& size, CControlListener* listener, int32_t tag, CCoord subImageHeight,
                    CBitmap* bitmap, const CPoint& offset);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
};

}  // namespace orv
