#pragma once

#include "editor/CLevelMeter.h"

namespace orv {

// The input meter: bars at x 150 and 191, the scale between them.
class CMeterIn : public CLevelMeter {
public:
    CMeterIn(const CRect& size, CControlListener* listener, int32_t tag, const Bitmaps& bitmaps)
        : CLevelMeter(size, listener, tag, bitmaps, Place{150, 191, CRect(164, 38, 191, 405)}) {}
};

}  // namespace orv
