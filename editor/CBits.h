#pragma once

#include "editor/CQuantizeSelector.h"

namespace orv {

// The "Bits" selector: 8, 12, 16, 20 or 24 bits.
class CBits : public CQuantizeSelector {
public:
    CBits(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background);

protected:
    int32_t stateFrame() const override { return 5 * quantize + index; }
};

}  // namespace orv
