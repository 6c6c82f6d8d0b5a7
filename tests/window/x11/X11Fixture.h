// A host's side of the X11 window tests: its own connection to the test X server, a top-level
// window at a known place to be the parent, XTest input and XGetImage read-back.
#pragma once

// GoogleTest first: Xlib defines macros (None, Bool) that clash with its names.
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "RecordingListener.h"
#include "gui/PlatformWindow.h"

namespace orvtest {

class X11Fixture : public ::testing::Test {
protected:
    static constexpr int kParentX = 40;
    static constexpr int kParentY = 30;
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 200;

    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        ASSERT_TRUE(display && *display) << "needs an X server: run through scripts/with-xvfb.sh";
        host = XOpenDisplay(nullptr);
        ASSERT_NE(host, nullptr);
        int event = 0, error = 0, major = 0, minor = 0;
        ASSERT_TRUE(XTestQueryExtension(host, &event, &error, &major, &minor)) << "the X server lacks XTest";
        screen = DefaultScreen(host);
        parent = makeTopLevel(kParentX, kParentY, 700, 560);
        // Start every test with the pointer outside the parent and no focus anywhere of ours.
        movePointerToScreen(2, 2);
        XSetInputFocus(host, PointerRoot, RevertToPointerRoot, CurrentTime);
        XSync(host, False);
    }

    void TearDown() override {
        window.reset();
        if (host) {
            XDestroyWindow(host, parent);
            XCloseDisplay(host);
        }
    }

    Window makeTopLevel(int x, int y, unsigned width, unsigned height) {
        Window made = XCreateSimpleWindow(host, RootWindow(host, screen), x, y, width, height, 0, 0, 0x203040);
        XMapWindow(host, made);
        XSync(host, False);
        return made;
    }

    void open(Window under, int32_t width = kWidth, int32_t height = kHeight) {
        window = orv::createPlatformWindow(reinterpret_cast<void*>(under), width, height, listener);
        ASSERT_NE(window, nullptr);
        listener.window = window.get();
        listener.surface = &surface;
        settle();
    }
    void open() { open(parent); }

    Window child() const { return static_cast<Window>(reinterpret_cast<uintptr_t>(window->nativeHandle())); }

    // Serves the window until `done` holds; false when it never does (after a generous bound, so a
    // slow machine never fails a test that would pass).
    template <class Done>
    bool pumpUntil(Done done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (;;) {
            XSync(host, False);
            window->pumpEvents();
            if (done()) return true;
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // Lets everything sent so far arrive and be served.
    void settle() {
        for (int round = 0; round < 5; ++round) {
            XSync(host, False);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            window->pumpEvents();
        }
    }

    void movePointerToScreen(int x, int y) {
        XTestFakeMotionEvent(host, screen, x, y, CurrentTime);
        XFlush(host);
    }
    // At window coordinates of a child placed at (0, 0) of the parent.
    void movePointer(int x, int y) { movePointerToScreen(kParentX + x, kParentY + y); }
    void button(unsigned int which, bool down, unsigned long delayMs = CurrentTime) {
        XTestFakeButtonEvent(host, which, down ? True : False, delayMs);
        XFlush(host);
    }
    void click(int x, int y, unsigned int which = Button1, unsigned long delayMs = CurrentTime) {
        movePointer(x, y);
        button(which, true, delayMs);
        button(which, false);
    }
    void key(KeySym keysym, bool down) {
        const KeyCode code = XKeysymToKeycode(host, keysym);
        ASSERT_NE(code, 0) << "no key types keysym " << keysym;
        XTestFakeKeyEvent(host, code, down ? True : False, CurrentTime);
        XFlush(host);
    }

    // The window's pixels as 0x00RRGGBB words, row by row.
    std::vector<uint32_t> capture(Window which, int width, int height) {
        XSync(host, False);
        std::vector<uint32_t> pixels;
        XImage* image = XGetImage(host, which, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                                  AllPlanes, ZPixmap);
        if (!image) return pixels;
        pixels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xffffffu);
        XDestroyImage(image);
        return pixels;
    }

    // A property of 32-bit items as a host reads it; empty when absent or of another format.
    std::vector<long> longProperty(Window which, const char* name) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        std::vector<long> items;
        if (XGetWindowProperty(host, which, XInternAtom(host, name, False), 0, 16, False, AnyPropertyType, &type,
                               &format, &count, &remaining, &data) == Success &&
            data && format == 32)
            items.assign(reinterpret_cast<const long*>(data), reinterpret_cast<const long*>(data) + count);
        if (data) XFree(data);
        return items;
    }

    Window focusedWindow() {
        Window focus = None;
        int revert = 0;
        XGetInputFocus(host, &focus, &revert);
        return focus;
    }

    Display* host = nullptr;
    int screen = 0;
    Window parent = 0;
    RecordingListener listener;
    PatternSurface surface{kWidth, kHeight, 1};
    std::unique_ptr<orv::PlatformWindow> window;
};

}  // namespace orvtest
