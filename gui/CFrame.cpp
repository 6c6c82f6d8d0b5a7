/*
 * The frame renders its views into an owned surface and pushes only changed pixels to the native
 * window. Invalidated rectangles and the views' dirty rectangles gather until idle. Idle merges
 * and clips them, redraws each one under its own clip, then presents the same rectangles. Window
 * input is turned into the controls' terms and routed by three pointers: the view that captured a
 * press, the hovered view and the focused view. onViewRemoved clears any of these that name a view
 * being removed.
 */
#include "gui/CFrame.h"

#include <cmath>

#include "gui/CDrawContext.h"
#include "gui/VSTGUIEditorInterface.h"
#include "gui/draw/PixelRectOps.h"

namespace orv {

namespace {

// More separate rectangles than this are sent as their union.
constexpr size_t kMaxRegionRects = 16;

// Each merge restarts the scan, because the new union may now overlap a rectangle already passed.
// The loop ends only when no pair overlaps.
void mergeOverlapping(std::vector<PixelRect>& rects) {
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < rects.size() && !merged; ++i)
            for (size_t j = i + 1; j < rects.size() && !merged; ++j)
                if (overlaps(rects[i], rects[j])) {
                    rects[i] = unionOf(rects[i], rects[j]);
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                }
    }
}

}  // namespace

CFrame::CFrame(const CRect& size, VSTGUIEditorInterface* editor)
    : CViewContainer(size), editor_(editor),
      surface_(static_cast<int32_t>(std::ceil(size.right)), static_cast<int32_t>(std::ceil(size.bottom))) {}

CFrame::~CFrame() { close(); }

bool CFrame::open(void* parent, const PlatformWindowFactory& factory) {
    // A second open, or an empty factory, fails without touching the window already held.
    if (window_ || !factory) return false;
    window_ = factory(parent, surface_.width(), surface_.height(), *this);
    return window_ != nullptr;
}

void CFrame::close() {
    // Views are removed before the window is released.
    removeAll(true);
    window_.reset();
}

void CFrame::invalidRect(const CRect& rect) {
    // Empty rectangles are never queued.
    if (!rect.isEmpty()) invalid_.push_back(rect);
}

std::vector<PixelRect> CFrame::takeDirtyRegion() {
    std::vector<CRect> region;
    // Swapping empties the queue, so invalidations made while drawing wait for the next idle.
    region.swap(invalid_);
    // The whole frame is redrawn when the frame itself is dirty or nothing has been drawn yet;
    // otherwise only the views' own dirty rectangles are added.
    if (CView::isDirty() || !drawnOnce_) region.push_back(size_);
    else collectDirtyRects(region);
    std::vector<PixelRect> rects;
    for (const CRect& r : region) {
        const PixelRect p = intersection(r.pixels(), surface_.bounds());
        if (!isEmpty(p)) rects.push_back(p);
    }
    mergeOverlapping(rects);
    // Past 16 rectangles after merging, the region is sent as one union, so a scattered update
    // costs a single present.
    if (rects.size() > kMaxRegionRects) {
        PixelRect all{};
        for (const PixelRect& r : rects) all = unionOf(all, r);
        rects.assign(1, all);
    }
    return rects;
}

void CFrame::idle() {
    const std::vector<PixelRect> rects = takeDirtyRegion();
    if (rects.empty()) return;
    CDrawContext context(surface_);
    for (const PixelRect& r : rects) {
        // Each rectangle is drawn under its own clip, so views drawn for one area cannot paint
        // outside it.
        context.setClipRect(CRect::of(r));
        drawRect(&context, CRect::of(r));
    }
    drawnOnce_ = true;
    CView::setDirty(false);
    if (window_)
        for (const PixelRect& r : rects) window_->present(surface_.view(), r);
}

// ---------------------------------------------------------------- input from the window

void CFrame::onPointer(const PointerEvent& event) {
    CPoint where(event.x, event.y);
    const CButtonState buttons = buttonStateOf(event.buttons);
    switch (event.type) {
        case PointerEvent::Type::down: platformOnMouseDown(where, buttons); break;
        case PointerEvent::Type::up: onMouseUp(where, buttons); break;
        case PointerEvent::Type::moved:
        // Entering is handled as a move, so hover updates on the first event inside the window.
        case PointerEvent::Type::entered: onMouseMoved(where, buttons); break;
        case PointerEvent::Type::exited: onMouseExited(where, buttons); break;
        case PointerEvent::Type::wheel: onWheel(where, kMouseWheelAxisY, event.wheelDistance, buttons); break;
    }
}

bool CFrame::onKey(const KeyEvent& event) {
    VstKeyCode key{event.character, static_cast<unsigned char>(event.virtualKey),
                   static_cast<unsigned char>(event.modifiers)};
    // Only a handler result of 1 counts as handled; -1 (no focus) and 0 report false.
    return (event.down ? onKeyDown(key) : onKeyUp(key)) == 1;
}

void CFrame::onExpose(const PixelRect& rect) {
    // An expose before the first idle draws first, so the window is never shown an unpainted
    // surface.
    if (!drawnOnce_) idle();
    const PixelRect r = intersection(rect, surface_.bounds());
    if (window_ && !isEmpty(r)) window_->present(surface_.view(), r);
}

void CFrame::onTimer() {
    if (editor_) editor_->onWindowTimer();
}

// ---------------------------------------------------------------- mouse

CMouseEventResult CFrame::platformOnMouseDown(CPoint& where, const CButtonState& buttons) {
    return onMouseDown(where, buttons);
}

CMouseEventResult CFrame::onMouseDown(CPoint& where, const CButtonState& buttons) {
    // The capture is cleared on every press, so a press no view keeps leaves no view receiving
    // moves.
    mouseDownView_ = nullptr;
    CView* view = getViewAt(where);
    // A press anywhere but on the focused view takes the focus from it (an open text entry confirms).
    if (view != focusView_) setFocusView(view && view->wantsFocus() ? view : nullptr);
    // The hit view is checked to still be a child, since losing the focus may have run code that
    // removed it.
    if (!view || !isChild(view)) return kMouseEventNotHandled;
    CPoint local = where;
    // A copy of the point is passed so that a view changing it cannot alter the frame's
    // coordinates.
    const CMouseEventResult result = view->onMouseDown(local, buttons);
    // The view may have gone (removed by its own action); only a view still here keeps the mouse.
    if (result == kMouseEventHandled && isChild(view)) mouseDownView_ = view;
    return result;
}

CMouseEventResult CFrame::onMouseUp(CPoint& where, const CButtonState& buttons) {
    CMouseEventResult result = kMouseEventNotHandled;
    if (CView* view = mouseDownView_) {
        // The capture is cleared before the view is called, so the view's handler already sees no
        // capture.
        mouseDownView_ = nullptr;
        CPoint local = where;
        result = view->onMouseUp(local, buttons);
    }
    // Hover is recomputed with no buttons held, since the view under the mouse may have changed
    // during the drag.
    updateHover(where, 0);
    return result;
}

CMouseEventResult CFrame::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    // A view holding the capture gets every move, even outside its bounds, and hover is not
    // updated meanwhile.
    if (CView* view = mouseDownView_) {
        CPoint local = where;
        return view->onMouseMoved(local, buttons);
    }
    updateHover(where, buttons);
    if (!mouseOverView_) return kMouseEventNotHandled;
    CPoint local = where;
    return mouseOverView_->onMouseMoved(local, buttons);
}

CMouseEventResult CFrame::onMouseExited(CPoint& where, const CButtonState& buttons) {
    if (CView* view = mouseOverView_) {
        mouseOverView_ = nullptr;
        CPoint local = where;
        view->onMouseExited(local, buttons);
    }
    return kMouseEventHandled;
}

void CFrame::updateHover(CPoint& where, const CButtonState& buttons) {
    CView* view = getViewAt(where);
    // Moving within the same view sends no enter or exit.
    if (view == mouseOverView_) return;
    if (CView* old = mouseOverView_) {
        mouseOverView_ = nullptr;
        CPoint local = where;
        old->onMouseExited(local, buttons);
    }
    if (view && isChild(view)) {
        mouseOverView_ = view;
        CPoint local = where;
        view->onMouseEntered(local, buttons);
    }
}

bool CFrame::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                     const CButtonState& buttons) {
    CView* view = getViewAt(where);
    // The wheel goes to the view under the pointer, regardless of capture or focus.
    return view && view->onWheel(where, axis, distance, buttons);
}

// ---------------------------------------------------------------- keys and focus

int32_t CFrame::onKeyDown(VstKeyCode& key) {
    // While a modal view is set, the focused view receives no keys.
    if (CView* modal = getModalView()) return modal->onKeyDown(key);
    return focusView_ ? focusView_->onKeyDown(key) : -1;
}

int32_t CFrame::onKeyUp(VstKeyCode& key) {
    if (CView* modal = getModalView()) return modal->onKeyUp(key);
    return focusView_ ? focusView_->onKeyUp(key) : -1;
}

void CFrame::setFocusView(CView* view) {
    if (view == focusView_) return;
    CView* old = focusView_;
    // The new focus is stored before the old view is told, so looseFocus already sees the new
    // focus view.
    focusView_ = view;
    if (old) old->looseFocus();
    if (view) view->takeFocus();
}

void CFrame::takeKeyboardFocus() {
    if (window_) window_->takeFocus();
}

void CFrame::onViewRemoved(CView* view) {
    if (mouseDownView_ == view) mouseDownView_ = nullptr;
    if (mouseOverView_ == view) mouseOverView_ = nullptr;
    if (focusView_ == view) focusView_ = nullptr;
}

}  // namespace orv
