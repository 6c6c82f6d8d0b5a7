#pragma once

#include <cstdint>

#include "gui/CButtonState.h"

namespace orv {

class CControl;

// Who hears about a control's changes: the user changed its value, or a gesture starts or ends.
class CControlListener {
public:
    virtual ~CControlListener() = default;
    virtual void valueChanged(CControl* control) = 0;
    virtual int32_t controlModifierClicked(CControl* control, CButtonState buttons) {
        (void)control, (void)buttons;
        return 0;
    }
    virtual void controlBeginEdit(CControl* control) { (void)control; }
    virtual void controlEndEdit(CControl* control) { (void)control; }
    virtual void controlTagWillChange(CControl* control) { (void)control; }
    virtual void controlTagDidChange(CControl* control) { (void)control; }
};

}  // namespace orv
