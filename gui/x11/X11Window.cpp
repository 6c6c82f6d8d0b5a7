/*
 * Creates the editor's child window on a display connection of its own under a parent window the
 * host names, and turns that window's X events into listener calls. Events come either from
 * pumpEvents, which drains our own connection, or from dispatchHostEvent, which takes what a host
 * read for us; both end in handle, which drops events of other windows and those recent_ reports
 * as seen before. While a pop-up menu is open its window's events go to it, and after each pump
 * finishMenu hands its choice to the waiting callback. Focus is asked of an XEmbed embedder when
 * there is one, and most Xlib work runs under an XErrorTrap.
 */
#include "gui/x11/X11Window.h"

#include <X11/Xutil.h>

#include <algorithm>

#include "gui/x11/XEmbed.h"
#include "gui/x11/XErrorTrap.h"
#include "gui/x11/XEventProcHosts.h"
#include "gui/x11/XKeyTranslation.h"
#include "gui/x11/XStateBits.h"
#include "gui/x11/XSurfaceImage.h"

namespace orv {
namespace {

// Selected when the window is made; FocusChangeMask supplies the FocusIn and FocusOut cases of
// handle, the pointer and key masks its input cases.
constexpr long kEventMask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                            EnterWindowMask | LeaveWindowMask | KeyPressMask | KeyReleaseMask | FocusChangeMask |
                            StructureNotifyMask;

// Only Shift, Control and Mod1 are passed on as modifier flags; other state bits have no pair
// here.
uint32_t modifiersOf(unsigned int state) {
    return translateStateBits(state, {{ShiftMask, kPointerShift}, {ControlMask, kPointerControl}, {Mod1Mask, kPointerAlt}});
}

// Buttons held during a motion or wheel event, taken from the state mask rather than from a button
// number.
uint32_t heldButtonsOf(unsigned int state) {
    return translateStateBits(state,
                              {{Button1Mask, kPointerLeft}, {Button2Mask, kPointerMiddle}, {Button3Mask, kPointerRight}});
}

// Buttons beyond the third, wheel notches among them, give 0, which onButtonPress and
// onButtonRelease treat as nothing to report.
uint32_t pointerButtonOf(unsigned int button) {
    switch (button) {
        case Button1: return kPointerLeft;
        case Button2: return kPointerMiddle;
        case Button3: return kPointerRight;
        default: return 0;
    }
}

// Crossings and focus changes caused by grabs are not the user's moves.
bool byGrab(int mode) { return mode == NotifyGrab || mode == NotifyUngrab; }

// Bounding box of both rectangles, used to merge a series of exposures: {0,0,10,10} and
// {20,5,30,15} give {0,0,30,15}.
PixelRect unite(const PixelRect& a, const PixelRect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// Accepts only a 24-bit TrueColor visual whose masks lay pixels out as 0xRRGGBB.
bool findTrueColour(Display* display, int screen, XVisualInfo& info) {
    return XMatchVisualInfo(display, screen, 24, TrueColor, &info) && info.red_mask == 0xff0000 &&
           info.green_mask == 0x00ff00 && info.blue_mask == 0x0000ff;
}

}  // namespace

// A zero parent or a size that is not positive is refused before any connection is opened.
std::unique_ptr<X11Window> X11Window::create(Window parent, int32_t width, int32_t height,
                                             PlatformWindowListener& listener) {
    if (parent == 0 || width <= 0 || height <= 0) return nullptr;
    Resources made;
    made.display = XOpenDisplay(nullptr);
    if (!made.display) return nullptr;
    Display* display = made.display;

    bool ok = false;
    {
        // The parent may already be gone; the trap keeps the resulting error from the handler
        // otherwise in place, and syncFailed reports it after a round trip.
        XErrorTrap trap(display);
        XWindowAttributes parentAttributes{};
        XVisualInfo visual{};
        if (XGetWindowAttributes(display, parent, &parentAttributes) && !trap.syncFailed() &&
            findTrueColour(display, XScreenNumberOfScreen(parentAttributes.screen), visual)) {
            made.visual = visual.visual;
            made.depth = visual.depth;
            XSetWindowAttributes attributes{};
            unsigned long valueMask = CWEventMask | CWBorderPixel | CWBackPixmap | CWColormap;
            attributes.event_mask = kEventMask;
            attributes.border_pixel = 0;
            attributes.background_pixmap = None;  // we paint every pixel: no clearing before an expose
            // A window whose visual differs from the default one needs a colormap of that visual;
            // only a colormap made here is kept in made.colormap, so the default one is never
            // freed.
            if (visual.visual == DefaultVisual(display, visual.screen)) {
                attributes.colormap = DefaultColormap(display, visual.screen);
            } else {
                made.colormap = XCreateColormap(display, parent, visual.visual, AllocNone);
                attributes.colormap = made.colormap;
            }
            made.window = XCreateWindow(display, parent, 0, 0, static_cast<unsigned>(width),
                                        static_cast<unsigned>(height), 0, visual.depth, InputOutput, visual.visual,
                                        valueMask, &attributes);
            made.gc = XCreateGC(display, made.window, 0, nullptr);
            // Tells an XEmbed embedder our protocol version and that it may map the window.
            const Atom xembedInfo = XInternAtom(display, "_XEMBED_INFO", False);
            const long info[2] = {XEmbed::kVersion, XEmbed::kFlagMapped};
            XChangeProperty(display, made.window, xembedInfo, xembedInfo, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(info), 2);
            XMapWindow(display, made.window);
            // One round trip checks every request above; any error among them makes the whole
            // creation fail.
            ok = !trap.syncFailed();
        }
        // Undoes what was made in reverse order, skipping handles still at 0, and syncs so the
        // frees reach the server under the trap before the connection closes.
        if (!ok) {
            if (made.gc) XFreeGC(display, made.gc);
            if (made.window) XDestroyWindow(display, made.window);
            if (made.colormap) XFreeColormap(display, made.colormap);
            XSync(display, False);
            XCloseDisplay(display);
        }
    }
    if (!ok) return nullptr;
    // From here the window owns the connection, window, GC and any colormap, and releases them in
    // its destructor.
    return std::unique_ptr<X11Window>(new X11Window(made, width, height, listener));
}

X11Window::X11Window(const Resources& resources, int32_t width, int32_t height, PlatformWindowListener& listener)
    : resources_(resources),
      width_(width),
      height_(height),
      listener_(listener),
      clipboard_(resources.display, resources.window),
      xembed_(XInternAtom(resources.display, "_XEMBED", False)) {
    XErrorTrap trap(resources_.display);
    // Registers this window so a host delivering events through _XEventProc, and clipboardText of
    // another window, can find it.
    XEventProcHosts::add(resources_.display, resources_.window, *this);
    XFlush(resources_.display);
}

X11Window::~X11Window() {
    // Unregistered first, so no host event reaches the window while it is being torn down.
    XEventProcHosts::remove(resources_.window);
    // Closed before the connection goes; neither answers anyone.
    menu_.reset();
    Display* display = resources_.display;
    // The host may have destroyed its window, and ours with it, already: the trap takes the errors.
    XErrorTrap trap(display);
    XFreeGC(display, resources_.gc);
    XDestroyWindow(display, resources_.window);
    if (resources_.colormap) XFreeColormap(display, resources_.colormap);
    XSync(display, False);
    XCloseDisplay(display);
}

// Clamps the rectangle to the window and the surface: {-5,0,300,50} with a window 200 wide and a
// surface 250 wide becomes {0,0,200,50}. Nothing is sent for an empty result, missing pixels or a
// stride shorter than the width.
void X11Window::present(const SurfaceView& surface, const PixelRect& rect) {
    const int32_t left = std::max(rect.left, 0);
    const int32_t top = std::max(rect.top, 0);
    const int32_t right = std::min({rect.right, surface.width, width_});
    const int32_t bottom = std::min({rect.bottom, surface.height, height_});
    if (!surface.pixels || surface.stride < surface.width || left >= right || top >= bottom) return;

    XErrorTrap trap(resources_.display);
    putSurfacePixels(resources_.display, resources_.window, resources_.gc, resources_.depth, surface,
                     {left, top, right, bottom});
    // Sends the pixels now rather than waiting for the next pump.
    XFlush(resources_.display);
}

void X11Window::pumpEvents() {
    XErrorTrap trap(resources_.display);
    // XPending reads what has arrived without blocking, so the loop ends once the queue is empty.
    while (XPending(resources_.display) > 0) {
        XEvent event;
        XNextEvent(resources_.display, &event);
        // The menu's window is not ours, so handle would drop its events; they are routed to the
        // menu first.
        if (menu_ && event.xany.window == menu_->window())
            menu_->handle(event);
        else if (!supersededByNext(event))
            handle(event, RecentInputEvents::Road::ownConnection);
    }
    // Runs after the queue is drained, so a close caused by any event of this pump is answered in
    // the same call.
    finishMenu();
    dialogs_.poll();
}

void X11Window::finishMenu() {
    if (!menu_) return;
    const std::optional<int32_t> chosen = menu_->result();
    if (!chosen) {
        // While the menu is open with no answer, each pump tries again to take grabs another
        // client held when it opened.
        menu_->keepGrabs();
        return;
    }
    menu_.reset();
    // Cleared before the call: the answer may open another menu at once.
    auto answer = std::move(menuChosen_);
    menuChosen_ = nullptr;
    answer(*chosen);
}

// The callback gets -1 at once when the menu cannot be opened; otherwise it is kept and called by
// finishMenu with the menu's result.
void X11Window::popupMenu(const PopupMenuRequest& request, std::function<void(int32_t chosen)> chosen) {
    if (menu_) {
        // One menu at a time: the one open closes without a choice.
        menu_.reset();
        auto previous = std::move(menuChosen_);
        menuChosen_ = nullptr;
        previous(-1);
    }
    XErrorTrap trap(resources_.display);
    XWindowAttributes attributes{};
    X11PopupMenu::Place place{resources_.display, resources_.window, resources_.visual, resources_.depth,
                              resources_.colormap};
    // A colormap of 0 means the screen's default one, so the window's current colormap is read for
    // the menu instead.
    if (!place.colormap && XGetWindowAttributes(resources_.display, resources_.window, &attributes))
        place.colormap = attributes.colormap;
    menu_ = X11PopupMenu::open(place, request);
    if (!menu_) {
        chosen(-1);
        return;
    }
    menuChosen_ = std::move(chosen);
}

void X11Window::chooseFile(const FileDialogRequest& request, std::function<void(const FileDialogAnswer&)> answered) {
    dialogs_.chooseFile(request, std::move(answered));
}

bool X11Window::showMessage(const std::string& caption, const std::string& text) {
    return dialogs_.showMessage(caption, text);
}

void X11Window::dispatchHostEvent(const XEvent& event) {
    // Read from the host's connection; served through ours.
    XEvent copy = event;
    // XLookupString and XRefreshKeyboardMapping in the handlers use the display named in the
    // event, so it must be our connection.
    copy.xany.display = resources_.display;
    XErrorTrap trap(resources_.display);
    // Marked as coming from the host for recent_'s seenBefore check in handle.
    handle(copy, RecentInputEvents::Road::host);
    XFlush(resources_.display);
}

// A motion followed by another needs no handling; a key release followed at once by a press of the
// same key is the keyboard's auto-repeat, not the user letting go.
bool X11Window::supersededByNext(const XEvent& event) {
    // Only motions and key releases can be superseded; every other event is handled.
    if (event.type != MotionNotify && event.type != KeyRelease) return false;
    // Counts events already read without blocking, so the XPeekEvent below always finds one
    // waiting.
    if (XEventsQueued(resources_.display, QueuedAfterReading) == 0) return false;
    XEvent next;
    XPeekEvent(resources_.display, &next);
    // A later motion in the same window with the same state carries the newer position; a
    // different state keeps this one, so a button change is not lost.
    if (event.type == MotionNotify)
        return next.type == MotionNotify && next.xmotion.window == event.xmotion.window &&
               next.xmotion.state == event.xmotion.state;
    // An auto-repeat release and its following press share the keycode and the timestamp.
    return next.type == KeyPress && next.xkey.keycode == event.xkey.keycode && next.xkey.time == event.xkey.time;
}

void X11Window::handle(XEvent& event, RecentInputEvents::Road road) {
    // lastTime_, set below from each input event, later serves as the timestamp for claiming and
    // reading the clipboard.
    if (event.xany.window != resources_.window || recent_.seenBefore(event, road)) return;
    switch (event.type) {
        case Expose:
            onExpose(event.xexpose);
            break;
        case ButtonPress:
            lastTime_ = event.xbutton.time;
            onButtonPress(event.xbutton);
            break;
        case ButtonRelease:
            lastTime_ = event.xbutton.time;
            onButtonRelease(event.xbutton);
            break;
        case MotionNotify:
            lastTime_ = event.xmotion.time;
            listener_.onPointer({PointerEvent::Type::moved, event.xmotion.x, event.xmotion.y,
                                 heldButtonsOf(event.xmotion.state) | modifiersOf(event.xmotion.state), 0.0f});
            break;
        case EnterNotify:
        case LeaveNotify:
            lastTime_ = event.xcrossing.time;
            if (!byGrab(event.xcrossing.mode))
                listener_.onPointer({event.type == EnterNotify ? PointerEvent::Type::entered
                                                               : PointerEvent::Type::exited,
                                     event.xcrossing.x, event.xcrossing.y, modifiersOf(event.xcrossing.state),
                                     0.0f});
            break;
        case KeyPress:
        case KeyRelease:
            lastTime_ = event.xkey.time;
            onKey(event.xkey, event.type == KeyPress);
            break;
        case FocusIn:
            // Focus moving into the window under the pointer does not count as ours.
            if (!byGrab(event.xfocus.mode) && event.xfocus.detail != NotifyPointer) focused_ = true;
            break;
        case FocusOut:
            // NotifyInferior means the focus went to a child of ours and is still inside; focused_
            // makes onFocusLost fire once per loss.
            if (!byGrab(event.xfocus.mode) && event.xfocus.detail != NotifyPointer &&
                event.xfocus.detail != NotifyInferior && focused_) {
                focused_ = false;
                listener_.onFocusLost();
            }
            break;
        case SelectionRequest:
            clipboard_.onSelectionRequest(event.xselectionrequest);
            break;
        case SelectionClear:
            clipboard_.onSelectionClear(event.xselectionclear);
            break;
        case ClientMessage:
            onClientMessage(event.xclient);
            break;
        case MappingNotify:
            // Updates Xlib's keyboard tables so later XLookupString calls use the new mapping.
            XRefreshKeyboardMapping(&event.xmapping);
            break;
        default:
            break;
    }
}

// Exposures {0,0,10,10} with count 1 then {20,5,30,15} with count 0 reach the listener as one
// onExpose of {0,0,30,15}.
void X11Window::onExpose(const XExposeEvent& event) {
    const PixelRect rect{event.x, event.y, event.x + event.width, event.y + event.height};
    exposed_ = exposing_ ? unite(exposed_, rect) : rect;
    exposing_ = true;
    // The server says how many exposures of the same change follow: one answer for all of them.
    if (event.count == 0) {
        exposing_ = false;
        listener_.onExpose(exposed_);
    }
}

void X11Window::onButtonPress(const XButtonEvent& event) {
    // Buttons 4 and 5 are the vertical wheel's notches; 6 and 7 the horizontal wheel's, unused.
    if (event.button == Button4 || event.button == Button5) {
        // Button4 is reported as +1 and Button5 as -1.
        listener_.onPointer({PointerEvent::Type::wheel, event.x, event.y,
                             heldButtonsOf(event.state) | modifiersOf(event.state),
                             event.button == Button4 ? 1.0f : -1.0f});
        return;
    }
    const uint32_t button = pointerButtonOf(event.button);
    if (!button) return;
    // A click on an unfocused window asks for the focus with the click's own time.
    if (!focused_) focus(event.time);
    uint32_t bits = button | modifiersOf(event.state);
    // clicks_.press decides whether this press completes a double click from button, time and
    // position.
    if (clicks_.press(event.button, static_cast<uint32_t>(event.time), event.x, event.y))
        bits |= kPointerDoubleClick;
    listener_.onPointer({PointerEvent::Type::down, event.x, event.y, bits, 0.0f});
}

void X11Window::onButtonRelease(const XButtonEvent& event) {
    const uint32_t button = pointerButtonOf(event.button);
    if (button)
        listener_.onPointer({PointerEvent::Type::up, event.x, event.y, button | modifiersOf(event.state), 0.0f});
}

void X11Window::onKey(XKeyEvent& event, bool down) {
    KeySym keysym = NoSymbol;
    char typed[16];
    // Only the keysym is used; translateKey turns it and the state into the listener's key, and
    // keys giving neither a character nor a virtual key are dropped.
    XLookupString(&event, typed, sizeof typed, &keysym, nullptr);
    const KeyEvent key = translateKey(keysym, event.state, down);
    if (key.character || key.virtualKey) listener_.onKey(key);
}

void X11Window::onClientMessage(const XClientMessageEvent& event) {
    if (event.message_type != xembed_ || event.format != 32) return;
    // The XEmbed message is the second long of the data; for EMBEDDED_NOTIFY the fourth holds the
    // embedder's window.
    switch (event.data.l[1]) {
        case XEmbed::kEmbeddedNotify:
            embedder_ = static_cast<Window>(event.data.l[3]);
            break;
        case XEmbed::kFocusIn:
            focused_ = true;
            break;
        case XEmbed::kFocusOut:
            if (focused_) {
                focused_ = false;
                listener_.onFocusLost();
            }
            break;
        default:
            break;
    }
}

void X11Window::takeFocus() {
    XErrorTrap trap(resources_.display);
    // Not the last event's time: the focus may have moved since, and an older request is ignored.
    focus(CurrentTime);
}

void X11Window::focus(Time time) {
    // An embedder is asked by client message for the focus; XSetInputFocus below is sent in either
    // case.
    if (embedder_) {
        // An embedder hands the focus on to us itself.
        XEvent request{};
        request.xclient.type = ClientMessage;
        request.xclient.window = embedder_;
        request.xclient.message_type = xembed_;
        request.xclient.format = 32;
        request.xclient.data.l[0] = static_cast<long>(time);
        request.xclient.data.l[1] = XEmbed::kRequestFocus;
        XSendEvent(resources_.display, embedder_, False, NoEventMask, &request);
    }
    // RevertToParent hands the focus to the parent if our window becomes unviewable.
    XSetInputFocus(resources_.display, resources_.window, RevertToParent, time);
    XFlush(resources_.display);
}

void X11Window::setClipboardText(const std::string& utf8) {
    XErrorTrap trap(resources_.display);
    clipboard_.setText(utf8, lastTime_);
}

std::string X11Window::clipboardText() {
    XErrorTrap trap(resources_.display);
    // Another editor of this process owns it: it could only answer from its own next idle, after
    // our wait, so its text is taken directly.
    std::string text;
    // withWindow runs the lambda and returns true only when the owner is another registered window
    // of this process.
    const Window owner = clipboard_.owner();
    if (owner != resources_.window &&
        XEventProcHosts::withWindow(owner, [&text](X11Window& other) { text = other.clipboard_.ownedText(); }))
        return text;
    return clipboard_.text(lastTime_);
}

// The X window id carried in a pointer.
void* X11Window::nativeHandle() const { return reinterpret_cast<void*>(resources_.window); }

std::unique_ptr<PlatformWindow> createPlatformWindow(void* parent, int32_t width, int32_t height,
                                                     PlatformWindowListener& listener) {
    // The parent pointer carries the host's X window id.
    return X11Window::create(static_cast<Window>(reinterpret_cast<uintptr_t>(parent)), width, height, listener);
}

}  // namespace orv
