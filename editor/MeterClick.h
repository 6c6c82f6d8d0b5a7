#pragma once

#include "gui/CControl.h"

namespace orv {

// A left click on a meter or readout: the listener hears it (its tag makes the editor reset every
// meter) and the view redraws. Other buttons are not the meters' business.
inline CMouseEventResult reportMeterClick(CControl& meter, const CButtonState& buttons) {
    if (!(buttons & kLButton)) return kMouseEventNotHandled;
    meter.valueChanged();
    meter.invalid();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

}  // namespace orv
