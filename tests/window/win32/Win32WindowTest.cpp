// The Win32 child window (under Wine, on an X server of its own): pixels shown, real input
// reported at window coordinates with the right bits, keys, focus, timer, clipboard, and the
// failures a host must survive.
#include "Win32Fixture.h"
#include "PresentCases.h"

#include <string>

#include "vst/vst2.h"

namespace orvtest {
namespace {

using orv::PixelRect;
using orv::PointerEvent;
using Type = PointerEvent::Type;

class Win32WindowTest : public Win32Fixture {};

// ---- pixels ----

TEST_F(Win32WindowTest, PresentShowsTheRectangleAndNothingElse) {
    open();
    uint32_t seed = 10;
    for (const auto& c : presentCases(kWidth, kHeight)) {
        SCOPED_TRACE(c.name);
        surface.fill(seed);
        window->present(surface.view(), {0, 0, kWidth, kHeight});
        surface.fill(seed + 1);
        window->present(surface.view(), c.rect);
        expectPresented(capture(child(), kWidth, kHeight), kWidth, kHeight, c, seed, seed + 1);
        seed += 2;
    }
}

TEST_F(Win32WindowTest, PaintAsksForThePixelsOfTheInvalidPart) {
    open();
    surface.fill(3);
    window->present(surface.view(), {0, 0, kWidth, kHeight});
    listener.clear();
    surface.fill(4);
    const RECT invalid{20, 30, 90, 70};
    InvalidateRect(child(), &invalid, FALSE);
    UpdateWindow(child());
    ASSERT_EQ(listener.exposed.size(), 1u);
    EXPECT_EQ(listener.exposed[0].left, 20);
    EXPECT_EQ(listener.exposed[0].top, 30);
    EXPECT_EQ(listener.exposed[0].right, 90);
    EXPECT_EQ(listener.exposed[0].bottom, 70);
    expectPresented(capture(child(), kWidth, kHeight), kWidth, kHeight, {"painted", {}, {20, 30, 90, 70}}, 3, 4);
}

// ---- pointer ----

struct ClickCase {
    const char* name;
    int x, y;
    DWORD down, up;
    WORD modifierKey;  // 0 for none
    uint32_t expectButton;
    uint32_t expectModifier;
};

TEST_F(Win32WindowTest, ClicksArriveAtWindowCoordinatesWithButtonAndModifiers) {
    const ClickCase cases[] = {
        {"left", 30, 40, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 0, orv::kPointerLeft, 0},
        {"right with Shift", 200, 100, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, VK_SHIFT, orv::kPointerRight,
         orv::kPointerShift},
        {"middle with Control", 5, 190, MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP, VK_CONTROL,
         orv::kPointerMiddle, orv::kPointerControl},
        {"left with Alt", 319, 0, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, VK_MENU, orv::kPointerLeft,
         orv::kPointerAlt},
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sleep(600);  // never a double click with the case before
        listener.clear();
        if (c.modifierKey) key(c.modifierKey, true);
        click(c.x, c.y, c.down, c.up);
        if (c.modifierKey) key(c.modifierKey, false);
        ASSERT_TRUE(pumpUntil([&] { return !listener.pointerOf(Type::up).empty(); }));
        const auto downs = listener.pointerOf(Type::down);
        const auto ups = listener.pointerOf(Type::up);
        ASSERT_EQ(downs.size(), 1u);
        ASSERT_EQ(ups.size(), 1u);
        EXPECT_EQ(downs[0].x, c.x);
        EXPECT_EQ(downs[0].y, c.y);
        EXPECT_EQ(downs[0].buttons, c.expectButton | c.expectModifier);
        EXPECT_EQ(ups[0].x, c.x);
        EXPECT_EQ(ups[0].y, c.y);
        EXPECT_EQ(ups[0].buttons & (orv::kPointerLeft | orv::kPointerMiddle | orv::kPointerRight), c.expectButton);
    }
}

TEST_F(Win32WindowTest, SecondQuickClickIsADoubleClick) {
    open();
    EXPECT_TRUE(GetClassLongPtrW(child(), GCL_STYLE) & CS_DBLCLKS);
    Sleep(600);
    listener.clear();
    click(100, 100);
    click(100, 100);
    ASSERT_TRUE(pumpUntil([&] { return listener.pointerOf(Type::up).size() == 2; }));
    auto downs = listener.pointerOf(Type::down);
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_FALSE(downs[0].buttons & orv::kPointerDoubleClick);
    EXPECT_EQ(downs[1].buttons, orv::kPointerLeft | orv::kPointerDoubleClick);
    EXPECT_EQ(downs[1].x, 100);

    // Far apart: two single clicks.
    Sleep(600);
    listener.clear();
    click(100, 100);
    click(160, 100);
    ASSERT_TRUE(pumpUntil([&] { return listener.pointerOf(Type::up).size() == 2; }));
    downs = listener.pointerOf(Type::down);
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_FALSE(downs[1].buttons & orv::kPointerDoubleClick);
}

TEST_F(Win32WindowTest, DragReportsHeldButtonEvenBeyondTheWindow) {
    open();
    listener.clear();
    movePointer(50, 50);
    mouseButton(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(pumpUntil([&] { return !listener.pointerOf(Type::down).empty(); }));
    movePointer(80, 20);
    movePointer(kWidth + 40, kHeight + 30);  // past the window: the press captured the mouse
    ASSERT_TRUE(pumpUntil([&] {
        const auto moves = listener.pointerOf(Type::moved);
        return !moves.empty() && moves.back().x == kWidth + 40;
    }));
    mouseButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(pumpUntil([&] { return !listener.pointerOf(Type::up).empty(); }));
    const auto last = listener.pointerOf(Type::moved).back();
    EXPECT_EQ(last.y, kHeight + 30);
    EXPECT_EQ(last.buttons, orv::kPointerLeft);
    EXPECT_EQ(listener.pointerOf(Type::up).back().x, kWidth + 40);
    EXPECT_EQ(GetCapture(), nullptr) << "the release gives the mouse back";
}

TEST_F(Win32WindowTest, WheelNotchesAtWindowCoordinates) {
    struct WheelCase {
        short delta;
        WPARAM keys;
        float expectDistance;
        uint32_t expectBits;
    };
    const WheelCase cases[] = {
        {WHEEL_DELTA, 0, 1.0f, 0},
        {-2 * WHEEL_DELTA, 0, -2.0f, 0},
        {WHEEL_DELTA, MK_SHIFT, 1.0f, orv::kPointerShift},
        {WHEEL_DELTA / 2, MK_CONTROL, 0.5f, orv::kPointerControl},
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delta);
        listener.clear();
        // Windows sends the wheel to the focused window, at screen coordinates.
        POINT at{140, 70};
        ClientToScreen(child(), &at);
        PostMessageW(child(), WM_MOUSEWHEEL, MAKEWPARAM(c.keys, static_cast<WORD>(c.delta)), MAKELPARAM(at.x, at.y));
        ASSERT_TRUE(pumpUntil([&] { return !listener.pointerOf(Type::wheel).empty(); }));
        const auto wheel = listener.pointerOf(Type::wheel)[0];
        EXPECT_EQ(wheel.wheelDistance, c.expectDistance);
        EXPECT_EQ(wheel.x, 140);
        EXPECT_EQ(wheel.y, 70);
        EXPECT_EQ(wheel.buttons, c.expectBits);
    }
}

TEST_F(Win32WindowTest, EnterAndLeaveFollowThePointer) {
    open();
    movePointer(kWidth + 50, 20);
    settle();
    listener.clear();
    movePointer(25, 35);
    ASSERT_TRUE(pumpUntil([&] { return !listener.pointerOf(Type::entered).empty(); }));
    movePointer(kWidth + 60, 40);
    ASSERT_TRUE(pumpUntil([&] { return !listener.pointerOf(Type::exited).empty(); }));
    const auto entered = listener.pointerOf(Type::entered);
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0].x, 25);
    EXPECT_EQ(entered[0].y, 35);
    EXPECT_EQ(listener.pointerOf(Type::exited).size(), 1u);
}

// ---- focus, keys, timer ----

TEST_F(Win32WindowTest, ClickTakesTheFocusAndLosingItIsReported) {
    open();
    SetFocus(parent);
    settle();
    listener.clear();
    click(30, 30);
    ASSERT_TRUE(pumpUntil([&] { return GetFocus() == child(); }));
    EXPECT_EQ(listener.focusLost, 0);
    SetFocus(parent);
    ASSERT_TRUE(pumpUntil([&] { return listener.focusLost == 1; }));
    window->takeFocus();
    EXPECT_EQ(GetFocus(), child());
}

struct KeyCase {
    const char* name;
    WORD key;
    WORD modifier;
    int32_t character;
    int32_t virtualKey;
    int32_t modifiers;
};

TEST_F(Win32WindowTest, KeysArriveAsVstKeyCodes) {
    const KeyCase cases[] = {
        {"letter", 'A', 0, 'a', 0, 0},
        {"shifted letter", 'A', VK_SHIFT, 'A', 0, MODIFIER_SHIFT},
        {"control letter", 'C', VK_CONTROL, 'c', 0, MODIFIER_CONTROL},
        {"digit", '7', 0, '7', 0, 0},
        {"return", VK_RETURN, 0, 0, VKEY_RETURN, 0},
        {"escape", VK_ESCAPE, 0, 0, VKEY_ESCAPE, 0},
        {"space", VK_SPACE, 0, ' ', VKEY_SPACE, 0},
        {"left arrow", VK_LEFT, 0, 0, VKEY_LEFT, 0},
        {"page down", VK_NEXT, 0, 0, VKEY_PAGEDOWN, 0},
        {"F5", VK_F5, 0, 0, VKEY_F5, 0},
        {"keypad 7", VK_NUMPAD7, 0, '7', VKEY_NUMPAD7, 0},
        {"backspace", VK_BACK, 0, 0, VKEY_BACK, 0},
    };
    open();
    window->takeFocus();
    settle();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        listener.clear();
        if (c.modifier) key(c.modifier, true);
        key(c.key, true);
        key(c.key, false);
        if (c.modifier) key(c.modifier, false);
        ASSERT_TRUE(pumpUntil([&] {
            for (const auto& k : listener.keys)
                if (!k.down && k.virtualKey == c.virtualKey && k.character == c.character) return true;
            return false;
        }));
        int downs = 0;
        for (const auto& k : listener.keys) {
            if (!k.down || k.virtualKey != c.virtualKey || k.character != c.character) continue;
            ++downs;
            EXPECT_EQ(k.modifiers, c.modifiers);
        }
        EXPECT_EQ(downs, 1) << "one key, reported once";
    }
}

TEST_F(Win32WindowTest, TypedCharactersBeyondTheBasicPlaneArriveWhole) {
    struct TypedCase {
        std::vector<wchar_t> units;
        int32_t expect;
    };
    const TypedCase cases[] = {
        {{0x20AC}, 0x20AC},
        {{0xD83D, 0xDE00}, 0x1F600},
        {{0xDE00}, 0},  // a lone low surrogate types nothing
    };
    open();
    for (const auto& c : cases) {
        listener.clear();
        for (wchar_t unit : c.units) PostMessageW(child(), WM_CHAR, unit, 1);
        PostMessageW(child(), WM_CHAR, 'z', 1);  // marks the end
        ASSERT_TRUE(pumpUntil([&] { return !listener.keys.empty() && listener.keys.back().character == 'z'; }));
        if (c.expect == 0) {
            EXPECT_EQ(listener.keys.size(), 1u);
            continue;
        }
        ASSERT_EQ(listener.keys.size(), 2u);
        EXPECT_EQ(listener.keys[0].character, c.expect);
    }
}

TEST_F(Win32WindowTest, TimerTicksWhileOpen) {
    open();
    listener.timers = 0;
    ASSERT_TRUE(pumpUntil([&] { return listener.timers >= 3; }));
    HWND handle = child();
    window.reset();
    EXPECT_FALSE(IsWindow(handle));
}

// ---- clipboard ----

TEST_F(Win32WindowTest, ClipboardCarriesUnicodeBothWays) {
    const char* texts[] = {"-3.5 dB", "Gr\xC3\xBC\xC3\x9F" "e \xE2\x9C\x93", "\xF0\x9F\x98\x80 wide", ""};
    open();
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        window->setClipboardText(text);
        EXPECT_EQ(window->clipboardText(), text);
    }
    // What another program put there, as UTF-16.
    const wchar_t other[] = L"caf\x00E9 \x20AC";
    ASSERT_TRUE(OpenClipboard(parent));
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, sizeof other);
    memcpy(GlobalLock(memory), other, sizeof other);
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
    EXPECT_EQ(window->clipboardText(), "caf\xC3\xA9 \xE2\x82\xAC");
    // And ours, read by another program.
    window->setClipboardText("0.25");
    ASSERT_TRUE(OpenClipboard(parent));
    const auto* wide = static_cast<const wchar_t*>(GlobalLock(GetClipboardData(CF_UNICODETEXT)));
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(std::wstring(wide), L"0.25");
    CloseClipboard();
}

// ---- bad input ----

TEST_F(Win32WindowTest, BadParentsGiveNull) {
    HWND destroyed = makeTopLevel(0, 0, 10, 10);
    DestroyWindow(destroyed);
    struct BadParent {
        const char* name;
        HWND handle;
        int32_t width, height;
    };
    const BadParent cases[] = {
        {"null", nullptr, kWidth, kHeight},
        {"never existed", reinterpret_cast<HWND>(static_cast<uintptr_t>(0x7ff0)), kWidth, kHeight},
        {"destroyed", destroyed, kWidth, kHeight},
        {"no size", parent, kWidth, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(orv::createPlatformWindow(c.handle, c.width, c.height, listener), nullptr);
    }
}

TEST_F(Win32WindowTest, HostDestroyingItsWindowFirstEndsNothing) {
    open();
    DestroyWindow(parent);
    pump();
    EXPECT_EQ(window->nativeHandle(), nullptr);
    window->present(surface.view(), {0, 0, kWidth, kHeight});
    window->takeFocus();
    window->setClipboardText("after");
    EXPECT_EQ(window->clipboardText(), "");
    window.reset();
    // The class was given back with its last window, and the next editor opens as usual.
    WNDCLASSEXW info{};
    info.cbSize = sizeof info;
    EXPECT_FALSE(GetClassInfoExW(GetModuleHandleW(nullptr), L"OrvMorixEditorWindow", &info));
    parent = makeTopLevel(kParentX, kParentY, kParentWidth, kParentHeight);
    open();
    surface.fill(5);
    window->present(surface.view(), {0, 0, kWidth, kHeight});
    EXPECT_EQ(capture(child(), kWidth, kHeight)[static_cast<size_t>(7 * kWidth + 9)], patternPixel(9, 7, 5) & 0xffffffu);
}

TEST_F(Win32WindowTest, TwoWindowsEachGetTheirOwnEvents) {
    open();
    RecordingListener second;
    auto other = orv::createPlatformWindow(parent, 200, 150, second);
    ASSERT_NE(other, nullptr);
    SetWindowPos(static_cast<HWND>(other->nativeHandle()), nullptr, kWidth + 20, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    settle();
    Sleep(600);
    listener.clear();
    click(10, 20);
    Sleep(600);
    click(kWidth + 20 + 15, 25);
    ASSERT_TRUE(pumpUntil([&] { return !listener.pointerOf(Type::up).empty() && !second.pointerOf(Type::up).empty(); }));
    ASSERT_EQ(listener.pointerOf(Type::down).size(), 1u);
    ASSERT_EQ(second.pointerOf(Type::down).size(), 1u);
    EXPECT_EQ(listener.pointerOf(Type::down)[0].x, 10);
    EXPECT_EQ(second.pointerOf(Type::down)[0].x, 15);
    EXPECT_EQ(second.pointerOf(Type::down)[0].y, 25);
}

}  // namespace
}  // namespace orvtest
