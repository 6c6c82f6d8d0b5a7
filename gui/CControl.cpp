/*
 * The control base keeps the value clamped between min and max, and marks the view dirty only when
 * clamping leaves a real change. Edits are bracketed by beginEdit and endEdit, which keep a
 * nesting count and pass the start and end to the listener and, by tag, to the frame's editor.
 * reportStepChange and checkDefaultValue wrap a one-step change in a full gesture.
 */
#include "gui/CControl.h"

#include <cmath>

#include "gui/CBitmap.h"
#include "gui/CFrame.h"
#include "gui/VSTGUIEditorInterface.h"

namespace orv {

CControl::CControl(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background)
    : CView(size), tag_(tag), listener_(listener) {
    setBackground(background);
}

void CControl::setValue(float value) {
    // NaN stays out: it would pass every comparison below.
    if (std::isnan(value)) return;
    const float old = value_;
    value_ = value;
    bounceValue();
    // The comparison is made after clamping. With max 1 and value 1, setValue(3) clamps back to 1
    // and nothing is redrawn.
    if (value_ != old) setDirty(true);
}

void CControl::bounceValue() {
    // Max is tested first, so when min is above max the value ends at min.
    if (value_ > max_) value_ = max_;
    if (value_ < min_) value_ = min_;
}

void CControl::setTag(int32_t tag) {
    if (listener_) listener_->controlTagWillChange(this);
    tag_ = tag;
    if (listener_) listener_->controlTagDidChange(this);
}

void CControl::valueChanged() {
    if (listener_) listener_->valueChanged(this);
}

void CControl::beginEdit() {
    ++editing_;
    if (listener_) listener_->controlBeginEdit(this);
    if (CFrame* frame = getFrame())
        if (VSTGUIEditorInterface* editor = frame->getEditor()) editor->beginEdit(tag_);
}

void CControl::endEdit() {
    // The guard keeps the count at zero on an unmatched endEdit. The editor and listener still
    // hear of it, in the reverse of beginEdit's order.
    if (editing_ > 0) --editing_;
    if (CFrame* frame = getFrame())
        if (VSTGUIEditorInterface* editor = frame->getEditor()) editor->endEdit(tag_);
    if (listener_) listener_->controlEndEdit(this);
}

void CControl::reportStepChange() {
    invalid();
    beginEdit();
    valueChanged();
    endEdit();
}

bool CControl::checkDefaultValue(CButtonState buttons) {
    // This is exact equality: the left button with Control plus Shift, for example, returns false
    // and leaves the value alone.
    if (buttons != (kLButton | kControl)) return false;
    beginEdit();
    const float old = value_;
    value_ = default_;
    bounceValue();
    // The gesture is begun and ended even when the value was already at the default; only
    // valueChanged and the redraw are skipped.
    if (value_ != old) {
        setDirty(true);
        valueChanged();
    }
    endEdit();
    return true;
}

}  // namespace orv
