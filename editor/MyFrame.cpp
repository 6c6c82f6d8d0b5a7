/*
 * A frame that can hand all mouse and wheel input to one modal view, draw that view over the rest
 * and redraw it on every idle pass. It forgets the view when the view is removed or cleared.
 */
#include "editor/MyFrame.h"

#include "gui/CDrawContext.h"

namespace orv {

MyFrame::MyFrame(const CRect& size, VSTGUIEditorInterface* editor) : CFrame(size, editor) {}

CMouseEventResult MyFrame::platformOnMouseDown(CPoint& where, const CButtonState& buttons) {
    if (focusOnClick) takeKeyboardFocus();
    return CFrame::platformOnMouseDown(where, buttons);
}

CMouseEventResult MyFrame::onMouseDown(CPoint& where, const CButtonState& buttons) {
    // While a modal view is set, it alone receives the event, and the frame's other views never
    // see it.
    if (modalView) return modalView->onMouseDown(where, buttons);
    return CFrame::onMouseDown(where, buttons);
}

CMouseEventResult MyFrame::onMouseUp(CPoint& where, const CButtonState& buttons) {
    if (modalView) return modalView->onMouseUp(where, buttons);
    return CFrame::onMouseUp(where, buttons);
}

CMouseEventResult MyFrame::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (modalView) return modalView->onMouseMoved(where, buttons);
    return CFrame::onMouseMoved(where, buttons);
}

bool MyFrame::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                      const CButtonState& buttons) {
    if (modalView) return modalView->onWheel(where, axis, distance, buttons);
    return CFrame::onWheel(where, axis, distance, buttons);
}

void MyFrame::drawRect(CDrawContext* context, const CRect& updateRect) {
    if (updateRect.isEmpty()) return;
    const CRect savedClip = context->getClipRect();
    CFrame::drawRect(context, updateRect);
    // The modal view is drawn after the children so that it lies on top, clipped to the update
    // area. The saved clip is restored either way.
    if (modalView && modalView->getViewSize().touches(updateRect)) {
        context->setClipRect(updateRect);
        modalView->draw(context);
    }
    context->setClipRect(savedClip);
}

void MyFrame::idle() {
    if (modalView) setDirty(true);
    CFrame::idle();
}

void MyFrame::clearModalView() {
    modalView = nullptr;
    invalid();
}

void MyFrame::onViewRemoved(CView* view) {
    // Clearing it here keeps modalView from pointing at a removed view.
    if (modalView == view) modalView = nullptr;
    CFrame::onViewRemoved(view);
}

}  // namespace orv
