// A host's side of the Win32 window tests: a top-level window at a known place to be the parent,
// the message loop, real input through SendInput and read-back through BitBlt.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <vector>

#include "RecordingListener.h"
#include "gui/PlatformWindow.h"

namespace orvtest {

class Win32Fixture : public ::testing::Test {
protected:
    static constexpr int kParentX = 40;
    static constexpr int kParentY = 30;
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 200;
    static constexpr int kParentWidth = 700;
    static constexpr int kParentHeight = 560;

    // One parent for the whole program: under Wine without a window manager, making and destroying
    // a top-level window waits about a second for the X server each time.
    void SetUp() override {
        static HWND shared = nullptr;
        sharedParent = &shared;
        if (!IsWindow(shared)) shared = makeTopLevel(kParentX, kParentY, kParentWidth, kParentHeight);
        parent = shared;
        ASSERT_NE(parent, nullptr) << "no window: run through scripts/with-xvfb.sh (Wine needs an X display)";
        SetForegroundWindow(parent);
        pump();
    }

    void TearDown() override {
        window.reset();
        // A test that made itself a new parent leaves it to the next.
        if (IsWindow(parent)) *sharedParent = parent;
        pump();
    }

    static HWND makeTopLevel(int x, int y, int width, int height) {
        static const wchar_t* className = [] {
            WNDCLASSW hostClass{};
            hostClass.lpfnWndProc = DefWindowProcW;
            hostClass.hInstance = GetModuleHandleW(nullptr);
            hostClass.hbrBackground = CreateSolidBrush(RGB(0x20, 0x30, 0x40));
            hostClass.lpszClassName = L"OrvTestHostWindow";
            RegisterClassW(&hostClass);
            return L"OrvTestHostWindow";
        }();
        HWND made = CreateWindowExW(0, className, L"host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, x, y, width,
                                    height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (made) UpdateWindow(made);
        return made;
    }

    void open(HWND under, int32_t width = kWidth, int32_t height = kHeight) {
        window = orv::createPlatformWindow(under, width, height, listener);
        ASSERT_NE(window, nullptr);
        listener.window = window.get();
        listener.surface = &surface;
        settle();
    }
    void open() { open(parent); }

    HWND child() const { return static_cast<HWND>(window->nativeHandle()); }

    static void pump() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    // Runs the message loop until `done` holds; false when it never does (after a generous bound).
    template <class Done>
    bool pumpUntil(Done done) {
        const DWORD start = GetTickCount();
        for (;;) {
            pump();
            if (done()) return true;
            if (GetTickCount() - start > 5000) return false;
            Sleep(2);
        }
    }

    void settle() {
        for (int round = 0; round < 10; ++round) {
            pump();
            Sleep(5);
        }
    }

    // Real input, as the user's hand makes it.
    static void send(INPUT input) { SendInput(1, &input, sizeof(INPUT)); }
    void movePointer(int x, int y) { SetCursorPos(kParentX + x, kParentY + y); }
    static void mouseButton(DWORD flags) {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = flags;
        send(input);
    }
    static void key(WORD virtualKey, bool down) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = virtualKey;
        input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
        send(input);
    }
    void click(int x, int y, DWORD downFlag = MOUSEEVENTF_LEFTDOWN, DWORD upFlag = MOUSEEVENTF_LEFTUP) {
        movePointer(x, y);
        mouseButton(downFlag);
        mouseButton(upFlag);
    }

    // The window's pixels as 0x00RRGGBB words, row by row.
    static std::vector<uint32_t> capture(HWND which, int width, int height) {
        std::vector<uint32_t> pixels;
        HDC source = GetDC(which);
        HDC memory = CreateCompatibleDC(source);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ previous = SelectObject(memory, bitmap);
        if (BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY)) {
            GdiFlush();
            const auto* words = static_cast<const uint32_t*>(bits);
            for (size_t i = 0; i < static_cast<size_t>(width) * static_cast<size_t>(height); ++i)
                pixels.push_back(words[i] & 0xffffffu);
        }
        SelectObject(memory, previous);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(which, source);
        return pixels;
    }

    HWND parent = nullptr;
    HWND* sharedParent = nullptr;
    RecordingListener listener;
    PatternSurface surface{kWidth, kHeight, 1};
    std::unique_ptr<orv::PlatformWindow> window;
};

}  // namespace orvtest
