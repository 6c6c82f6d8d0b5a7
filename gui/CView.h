#pragma once

#include <cstdint>

#include "gui/CBaseObject.h"
#include "gui/CButtonState.h"
#include "gui/CRect.h"
#include "vst/vst2.h"

namespace orv {

class CBitmap;
class CDrawContext;
class CFrame;
class CViewContainer;

// A rectangle of the window that draws itself and may answer the mouse and the keyboard. Views sit
// in window coordinates. A view changed by code marks itself dirty; the frame redraws dirty views
// on its next idle pass. All of it runs on the user-interface thread.
class CView : public CBaseObject {
public:
    explicit CView(const CRect& size);
    ~CView() override;

    // --- drawing ---
    virtual void draw(CDrawContext* context);
    // Draws the part of the view inside `updateRect` (the whole view unless a subclass does better).
    virtual void drawRect(CDrawContext* context, const CRect& updateRect);
    virtual void setDirty(bool state = true) { dirty_ = state; }
    virtual bool isDirty() const { return dirty_; }
    // Asks for a redraw of the whole view on the frame's next idle pass.
    virtual void invalid() { setDirty(true); }
    // Asks for a redraw of part of the window.
    virtual void invalidRect(const CRect& rect);

    // --- mouse; `where` in window coordinates ---
    virtual CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseEntered(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons);
    // A wheel turn of `distance` notches (positive up); true when used.
    virtual bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons);
    virtual bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                         const CButtonState& buttons);
    virtual bool hitTest(const CPoint& where, const CButtonState& buttons = 0);

    // --- keyboard: 1 when the key was used, -1 when not ---
    virtual int32_t onKeyDown(VstKeyCode& key);
    virtual int32_t onKeyUp(VstKeyCode& key);
    virtual bool wantsFocus() const { return wantsFocus_; }
    void setWantsFocus(bool state) { wantsFocus_ = state; }
    virtual void takeFocus() {}
    virtual void looseFocus() {}

    // --- place and state ---
    const CRect& getViewSize() const { return size_; }
    // The old and the new place are both redrawn when `invalidate`.
    virtual void setViewSize(const CRect& rect, bool invalidate = true);
    CCoord getWidth() const { return size_.getWidth(); }
    CCoord getHeight() const { return size_.getHeight(); }
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool state);
    bool getMouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool state) { mouseEnabled_ = state; }

    // The view keeps its own reference to the background.
    virtual void setBackground(CBitmap* background);
    CBitmap* getBackground() const { return background_; }

    // --- place in the hierarchy ---
    virtual bool attached(CView* parent);
    virtual bool removed(CView* parent);
    bool isAttached() const { return parent_ != nullptr; }
    CViewContainer* getParentView() const { return parent_; }
    virtual CFrame* getFrame() const { return frame_; }

protected:
    CRect size_;
    CBitmap* background_ = nullptr;

private:
    CViewContainer* parent_ = nullptr;
    CFrame* frame_ = nullptr;
    bool dirty_ = true;
    bool visible_ = true;
    bool mouseEnabled_ = true;
    bool wantsFocus_ = false;
};

}  // namespace orv
