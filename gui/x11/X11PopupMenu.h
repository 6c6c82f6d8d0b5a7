#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <optional>

#include "gui/PopupMenuLayout.h"
#include "gui/draw/Surface.h"

namespace orv {

// A pop-up menu window of our own: override-redirect on the screen's root, drawn with the toolkit's
// surface and text, holding the pointer and keyboard grabs while open so that a click anywhere
// reaches it. A click on an entry picks it; a click elsewhere or Escape closes it without a choice.
// The owning window hands it the events of its window from its own pump.
class X11PopupMenu {
public:
    struct Place {
        Display* display = nullptr;
        Window owner = 0;  // the editor's window, whose pixels the anchor is in
        Visual* visual = nullptr;
        int depth = 0;
        Colormap colormap = 0;
    };

    // Null when the window cannot be made.
    static std::unique_ptr<X11PopupMenu> open(const Place& place, const PopupMenuRequest& request);
    // Closes it without answering.
    ~X11PopupMenu();

    Window window() const { return window_; }
    void handle(const XEvent& event);
    // Takes the grabs if another client held the pointer or keyboard when the menu opened.
    void keepGrabs();
    // Set once closed: the entry picked, or -1.
    std::optional<int32_t> result() const { return result_; }

private:
    X11PopupMenu(const Place& place, const PopupMenuRequest& request, const PopupMenuLayout& layout, Window window,
                 bool buttonHeld);
    void repaint();
    void highlight(int32_t entry);
    void onPress(const XButtonEvent& event);
    void onRelease(const XButtonEvent& event);
    void onKey(XKeyEvent& event);
    void close(int32_t chosen);

    Display* display_;
    int depth_;
    PopupMenuRequest request_;
    PopupMenuLayout layout_;
    Window window_;
    GC gc_;
    Surface surface_;
    int32_t highlighted_ = -1;
    bool pointerGrabbed_ = false;
    bool keyboardGrabbed_ = false;
    bool pressedInside_ = false;
    bool buttonHeldAtOpen_;  // the press that opened the menu: a drag onto an entry and release picks it
    bool moved_ = false;
    std::optional<int32_t> result_;
};

}  // namespace orv
