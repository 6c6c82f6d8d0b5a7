// A stand-in for the native child window: it keeps what the frame presents in a screen image of
// its own, counts what the frame asks of it, and lets a test send input as the window would.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "gui/CFrame.h"
#include "gui/PlatformWindow.h"
#include "gui/draw/PixelImage.h"

namespace orvtest {

class HeadlessWindow : public orv::PlatformWindow {
public:
    struct Counters {
        int live = 0;        // windows that exist now
        int created = 0;
        int pumps = 0;
        int focusTaken = 0;
        std::vector<orv::PixelRect> presented;
        HeadlessWindow* last = nullptr;
        // Pop-up menus: what was asked, and the entry the user picks (−1: closed without a pick).
        std::vector<orv::PopupMenuRequest> menus;
        int32_t menuAnswer = -1;
    };

    HeadlessWindow(int32_t width, int32_t height, orv::PlatformWindowListener& listener, Counters& counters)
        : screen(width, height, 0xFF000000u), listener_(listener), counters_(counters) {
        ++counters_.live;
        ++counters_.created;
        counters_.last = this;
    }
    ~HeadlessWindow() override {
        --counters_.live;
        if (counters_.last == this) counters_.last = nullptr;
    }

    void present(const orv::SurfaceView& surface, const orv::PixelRect& rect) override {
        counters_.presented.push_back(rect);
        for (int32_t y = rect.top; y < rect.bottom; ++y)
            for (int32_t x = rect.left; x < rect.right; ++x)
                screen.at(x, y) = surface.pixels[static_cast<size_t>(y) * static_cast<size_t>(surface.stride) +
                                                 static_cast<size_t>(x)];
    }
    void pumpEvents() override { ++counters_.pumps; }
    void takeFocus() override { ++counters_.focusTaken; }
    void setClipboardText(const std::string& utf8) override { clipboard_ = utf8; }
    std::string clipboardText() override { return clipboard_; }
    void* nativeHandle() const override { return const_cast<HeadlessWindow*>(this); }
    // Answers at once, as a modal menu does.
    void popupMenu(const orv::PopupMenuRequest& request, std::function<void(int32_t)> chosen) override {
        counters_.menus.push_back(request);
        chosen(counters_.menuAnswer);
    }

    // --- input, in window pixels ---
    void send(orv::PointerEvent::Type type, int32_t x, int32_t y, uint32_t buttons = 0, float wheel = 0.0f) {
        orv::PointerEvent e;
        e.type = type;
        e.x = x;
        e.y = y;
        e.buttons = buttons;
        e.wheelDistance = wheel;
        listener_.onPointer(e);
    }
    void press(int32_t x, int32_t y, uint32_t buttons = orv::kPointerLeft) {
        send(orv::PointerEvent::Type::down, x, y, buttons);
    }
    void release(int32_t x, int32_t y, uint32_t buttons = orv::kPointerLeft) {
        send(orv::PointerEvent::Type::up, x, y, buttons);
    }
    void move(int32_t x, int32_t y, uint32_t buttons = 0) { send(orv::PointerEvent::Type::moved, x, y, buttons); }
    void wheel(int32_t x, int32_t y, float distance, uint32_t modifiers = 0) {
        send(orv::PointerEvent::Type::wheel, x, y, modifiers, distance);
    }
    // A key pressed and released, as the native window reports it; true when the frame used it.
    bool key(int32_t character, int32_t virtualKey = 0, int32_t modifiers = 0) {
        orv::KeyEvent e;
        e.character = character;
        e.virtualKey = virtualKey;
        e.modifiers = modifiers;
        const bool used = listener_.onKey(e);
        e.down = false;
        listener_.onKey(e);
        return used;
    }
    void loseFocus() { listener_.onFocusLost(); }
    // A press, a drag in steps to (x + dx, y + dy) and the release.
    void drag(int32_t x, int32_t y, int32_t dx, int32_t dy, uint32_t modifiers = 0) {
        press(x, y, orv::kPointerLeft | modifiers);
        const int steps = 4;
        for (int i = 1; i <= steps; ++i)
            move(x + dx * i / steps, y + dy * i / steps, orv::kPointerLeft | modifiers);
        release(x + dx, y + dy);
    }

    orv::PixelImage screen;

private:
    orv::PlatformWindowListener& listener_;
    Counters& counters_;
    std::string clipboard_;
};

// A factory for AEffGUIEditor::setWindowFactory: a window for any non-null parent.
inline orv::PlatformWindowFactory headlessWindows(HeadlessWindow::Counters& counters) {
    return [&counters](void* parent, int32_t width, int32_t height,
                       orv::PlatformWindowListener& listener) -> std::unique_ptr<orv::PlatformWindow> {
        if (!parent) return nullptr;
        return std::make_unique<HeadlessWindow>(width, height, listener, counters);
    };
}

}  // namespace orvtest
