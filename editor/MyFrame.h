#pragma once

#include "gui/CFrame.h"

namespace orv {

// The editor's frame: while a modal view (the open info panel) is set, every mouse event goes to
// it and it is drawn over everything; every press first gives the window the keyboard focus.
class MyFrame : public CFrame {
public:
    MyFrame(const CRect& size, VSTGUIEditorInterface* editor);

    CMouseEventResult platformOnMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;
    using CFrame::onWheel;
    void drawRect(CDrawContext* context, const CRect& updateRect) override;
    void idle() override;

    CView* getModalView() const override { return modalView; }
    void setModalView(CView* view) { modalView = view; }
    void clearModalView();
    void onViewRemoved(CView* view) override;

private:
    CView* modalView = nullptr;
    bool focusOnClick = true;
};

}  // namespace orv
