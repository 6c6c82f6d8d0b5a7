/*
 * Default behaviour of a view: it draws its background bitmap if any, answers no mouse, wheel or
 * key event, and hit-tests by its rectangle. Redraw requests of part of the window go through the
 * frame, learned from the parent in attached() and cleared in removed(). The background is
 * reference-counted, and setBackground remembers the new bitmap before forgetting the old.
 */
#include "gui/CView.h"

#include "gui/CBitmap.h"
#include "gui/CDrawContext.h"
#include "gui/CFrame.h"
#include "gui/CViewContainer.h"

namespace orv {

CView::CView(const CRect& size) : size_(size) {}

CView::~CView() {
    if (background_) background_->forget();
}

void CView::draw(CDrawContext* context) {
    if (background_) background_->draw(context, size_);
    setDirty(false);
}

void CView::drawRect(CDrawContext* context, const CRect& updateRect) {
    (void)updateRect;
    // The update rectangle is ignored; the whole view is drawn.
    draw(context);
}

void CView::invalidRect(const CRect& rect) {
    // A view outside any frame asks for nothing.
    if (frame_) frame_->invalidRect(rect);
}

CMouseEventResult CView::onMouseDown(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseUp(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseMoved(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseEntered(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseExited(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }

bool CView::onWheel(const CPoint&, const float&, const CButtonState&) { return false; }

bool CView::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                    const CButtonState& buttons) {
    // Only vertical-axis turns reach the one-axis overload; any other axis returns false.
    return axis == kMouseWheelAxisY && onWheel(where, distance, buttons);
}

bool CView::hitTest(const CPoint& where, const CButtonState&) { return size_.pointInside(where); }

int32_t CView::onKeyDown(VstKeyCode&) { return -1; }
int32_t CView::onKeyUp(VstKeyCode&) { return -1; }

void CView::setViewSize(const CRect& rect, bool invalidate) {
    // The old place is invalidated before the move and the new one after.
    if (invalidate) invalidRect(size_);
    size_ = rect;
    if (invalidate) invalid();
}

void CView::setVisible(bool state) {
    // An unchanged state does not redraw.
    if (visible_ == state) return;
    visible_ = state;
    invalidRect(size_);
}

void CView::setBackground(CBitmap* background) {
    if (background) background->remember();
    if (background_) background_->forget();
    background_ = background;
    setDirty(true);
}

bool CView::attached(CView* parent) {
    parent_ = static_cast<CViewContainer*>(parent);
    // A null parent leaves the view without a frame.
    frame_ = parent_ ? parent_->getFrame() : nullptr;
    setDirty(true);
    return true;
}

bool CView::removed(CView* parent) {
    (void)parent;
    // The frame is told while frame_ is still set, before both links are cleared.
    if (frame_) frame_->onViewRemoved(this);
    parent_ = nullptr;
    frame_ = nullptr;
    return true;
}

}  // namespace orv
