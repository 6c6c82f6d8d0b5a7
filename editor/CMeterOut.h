#pragma once

#include "editor/CLevelMeter.h"

namespace orv {

// The output meter: bars at x 320 and 363, the scale between them.
class CMeterOut : public CLevelMeter {
public:
    CMeterOut(const CRect& size, CControlListener* listener, int32_t tag, const Bitmaps& bitmaps)
        : CLevelMeter(size, listener, tag, bitmaps, Place{320, 363, CRect(335, 38, 362, 405)}) {}
};

}  // namespace orv
