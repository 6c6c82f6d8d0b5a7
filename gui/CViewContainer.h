#pragma once

#include <vector>

#include "gui/CColor.h"
#include "gui/CView.h"

namespace orv {

// A view holding other views, drawn in the order they were added (later ones on top). The
// container owns its children: adding takes over the creator's reference, removing drops it.
class CViewContainer : public CView {
public:
    explicit CViewContainer(const CRect& size);
    ~CViewContainer() override;

    virtual bool addView(CView* view);
    virtual bool removeView(CView* view, bool withForget = true);
    virtual void removeAll(bool withForget = true);
    bool isChild(const CView* view) const;
    int32_t getNbViews() const { return static_cast<int32_t>(children_.size()); }
    CView* getView(int32_t index) const;
    // The topmost visible, mouse-enabled child under the point; null when none.
    virtual CView* getViewAt(const CPoint& where) const;

    void drawRect(CDrawContext* context, const CRect& updateRect) override;
    void draw(CDrawContext* context) override;
    bool isDirty() const override;
    // Drawn where no background bitmap covers the container.
    void setBackgroundColor(const CColor& color) {
        backgroundColor_ = color;
        setDirty(true);
    }
    // Adds the rectangle of every dirty view inside this one to `region`.
    virtual void collectDirtyRects(std::vector<CRect>& region) const;

protected:
    // Background and children, each clipped to `updateRect`.
    void drawBackgroundRect(CDrawContext* context, const CRect& updateRect);
    std::vector<CView*> children_;
    CColor backgroundColor_{0, 0, 0, 255};
};

}  // namespace orv
