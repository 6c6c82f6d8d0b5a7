/*
 * Holds child views in a vector whose order is stacking order: drawn first to last and hit-tested
 * last to first, so later children lie on top. Adding attaches a child and invalidates its
 * rectangle; removing detaches it and optionally forgets it, and the destructor removes and
 * forgets all of them. Drawing clips to the update rectangle, paints the background, then draws
 * each visible overlapping child clipped to its own part. Dirtiness rolls up from visible
 * children, and collectDirtyRects gathers the rectangles to repaint.
 */
#include "gui/CViewContainer.h"

#include <algorithm>

#include "gui/CBitmap.h"
#include "gui/CDrawContext.h"

namespace orv {

CViewContainer::CViewContainer(const CRect& size) : CView(size) {}

CViewContainer::~CViewContainer() { removeAll(true); }

bool CViewContainer::addView(CView* view) {
    // Null or an existing child is refused with false and nothing changes.
    if (!view || isChild(view)) return false;
    children_.push_back(view);
    view->attached(this);
    invalidRect(view->getViewSize());
    return true;
}

bool CViewContainer::removeView(CView* view, bool withForget) {
    const auto found = std::find(children_.begin(), children_.end(), view);
    if (found == children_.end()) return false;
    // The child leaves the vector before removed() runs, and forget comes last because it may
    // delete the view.
    children_.erase(found);
    invalidRect(view->getViewSize());
    view->removed(this);
    if (withForget) view->forget();
    return true;
}

void CViewContainer::removeAll(bool withForget) {
    // Last first, as they were stacked.
    while (!children_.empty()) {
        CView* view = children_.back();
        children_.pop_back();
        view->removed(this);
        if (withForget) view->forget();
    }
}

bool CViewContainer::isChild(const CView* view) const {
    return std::find(children_.begin(), children_.end(), view) != children_.end();
}

CView* CViewContainer::getView(int32_t index) const {
    // Any index outside 0 to count-1 gives null.
    if (index < 0 || index >= getNbViews()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

CView* CViewContainer::getViewAt(const CPoint& where) const {
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        CView* view = *it;
        // Hidden and mouse-disabled children are passed over, so a click can reach one beneath
        // them.
        if (view->isVisible() && view->getMouseEnabled() && view->hitTest(where)) return view;
    }
    return nullptr;
}

void CViewContainer::drawBackgroundRect(CDrawContext* context, const CRect& updateRect) {
    CRect part = updateRect;
    part.bound(size_);
    // A colour fill comes first when there is no bitmap or it is narrower or shorter than the
    // container.
    if (!background_ || background_->getWidth() < size_.getWidth() || background_->getHeight() < size_.getHeight()) {
        context->setFillColor(backgroundColor_);
        context->drawRect(part, kDrawFilled);
    }
    // The bitmap source offset is the part's place within the container: a container at (100,50)
    // and part at (120,60) give (20,10).
    if (background_) background_->draw(context, part, CPoint(part.left - size_.left, part.top - size_.top));
}

void CViewContainer::drawRect(CDrawContext* context, const CRect& updateRect) {
    // The caller's clip is restored after the children have changed it.
    const CRect savedClip = context->getClipRect();
    CRect clip = updateRect;
    clip.bound(savedClip);
    context->setClipRect(clip);
    drawBackgroundRect(context, clip);
    for (CView* view : children_) {
        // rectOverlap is strict, so a child merely touching the clip edge is skipped.
        if (!view->isVisible() || !view->getViewSize().rectOverlap(clip)) continue;
        CRect viewClip = view->getViewSize();
        viewClip.bound(clip);
        context->setClipRect(viewClip);
        view->drawRect(context, viewClip);
    }
    context->setClipRect(savedClip);
    setDirty(false);
}

void CViewContainer::draw(CDrawContext* context) { drawRect(context, size_); }

bool CViewContainer::isDirty() const {
    if (CView::isDirty()) return true;
    // Hidden children never make the container dirty.
    return std::any_of(children_.begin(), children_.end(), [](const CView* v) { return v->isVisible() && v->isDirty(); });
}

void CViewContainer::collectDirtyRects(std::vector<CRect>& region) const {
    for (const CView* view : children_) {
        if (!view->isVisible()) continue;
        // A container marked dirty itself gives its whole rectangle; otherwise only its dirty
        // descendants' rectangles are taken.
        if (const auto* container = dynamic_cast<const CViewContainer*>(view)) {
            if (container->CView::isDirty()) region.push_back(container->getViewSize());
            else container->collectDirtyRects(region);
        } else if (view->isDirty()) {
            region.push_back(view->getViewSize());
        }
    }
}

}  // namespace orv
