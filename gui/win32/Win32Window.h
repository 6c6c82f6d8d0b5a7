#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <memory>

#include "gui/PlatformWindow.h"
#include "gui/win32/Win32WindowClass.h"

namespace orv {

// The editor's child window of the host's HWND. Its messages come through the host's message loop
// on the thread that opened it; a 30 ms timer drives the listener's onTimer.
class Win32Window final : public PlatformWindow {
public:
    static constexpr UINT_PTR kTimerId = 1;
    static constexpr UINT kTimerMs = 30;

    // Null when the parent is null or no window, or the window cannot be made.
    static std::unique_ptr<Win32Window> create(HWND parent, int32_t width, int32_t height,
                                               PlatformWindowListener& listener);
    ~Win32Window() override;

    void present(const SurfaceView& surface, const PixelRect& rect) override;
    void pumpEvents() override {}
    void takeFocus() override;
    void setClipboardText(const std::string& utf8) override;
    std::string clipboardText() override;
    void* nativeHandle() const override { return hwnd_; }
    // Modal: each answers before it returns (Win32Dialogs.cpp).
    void popupMenu(const PopupMenuRequest& request, std::function<void(int32_t chosen)> chosen) override;
    void chooseFile(const FileDialogRequest& request, std::function<void(const FileDialogAnswer&)> answered) override;
    bool showMessage(const std::string& caption, const std::string& text) override;

private:
    Win32Window(int32_t width, int32_t height, PlatformWindowListener& listener);
    static LRESULT CALLBACK windowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void onButtonDown(uint32_t button, WPARAM wParam, LPARAM lParam, bool doubleClick);
    void onButtonUp(uint32_t button, WPARAM wParam, LPARAM lParam);
    void onMouseMove(WPARAM wParam, LPARAM lParam);
    void onWheel(WPARAM wParam, LPARAM lParam);
    void onKeyDown(WPARAM key, LPARAM flags);
    void onKeyUp(WPARAM key, LPARAM flags);
    void onCharacter(WPARAM unit);
    void onPaint();

    Win32WindowClass windowClass_;
    HWND hwnd_ = nullptr;
    int32_t width_;
    int32_t height_;
    PlatformWindowListener& listener_;
    HDC paintDc_ = nullptr;   // set while WM_PAINT asks the listener for pixels
    bool trackingLeave_ = false;
    wchar_t highSurrogate_ = 0;
    WPARAM typingKey_ = 0;    // the key whose WM_CHAR is expected next
    bool keyReported_ = false;  // that key went out as a VKEY already: its WM_CHAR is not a second key
    std::array<int32_t, 256> typedByKey_{};  // what each key typed, for its key-up
    // False once this object is gone: a modal loop the host ended by closing the editor answers nobody.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace orv
