#pragma once

#include <cstdint>

#include "gui/CControlListener.h"
#include "gui/CView.h"

namespace orv {

// A view with a value in a range (0..1 unless set), a default value, a tag that names it to its
// listener, and an edit gesture that the frame's editor hears about by tag.
class CControl : public CView {
public:
    CControl(const CRect& size, CControlListener* listener = nullptr, int32_t tag = 0, CBitmap* background = nullptr);

    // Holds the value within the range; a change marks the view dirty.
    virtual void setValue(float value);
    float getValue() const { return value_; }
    virtual void setMin(float value) { min_ = value; }
    float getMin() const { return min_; }
    virtual void setMax(float value) { max_ = value; }
    float getMax() const { return max_; }
    float getRange() const { return max_ - min_; }
    virtual void setDefaultValue(float value) { default_ = value; }
    float getDefaultValue() const { return default_; }
    // The value held within the range again after arithmetic.
    virtual void bounceValue();

    virtual void setTag(int32_t tag);
    int32_t getTag() const { return tag_; }
    virtual void setListener(CControlListener* listener) { listener_ = listener; }
    CControlListener* getListener() const { return listener_; }

    // Tells the listener that the user changed the value.
    virtual void valueChanged();
    // The start and end of a user's gesture: to the listener and, by tag, to the frame's editor.
    virtual void beginEdit();
    virtual void endEdit();
    bool isEditing() const { return editing_ > 0; }

    // A change the user made in one step (a wheel notch): redraw, and tell it as a whole gesture.
    void reportStepChange();

    // Exactly the left button with Control: the value goes to the default as one gesture.
    virtual bool checkDefaultValue(CButtonState buttons);

    void setBackOffset(const CPoint& offset) {
        backOffset_ = offset;
        setDirty(true);
    }
    const CPoint& getBackOffset() const { return backOffset_; }

protected:
    float value_ = 0.0f;
    float min_ = 0.0f;
    float max_ = 1.0f;
    float default_ = 0.5f;
    int32_t tag_;
    CControlListener* listener_;
    CPoint backOffset_;

private:
    int32_t editing_ = 0;
};

}  // namespace orv
