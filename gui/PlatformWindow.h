#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv {

// The seam between the platform-free frame and a native child window (X11 or Win32).
// The frame renders into its own surface; the window shows rectangles of it and reports
// the user's input back in window pixel coordinates (origin at the top left).

// Pixels are 32-bit words 0xAARRGGBB (little-endian memory B, G, R, A), the layout both an X11
// TrueColor image and a Win32 32-bit DIB take without conversion. Row y starts at pixels + y * stride.
struct SurfaceView {
    const uint32_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;  // in pixels
};

// Half-open: left <= x < right, top <= y < bottom.
struct PixelRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// Mouse buttons and modifiers of a pointer event, as the toolkit's controls receive them.
enum PointerButtons : uint32_t {
    kPointerLeft = 1u << 1,
    kPointerMiddle = 1u << 2,
    kPointerRight = 1u << 3,
    kPointerShift = 1u << 4,
    kPointerControl = 1u << 5,
    kPointerAlt = 1u << 6,
    kPointerDoubleClick = 1u << 8,
};

struct PointerEvent {
    enum class Type { down, up, moved, wheel, entered, exited };
    Type type = Type::moved;
    int32_t x = 0;
    int32_t y = 0;
    // For down: the button pressed plus the modifiers (and kPointerDoubleClick for the second press
    // of a double click). For up: the button released. For moved: the buttons held and modifiers.
    uint32_t buttons = 0;
    // For wheel: notches, positive away from the user (up).
    float wheelDistance = 0.0f;
};

// A key as the host's effEditKeyDown/effEditKeyUp carry it: character (a Unicode code point, 0 for
// none), VST virtual key (VKEY_*, 0 for none) and VST modifier bits (MODIFIER_*).
struct KeyEvent {
    bool down = true;
    int32_t character = 0;
    int32_t virtualKey = 0;
    int32_t modifiers = 0;
};

// What a native window reports. Called on the thread that serves the window (the host's UI thread).
class PlatformWindowListener {
public:
    virtual ~PlatformWindowListener() = default;
    virtual void onPointer(const PointerEvent& event) = 0;
    // True when the key was used.
    virtual bool onKey(const KeyEvent& event) = 0;
    // The window needs these pixels shown again (exposed); answer with present().
    virtual void onExpose(const PixelRect& rect) = 0;
    // The window's own periodic timer (Win32 SetTimer); X11 windows are driven by the host's idle.
    virtual void onTimer() = 0;
    virtual void onFocusLost() = 0;
};

// A pop-up menu: entries in columns of `itemsPerColumn` (0: one column), shown at `anchor`'s
// bottom-left corner (window pixels) or wherever it fits on the screen.
struct PopupMenuRequest {
    struct Entry {
        std::string title;  // UTF-8
        bool checked = false;
    };
    std::vector<Entry> entries;
    int32_t itemsPerColumn = 0;
    PixelRect anchor;
};

// A file dialog: open or save, starting in `folder`, showing files ending in "." + `extension`
// under the filter name `filterName`, offering `defaultName` when saving. Paths are UTF-8.
struct FileDialogRequest {
    enum class Mode { open, save };
    Mode mode = Mode::open;
    std::string title;
    std::string folder;
    std::string filterName;
    std::string extension;
    std::string defaultName;
};

struct FileDialogAnswer {
    enum class Outcome { chosen, cancelled, unavailable };
    Outcome outcome = Outcome::cancelled;
    std::string path;    // chosen: the full path, UTF-8
    std::string reason;  // unavailable: why, as a sentence the user can act on
};

class PlatformWindow {
public:
    virtual ~PlatformWindow() = default;
    // Copies these pixels of the surface to the window at the same position.
    virtual void present(const SurfaceView& surface, const PixelRect& rect) = 0;
    // Serves the native events waiting for this window (X11: reads its own display connection).
    // Win32 windows get their messages through the host's message loop; there it does nothing.
    virtual void pumpEvents() = 0;
    // Takes the keyboard focus (a click in the window does this).
    virtual void takeFocus() = 0;
    // The system clipboard as UTF-8 text; empty when it holds no text or does not answer in time.
    virtual void setClipboardText(const std::string& utf8) = 0;
    virtual std::string clipboardText() = 0;
    // The native handle: an X11 Window id or an HWND.
    virtual void* nativeHandle() const = 0;

    // --- native services; the defaults answer as if the user declined at once ---
    // Shows a pop-up menu; `chosen` gets the entry picked, or -1 when it closed without a choice.
    // A modal menu (Win32) answers before this returns; a menu of our own (X11) answers from a
    // later pumpEvents. An answer never comes after the window is destroyed.
    virtual void popupMenu(const PopupMenuRequest& request, std::function<void(int32_t chosen)> chosen) {
        (void)request;
        chosen(-1);
    }
    // Asks the user for a file. A modal dialog (Win32) answers before this returns; a chooser in
    // another process (Linux) answers from a later pumpEvents while the host keeps drawing. An
    // answer never comes after the window is destroyed.
    virtual void chooseFile(const FileDialogRequest& request, std::function<void(const FileDialogAnswer&)> answered) {
        (void)request;
        answered(FileDialogAnswer{FileDialogAnswer::Outcome::unavailable, {}, "This window cannot show file dialogs."});
    }
    // A message with an OK button. False when the platform could not show it, so the caller can
    // show it some other way.
    virtual bool showMessage(const std::string& caption, const std::string& text) {
        (void)caption, (void)text;
        return false;
    }
};

// A child window of `parent` (an X11 Window id or an HWND, as the host passes it to effEditOpen),
// width x height pixels. Null when the parent is null or invalid or no display can be reached; a
// failure never ends the host's process.
std::unique_ptr<PlatformWindow> createPlatformWindow(void* parent, int32_t width, int32_t height,
                                                     PlatformWindowListener& listener);

}  // namespace orv
