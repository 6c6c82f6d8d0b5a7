#pragma once

#include <X11/Xlib.h>

#include <functional>
#include <memory>

#include "gui/PlatformWindow.h"
#include "gui/posix/DesktopDialogs.h"
#include "gui/x11/DoubleClickDetector.h"
#include "gui/x11/RecentInputEvents.h"
#include "gui/x11/X11PopupMenu.h"
#include "gui/x11/XClipboard.h"

namespace orv {

// The editor's X11 child window, on a display connection of its own. Nothing here runs on a
// thread of ours: events are read in pumpEvents (the host's effEditIdle) or handed over by a host
// through _XEventProc, and every Xlib call happens inside those calls, present and the others
// of PlatformWindow, each under an XErrorTrap.
class X11Window final : public PlatformWindow {
public:
    // Null when no display can be reached, the parent does not exist or the screen offers no 24-bit
    // true-colour visual.
    static std::unique_ptr<X11Window> create(Window parent, int32_t width, int32_t height,
                                             PlatformWindowListener& listener);
    ~X11Window() override;

    void present(const SurfaceView& surface, const PixelRect& rect) override;
    void pumpEvents() override;
    void takeFocus() override;
    void setClipboardText(const std::string& utf8) override;
    std::string clipboardText() override;
    void* nativeHandle() const override;
    void popupMenu(const PopupMenuRequest& request, std::function<void(int32_t chosen)> chosen) override;
    void chooseFile(const FileDialogRequest& request, std::function<void(const FileDialogAnswer&)> answered) override;
    bool showMessage(const std::string& caption, const std::string& text) override;

    // An event a host read from its own connection for our window (_XEventProc).
    void dispatchHostEvent(const XEvent& event);

private:
    struct Resources {
        Display* display = nullptr;
        Window window = 0;
        Colormap colormap = 0;  // ours to free, or 0 when the screen's default one serves
        Visual* visual = nullptr;
        int depth = 0;
        GC gc = nullptr;
    };
    X11Window(const Resources& resources, int32_t width, int32_t height, PlatformWindowListener& listener);

    void handle(XEvent& event, RecentInputEvents::Road road);
    bool supersededByNext(const XEvent& event);
    void onButtonPress(const XButtonEvent& event);
    void onButtonRelease(const XButtonEvent& event);
    void onKey(XKeyEvent& event, bool down);
    void onExpose(const XExposeEvent& event);
    void onClientMessage(const XClientMessageEvent& event);
    void focus(Time time);
    void finishMenu();

    Resources resources_;
    int32_t width_;
    int32_t height_;
    PlatformWindowListener& listener_;
    XClipboard clipboard_;
    DoubleClickDetector clicks_;
    RecentInputEvents recent_;
    Atom xembed_;
    Window embedder_ = 0;
    bool focused_ = false;
    Time lastTime_ = CurrentTime;
    PixelRect exposed_{};
    bool exposing_ = false;
    std::unique_ptr<X11PopupMenu> menu_;
    std::function<void(int32_t)> menuChosen_;
    DesktopDialogs dialogs_;
};

}  // namespace orv
