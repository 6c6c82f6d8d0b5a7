#pragma once

#include "editor/CQuantizeSelector.h"

namespace orv {

// The "NoiseShape" selector: off or types A to F ("off" is never greyed).
class CNoiseShape : public CQuantizeSelector {
public:
    CNoiseShape(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background);

protected:
    int32_t stateFrame() const override { return index + (quantize && index != 0 ? 6 : 0); }
};

}  // namespace orv
