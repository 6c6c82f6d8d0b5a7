/*
 * Shows a popup menu as an override-redirect window on the root and collects one choice. open
 * translates the anchor to root coordinates, lays out and places the menu, maps it, and grabs the
 * pointer and keyboard. The caller feeds events to handle and may call keepGrabs again to retry
 * grabs that failed. The menu is painted into an off-screen surface and copied to the window on
 * exposure. close records result_, drops the grabs and unmaps the window; the destructor frees it.
 */
#include "gui/x11/X11PopupMenu.h"

#include <X11/Xatom.h>
#include <X11/keysym.h>

#include "gui/x11/XErrorTrap.h"
#include "gui/x11/XSurfaceImage.h"

namespace orv {
namespace {

constexpr unsigned int kGrabbedPointerEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
constexpr long kEventMask = ExposureMask | KeyPressMask | kGrabbedPointerEvents | LeaveWindowMask;

// Tells compositors and window managers what the window is, so they neither decorate nor move it.
void markAsPopupMenu(Display* display, Window window, Window owner) {
    const Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    const Atom popup = XInternAtom(display, "_NET_WM_WINDOW_TYPE_POPUP_MENU", False);
    XChangeProperty(display, window, type, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&popup),
                    1);
    XSetTransientForHint(display, window, owner);
}

}  // namespace

std::unique_ptr<X11PopupMenu> X11PopupMenu::open(const Place& place, const PopupMenuRequest& request) {
    Display* display = place.display;
    XErrorTrap trap(display);
    XWindowAttributes owner{};
    // The owner's attributes supply the root window and the screen that the menu is placed within.
    if (!XGetWindowAttributes(display, place.owner, &owner)) return nullptr;
    const Window root = owner.root;
    int anchorX = 0, anchorY = 0;
    Window below = 0;
    // Converts the anchor's top-left corner from owner to root coordinates while keeping its size.
    XTranslateCoordinates(display, place.owner, root, request.anchor.left, request.anchor.top, &anchorX, &anchorY,
                          &below);
    const PixelRect anchor{anchorX, anchorY, anchorX + (request.anchor.right - request.anchor.left),
                           anchorY + (request.anchor.bottom - request.anchor.top)};
    const PopupMenuLayout layout = PopupMenuLayout::of(request);
    const PixelRect at =
        placePopupMenu(anchor, layout.width, layout.height, WidthOfScreen(owner.screen), HeightOfScreen(owner.screen));

    XSetWindowAttributes attributes{};
    // Override-redirect keeps the window manager from framing or moving the menu. With no
    // background pixmap, the server does not clear the window before Expose repaints it.
    attributes.override_redirect = True;
    attributes.save_under = True;
    attributes.event_mask = kEventMask;
    attributes.colormap = place.colormap;
    attributes.border_pixel = 0;
    attributes.background_pixmap = None;
    const Window window =
        XCreateWindow(display, root, at.left, at.top, static_cast<unsigned>(layout.width),
                      static_cast<unsigned>(layout.height), 0, place.depth, InputOutput, place.visual,
                      CWOverrideRedirect | CWSaveUnder | CWEventMask | CWColormap | CWBorderPixel | CWBackPixmap,
                      &attributes);
    // syncFailed catches X errors from the calls above, such as a bad visual or colormap.
    if (trap.syncFailed() || !window) return nullptr;
    markAsPopupMenu(display, window, place.owner);
    XMapRaised(display, window);

    Window rootBack = 0, childBack = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    XQueryPointer(display, root, &rootBack, &childBack, &rootX, &rootY, &x, &y, &mask);
    // A button held as the menu opens allows the press-drag-release choice in onRelease.
    const bool held = (mask & (Button1Mask | Button2Mask | Button3Mask)) != 0;
    std::unique_ptr<X11PopupMenu> menu(new X11PopupMenu(place, request, layout, window, held));
    menu->keepGrabs();
    if (trap.syncFailed()) return nullptr;
    return menu;
}

X11PopupMenu::X11PopupMenu(const Place& place, const PopupMenuRequest& request, const PopupMenuLayout& layout,
                           Window window, bool buttonHeld)
    : display_(place.display),
      depth_(place.depth),
      request_(request),
      layout_(layout),
      window_(window),
      gc_(XCreateGC(place.display, window, 0, nullptr)),
      surface_(layout.width, layout.height),
      buttonHeldAtOpen_(buttonHeld) {
    // The surface is painted once before the first Expose so that repaint has pixels to copy.
    layout_.paint(surface_, request_, highlighted_);
}

X11PopupMenu::~X11PopupMenu() {
    XErrorTrap trap(display_);
    // Grabs are released here for a menu destroyed before close.
    if (pointerGrabbed_) XUngrabPointer(display_, CurrentTime);
    if (keyboardGrabbed_) XUngrabKeyboard(display_, CurrentTime);
    XFreeGC(display_, gc_);
    XDestroyWindow(display_, window_);
    XFlush(display_);
}

void X11PopupMenu::keepGrabs() {
    // Once a choice is made, no grab is taken again.
    if (result_) return;
    // Pointer events of the whole screen come to the menu, at menu coordinates.
    if (!pointerGrabbed_)
        pointerGrabbed_ = XGrabPointer(display_, window_, False, kGrabbedPointerEvents, GrabModeAsync, GrabModeAsync,
                                       None, None, CurrentTime) == GrabSuccess;
    if (!keyboardGrabbed_)
        keyboardGrabbed_ =
            XGrabKeyboard(display_, window_, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
    XFlush(display_);
}

void X11PopupMenu::handle(const XEvent& event) {
    if (result_) return;
    // A copy is needed because XLookupKeysym takes a non-const event.
    XEvent copy = event;
    switch (event.type) {
        case Expose:
            // Repaints once per series of exposures, on its last event.
            if (event.xexpose.count == 0) repaint();
            break;
        case MotionNotify:
            moved_ = true;
            highlight(layout_.entryAt(event.xmotion.x, event.xmotion.y));
            break;
        case LeaveNotify:
            // Leaving the menu clears the highlight.
            highlight(-1);
            break;
        case ButtonPress: onPress(event.xbutton); break;
        case ButtonRelease: onRelease(event.xbutton); break;
        case KeyPress: onKey(copy.xkey); break;
        default: break;
    }
}

void X11PopupMenu::repaint() {
    putSurfacePixels(display_, window_, gc_, depth_, surface_.view(), {0, 0, layout_.width, layout_.height});
    XFlush(display_);
}

void X11PopupMenu::highlight(int32_t entry) {
    // An unchanged highlight costs no repaint.
    if (entry == highlighted_) return;
    highlighted_ = entry;
    layout_.paint(surface_, request_, highlighted_);
    repaint();
}

void X11PopupMenu::onPress(const XButtonEvent& event) {
    if (event.button != Button1 && event.button != Button3) return;  // the wheel and the middle button
    const bool inside = event.x >= 0 && event.y >= 0 && event.x < layout_.width && event.y < layout_.height;
    // Grabbed events come in menu coordinates, so a press outside the menu has negative or
    // oversized ones and closes the menu with -1.
    if (!inside) {
        close(-1);
        return;
    }
    pressedInside_ = true;
    highlight(layout_.entryAt(event.x, event.y));
}

void X11PopupMenu::onRelease(const XButtonEvent& event) {
    if (event.button != Button1 && event.button != Button3) return;
    const int32_t entry = layout_.entryAt(event.x, event.y);
    // A release chooses only if the press began inside, or the opening button was held and the
    // pointer moved. So the release of the right-press that opened the menu, with no motion,
    // chooses nothing.
    if (entry >= 0 && (pressedInside_ || (buttonHeldAtOpen_ && moved_))) close(entry);
    // After the first release, only presses inside the menu can lead to a choice.
    buttonHeldAtOpen_ = false;
}

void X11PopupMenu::onKey(XKeyEvent& event) {
    const KeySym key = XLookupKeysym(&event, 0);
    if (key == XK_Escape) {
        close(-1);
    } else if ((key == XK_Return || key == XK_KP_Enter) && highlighted_ >= 0) {
        // Return with nothing highlighted does nothing.
        close(highlighted_);
    } else if (key == XK_Down || key == XK_Up) {
        const auto count = static_cast<int32_t>(layout_.entries.size());
        if (count == 0) return;
        // Stepping by count - 1 moves backwards modulo count: with 5 entries, Up from 0 gives (0 +
        // 4) % 5 = 4.
        const int32_t step = key == XK_Down ? 1 : count - 1;
        // With nothing highlighted, Down starts at the first entry and Up at the last.
        highlight(highlighted_ < 0 ? (key == XK_Down ? 0 : count - 1) : (highlighted_ + step) % count);
    }
}

void X11PopupMenu::close(int32_t chosen) {
    // result_ is set first so that handle and keepGrabs ignore everything after the choice.
    result_ = chosen;
    XErrorTrap trap(display_);
    if (pointerGrabbed_) XUngrabPointer(display_, CurrentTime);
    if (keyboardGrabbed_) XUngrabKeyboard(display_, CurrentTime);
    pointerGrabbed_ = keyboardGrabbed_ = false;
    // The window is only unmapped here; the destructor destroys it.
    XUnmapWindow(display_, window_);
    XFlush(display_);
}

}  // namespace orv
