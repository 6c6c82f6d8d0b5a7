#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "gui/CViewContainer.h"
#include "gui/PlatformWindow.h"
#include "gui/draw/Surface.h"

namespace orv {

class VSTGUIEditorInterface;

using PlatformWindowFactory =
    std::function<std::unique_ptr<PlatformWindow>(void* parent, int32_t width, int32_t height, PlatformWindowListener&)>;

// The root of the window's views. It renders them into its own surface, redraws only what is
// dirty on idle and sends only those rectangles to the native window. It routes the window's
// input: a mouse press goes to the view under it, which keeps the moves and the release when it
// answers kMouseEventHandled; the view under a moving mouse is told when the mouse enters and
// leaves it; keys go to the modal view, else to the view holding the focus, which a press elsewhere
// takes away. Without a native
// window (never opened) it works the same, headless.
class CFrame : public CViewContainer, public PlatformWindowListener {
public:
    CFrame(const CRect& size, VSTGUIEditorInterface* editor);
    ~CFrame() override;

    // Makes the native child window of `parent`; false (and no window) when that fails.
    bool open(void* parent, const PlatformWindowFactory& factory);
    // Removes every view and the native window.
    void close();
    PlatformWindow* getPlatformWindow() const { return window_.get(); }
    VSTGUIEditorInterface* getEditor() const { return editor_; }
    CFrame* getFrame() const override { return const_cast<CFrame*>(this); }

    // --- redrawing ---
    // Draws what is dirty and shows it in the window.
    virtual void idle();
    void invalidRect(const CRect& rect) override;
    const Surface& surface() const { return surface_; }

    // --- input as the window reports it, in window pixels ---
    void onPointer(const PointerEvent& event) override;
    bool onKey(const KeyEvent& event) override;
    void onExpose(const PixelRect& rect) override;
    void onTimer() override;
    // The window lost the keyboard focus: so does the focused view.
    void onFocusLost() override { setFocusView(nullptr); }

    // First stop of a press: the platform's hook (focus handling) before onMouseDown.
    virtual CMouseEventResult platformOnMouseDown(CPoint& where, const CButtonState& buttons);
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;
    using CViewContainer::onWheel;
    int32_t onKeyDown(VstKeyCode& key) override;
    int32_t onKeyUp(VstKeyCode& key) override;

    // --- modal views and focus ---
    // The view that takes all input while it is set (a pop-up, an open panel); none by default.
    virtual CView* getModalView() const { return nullptr; }
    void setFocusView(CView* view);
    CView* getFocusView() const { return focusView_; }
    // Gives the native window the keyboard focus.
    void takeKeyboardFocus();

    // Called by views leaving the frame, so that no pointer to them is kept.
    virtual void onViewRemoved(CView* view);
    CView* getMouseDownView() const { return mouseDownView_; }

private:
    void updateHover(CPoint& where, const CButtonState& buttons);
    std::vector<PixelRect> takeDirtyRegion();

    VSTGUIEditorInterface* editor_;
    Surface surface_;
    std::unique_ptr<PlatformWindow> window_;
    std::vector<CRect> invalid_;
    bool drawnOnce_ = false;
    CView* mouseDownView_ = nullptr;
    CView* mouseOverView_ = nullptr;
    CView* focusView_ = nullptr;
};

}  // namespace orv
