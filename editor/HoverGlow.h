#pragma once

#include "gui/CBitmap.h"
#include "gui/CView.h"

namespace orv {

// The glow a button shows while the mouse is over it: a bitmap with alpha drawn over the whole
// view from its top-left corner. Holds its own reference to the bitmap.
class HoverGlow {
public:
    explicit HoverGlow(CBitmap* glow) : glow_(glow) {
        if (glow_) glow_->remember();
    }
    ~HoverGlow() {
        if (glow_) glow_->forget();
    }
    HoverGlow(const HoverGlow&) = delete;
    HoverGlow& operator=(const HoverGlow&) = delete;

    bool hovered() const { return hover_ != 0; }
    void draw(CDrawContext* context, const CRect& viewSize) const {
        if (hover_ && glow_) glow_->draw(context, viewSize);
    }
    CMouseEventResult enter(CView& view) { return set(view, 1); }
    CMouseEventResult exit(CView& view) { return set(view, 0); }

private:
    CMouseEventResult set(CView& view, int32_t hover) {
        hover_ = hover;
        view.setDirty(true);
        return kMouseEventHandled;
    }

    CBitmap* glow_;
    int32_t hover_ = 0;
};

}  // namespace orv
