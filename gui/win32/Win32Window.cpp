/*
 * Hosts the editor as a child window of the host's HWND and turns its messages into listener
 * calls. create builds the window class member and passes the object to CreateWindowExW;
 * windowProcedure stores the object in GWLP_USERDATA at WM_NCCREATE and routes each later message
 * to handle. Key presses that have a VKEY are reported from WM_KEYDOWN, other keys from WM_CHAR,
 * and each key-up reuses what its key typed. During WM_PAINT, onPaint hands the dirty rectangle to
 * the listener, whose present call then draws into the paint DC.
 */
#include "gui/win32/Win32Window.h"

#include <windowsx.h>

#include <algorithm>

#include "gui/win32/Win32Clipboard.h"
#include "gui/win32/Win32KeyTranslation.h"

namespace orv {
namespace {

// Mouse messages carry no Alt flag in their MK_ bits, so Alt is read from the keyboard state
// instead.
uint32_t pointerModifiers(WPARAM keys) {
    uint32_t bits = 0;
    if (keys & MK_SHIFT) bits |= kPointerShift;
    if (keys & MK_CONTROL) bits |= kPointerControl;
    if (GetKeyState(VK_MENU) & 0x8000) bits |= kPointerAlt;
    return bits;
}

// For a button-up message these are the buttons still held after the release.
uint32_t heldButtons(WPARAM keys) {
    uint32_t bits = 0;
    if (keys & MK_LBUTTON) bits |= kPointerLeft;
    if (keys & MK_MBUTTON) bits |= kPointerMiddle;
    if (keys & MK_RBUTTON) bits |= kPointerRight;
    return bits;
}

}  // namespace

std::unique_ptr<Win32Window> Win32Window::create(HWND parent, int32_t width, int32_t height,
                                                 PlatformWindowListener& listener) {
    // Bad arguments are rejected before the class is registered or the object is built.
    if (!parent || !IsWindow(parent) || width <= 0 || height <= 0) return nullptr;
    std::unique_ptr<Win32Window> window(new Win32Window(width, height, listener));
    // Returning here destroys the object, and with it the class member that failed to register.
    if (!window->windowClass_.registered()) return nullptr;
    // WM_NCCREATE hands the object to the window procedure and sets hwnd_.
    CreateWindowExW(0, Win32WindowClass::name(), L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, width, height,
                    parent, nullptr, Win32WindowClass::module(), window.get());
    // hwnd_ is set only in WM_NCCREATE, so a null here means creation failed.
    if (!window->hwnd_) return nullptr;
    // The timer's WM_TIMER messages reach handle, which forwards them to the listener's onTimer.
    SetTimer(window->hwnd_, kTimerId, kTimerMs, nullptr);
    return window;
}

Win32Window::Win32Window(int32_t width, int32_t height, PlatformWindowListener& listener)
    : windowClass_(&Win32Window::windowProcedure), width_(width), height_(height), listener_(listener) {}

// Any copies of alive_ held elsewhere see false from here on.
Win32Window::~Win32Window() {
    *alive_ = false;
    // Gone already when the host destroyed its window first (WM_NCDESTROY cleared hwnd_).
    if (hwnd_) {
        KillTimer(hwnd_, kTimerId);
        // DestroyWindow sends WM_NCDESTROY, which clears the user data, so later messages no
        // longer reach this object.
        DestroyWindow(hwnd_);
    }
}

// Messages that arrive before WM_NCCREATE find no user data and go to DefWindowProcW.
LRESULT CALLBACK Win32Window::windowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* window = static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        window->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
    }
    auto* window = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Clearing the user data lets the messages that follow the window's end fall through to
    // DefWindowProcW.
    if (message == WM_NCDESTROY && window) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        window->hwnd_ = nullptr;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return window ? window->handle(message, wParam, lParam) : DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT Win32Window::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_LBUTTONDOWN: onButtonDown(kPointerLeft, wParam, lParam, false); return 0;
        case WM_MBUTTONDOWN: onButtonDown(kPointerMiddle, wParam, lParam, false); return 0;
        case WM_RBUTTONDOWN: onButtonDown(kPointerRight, wParam, lParam, false); return 0;
        case WM_LBUTTONDBLCLK: onButtonDown(kPointerLeft, wParam, lParam, true); return 0;
        case WM_MBUTTONDBLCLK: onButtonDown(kPointerMiddle, wParam, lParam, true); return 0;
        case WM_RBUTTONDBLCLK: onButtonDown(kPointerRight, wParam, lParam, true); return 0;
        case WM_LBUTTONUP: onButtonUp(kPointerLeft, wParam, lParam); return 0;
        case WM_MBUTTONUP: onButtonUp(kPointerMiddle, wParam, lParam); return 0;
        case WM_RBUTTONUP: onButtonUp(kPointerRight, wParam, lParam); return 0;
        case WM_MOUSEMOVE: onMouseMove(wParam, lParam); return 0;
        case WM_MOUSELEAVE: {
            // The leave ends tracking, so the next mouse move arms it again and reports entered.
            // The message carries no coordinates, so the cursor is read, and only Alt can be
            // reported as a modifier.
            trackingLeave_ = false;
            POINT at{};
            GetCursorPos(&at);
            ScreenToClient(hwnd_, &at);
            listener_.onPointer({PointerEvent::Type::exited, at.x, at.y, pointerModifiers(0), 0.0f});
            return 0;
        }
        case WM_MOUSEWHEEL: onWheel(wParam, lParam); return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            onKeyDown(wParam, lParam);
            // Alt combinations still reach the system (its menu keys), as without us.
            return message == WM_SYSKEYDOWN ? DefWindowProcW(hwnd_, message, wParam, lParam) : 0;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            onKeyUp(wParam, lParam);
            return message == WM_SYSKEYUP ? DefWindowProcW(hwnd_, message, wParam, lParam) : 0;
        case WM_CHAR: onCharacter(wParam); return 0;
        // Dialog-style hosts then pass Tab, Return and the arrow keys to this window instead of
        // using them for navigation.
        case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
        case WM_KILLFOCUS: listener_.onFocusLost(); return 0;
        case WM_TIMER:
            // Timers with other ids go to DefWindowProcW.
            if (wParam != kTimerId) break;
            listener_.onTimer();
            return 0;
        case WM_ERASEBKGND: return 1;  // every pixel is ours: no clearing first
        case WM_PAINT: onPaint(); return 0;
        default: break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

void Win32Window::onButtonDown(uint32_t button, WPARAM wParam, LPARAM lParam, bool doubleClick) {
    // A click takes the focus so that keys arrive here, and the capture keeps move and up messages
    // coming while the pointer is dragged outside.
    if (GetFocus() != hwnd_) SetFocus(hwnd_);
    SetCapture(hwnd_);
    uint32_t bits = button | pointerModifiers(wParam);
    if (doubleClick) bits |= kPointerDoubleClick;
    listener_.onPointer({PointerEvent::Type::down, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), bits, 0.0f});
}

void Win32Window::onButtonUp(uint32_t button, WPARAM wParam, LPARAM lParam) {
    // Capture is released only when the last button goes up: after left down, right down, left up,
    // the right button still holds it.
    if (!heldButtons(wParam) && GetCapture() == hwnd_) ReleaseCapture();
    listener_.onPointer(
        {PointerEvent::Type::up, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), button | pointerModifiers(wParam), 0.0f});
}

void Win32Window::onMouseMove(WPARAM wParam, LPARAM lParam) {
    const int32_t x = GET_X_LPARAM(lParam);
    const int32_t y = GET_Y_LPARAM(lParam);
    // The first move after an entry or a leave asks for WM_MOUSELEAVE and reports entered before
    // moved. If TrackMouseEvent fails, the flag stays false and the next move tries again.
    if (!trackingLeave_) {
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, hwnd_, 0};
        trackingLeave_ = TrackMouseEvent(&track) != FALSE;
        listener_.onPointer({PointerEvent::Type::entered, x, y, pointerModifiers(wParam), 0.0f});
    }
    listener_.onPointer({PointerEvent::Type::moved, x, y, heldButtons(wParam) | pointerModifiers(wParam), 0.0f});
}

// Wheel coordinates arrive as screen coordinates. The delta is scaled so that -240 becomes -2.0.
void Win32Window::onWheel(WPARAM wParam, LPARAM lParam) {
    // At screen coordinates; one notch is 120.
    POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ScreenToClient(hwnd_, &at);
    // The low word holds the MK_ button and modifier flags.
    const WPARAM keys = GET_KEYSTATE_WPARAM(wParam);
    listener_.onPointer({PointerEvent::Type::wheel, at.x, at.y, heldButtons(keys) | pointerModifiers(keys),
                         static_cast<float>(GET_WHEEL_DELTA_WPARAM(wParam)) / WHEEL_DELTA});
}

void Win32Window::onKeyDown(WPARAM key, LPARAM flags) {
    const VirtualKeyTranslation translated = translateVirtualKey(key, flags);
    // Remembering the key lets the WM_CHAR that follows record its character under this key, and
    // keyReported_ tells onCharacter to ignore that WM_CHAR.
    typingKey_ = key;
    keyReported_ = translated.virtualKey != 0;
    if (keyReported_) listener_.onKey({true, translated.character, translated.virtualKey, heldKeyModifiers()});
}

void Win32Window::onKeyUp(WPARAM key, LPARAM flags) {
    const VirtualKeyTranslation translated = translateVirtualKey(key, flags);
    // A key without a VKEY reports on release the character it typed at press, taken from
    // typedByKey_ with the index masked to 0..255.
    const int32_t character = translated.virtualKey ? translated.character : typedByKey_[key & 0xff];
    // A key that has no VKEY and typed nothing (or typed 0) sends no key-up.
    if (translated.virtualKey || character)
        listener_.onKey({false, character, translated.virtualKey, heldKeyModifiers()});
}

void Win32Window::onCharacter(WPARAM unit) {
    // keyReported_ still describes the most recent key-down.
    if (keyReported_) return;  // Return, Tab, space...: already a VKEY
    const auto code = static_cast<wchar_t>(unit);
    // A high surrogate is held until its low half arrives in the next WM_CHAR.
    if (code >= 0xd800 && code < 0xdc00) {
        highSurrogate_ = code;
        return;
    }
    int32_t typed = code;
    if (code >= 0xdc00 && code < 0xe000) {
        if (!highSurrogate_) return;
        // D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A low surrogate
        // with no stored high half is dropped.
        typed = 0x10000 + ((highSurrogate_ - 0xd800) << 10) + (code - 0xdc00);
    }
    highSurrogate_ = 0;
    const int32_t modifiers = heldKeyModifiers();
    const int32_t character = characterOfTyped(typed, modifiers);
    // This is stored for onKeyUp, which reports it when the key is released.
    typedByKey_[typingKey_ & 0xff] = character;
    listener_.onKey({true, character, 0, modifiers});
}

void Win32Window::onPaint() {
    PAINTSTRUCT paint{};
    // With paintDc_ set, any present call made from onExpose draws into the paint DC; BeginPaint
    // also validates the region.
    paintDc_ = BeginPaint(hwnd_, &paint);
    const RECT& r = paint.rcPaint;
    if (r.right > r.left && r.bottom > r.top) listener_.onExpose({r.left, r.top, r.right, r.bottom});
    EndPaint(hwnd_, &paint);
    paintDc_ = nullptr;
}

void Win32Window::present(const SurfaceView& surface, const PixelRect& rect) {
    // The rectangle is clipped to the surface and to the window: {-5, 0, 300, 50} on a 200-wide
    // surface in a 250-wide window copies columns 0..200.
    const int32_t left = std::max(rect.left, 0);
    const int32_t top = std::max(rect.top, 0);
    const int32_t right = std::min({rect.right, surface.width, width_});
    const int32_t bottom = std::min({rect.bottom, surface.height, height_});
    if (!hwnd_ || !surface.pixels || surface.stride < surface.width || left >= right || top >= bottom) return;

    // A top-down DIB of just the rows shown: the surface's words are its pixels as they are.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    // The DIB is as wide as the stride, so each of its rows is one whole surface row. The negative
    // height makes it top-down, firstRow skips the rows above top, and the source x of left picks
    // the columns.
    info.bmiHeader.biWidth = surface.stride;
    info.bmiHeader.biHeight = -(bottom - top);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const uint32_t* firstRow = surface.pixels + static_cast<size_t>(top) * static_cast<size_t>(surface.stride);
    // Outside WM_PAINT, a window DC is borrowed for the copy and released afterwards.
    HDC dc = paintDc_ ? paintDc_ : GetDC(hwnd_);
    SetDIBitsToDevice(dc, left, top, static_cast<DWORD>(right - left), static_cast<DWORD>(bottom - top), left, 0, 0,
                      static_cast<UINT>(bottom - top), firstRow, &info, DIB_RGB_COLORS);
    if (!paintDc_) ReleaseDC(hwnd_, dc);
}

void Win32Window::takeFocus() {
    if (hwnd_) SetFocus(hwnd_);
}

void Win32Window::setClipboardText(const std::string& utf8) {
    if (hwnd_) Win32Clipboard::setText(hwnd_, utf8);
}

// Returns an empty string once the window is gone.
std::string Win32Window::clipboardText() { return hwnd_ ? Win32Clipboard::text(hwnd_) : std::string(); }

// Serves as the Win32 implementation of the platform's window factory; parent must be an HWND.
std::unique_ptr<PlatformWindow> createPlatformWindow(void* parent, int32_t width, int32_t height,
                                                     PlatformWindowListener& listener) {
    return Win32Window::create(static_cast<HWND>(parent), width, height, listener);
}

}  // namespace orv
