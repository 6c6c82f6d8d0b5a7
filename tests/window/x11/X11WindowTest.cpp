// The X11 child window under a real X server: pixels shown, input reported at window coordinates
// with the right bits, focus, and the failures a host must survive.
#include "X11Fixture.h"
#include "PresentCases.h"

#include <X11/keysym.h>

#include <csignal>
#include <string>
#include "vst/vst2.h"

namespace orvtest {
namespace {

using orv::PixelRect;
using orv::PointerEvent;
using Type = PointerEvent::Type;

class X11WindowTest : public X11Fixture {};

// ---- pixels ----

TEST_F(X11WindowTest, PresentShowsTheRectangleAndNothingElse) {
    open();
    // Seeds step by two so each case paints values the previous case did not leave on screen. The
    // full present with seed lays a known background, and the partial present with seed + 1 must
    // change only c.rect.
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

// Mapping the parent again exposes the child, and the test checks both the area the window asks
// for and what is drawn in answer.
TEST_F(X11WindowTest, ExposureAsksForThePixelsAgain) {
    open();
    ASSERT_FALSE(listener.exposed.empty()) << "mapping the window must expose it";
    // Hide and show the parent: the whole child is exposed, and its answer is what shows.
    listener.clear();
    // The fill changes before the unmap, so the corners can only show 77's pattern if the window
    // asked for pixels after the exposure and received the current surface.
    surface.fill(77);
    XUnmapWindow(host, parent);
    XMapWindow(host, parent);
    ASSERT_TRUE(pumpUntil([&] { return !listener.exposed.empty(); }));
    settle();
    // The exposure may arrive as several rectangles; their union must cover the whole child, from
    // (0, 0) to (kWidth, kHeight).
    PixelRect all = listener.exposed.front();
    for (const auto& r : listener.exposed) {
        all.left = std::min(all.left, r.left);
        all.top = std::min(all.top, r.top);
        all.right = std::max(all.right, r.right);
        all.bottom = std::max(all.bottom, r.bottom);
    }
    EXPECT_EQ(all.left, 0);
    EXPECT_EQ(all.top, 0);
    EXPECT_EQ(all.right, kWidth);
    EXPECT_EQ(all.bottom, kHeight);
    const auto shown = capture(child(), kWidth, kHeight);
    // The expected pattern value is masked to its low 24 bits before comparing with the captured
    // pixel. The first and last pixels check two opposite corners.
    EXPECT_EQ(shown[0], patternPixel(0, 0, 77) & 0xffffffu);
    EXPECT_EQ(shown[static_cast<size_t>(kHeight * kWidth - 1)], patternPixel(kWidth - 1, kHeight - 1, 77) & 0xffffffu);
}

// ---- pointer ----

struct ClickCase {
    const char* name;
    int x, y;
    unsigned int button;
    KeySym modifier;  // NoSymbol for none
    uint32_t expectButton;
    uint32_t expectModifier;
};

// Each case holds its modifier only around its click. listener.clear() runs first so that the
// single down and up counted belong to that case.
TEST_F(X11WindowTest, ClicksArriveAtWindowCoordinatesWithButtonAndModifiers) {
    const ClickCase cases[] = {
        {"left", 30, 40, Button1, NoSymbol, orv::kPointerLeft, 0},
        {"right with Shift", 200, 100, Button3, XK_Shift_L, orv::kPointerRight, orv::kPointerShift},
        {"middle with Control", 5, 190, Button2, XK_Control_L, orv::kPointerMiddle, orv::kPointerControl},
        {"left with Alt", 319, 0, Button1, XK_Alt_L, orv::kPointerLeft, orv::kPointerAlt},
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        listener.clear();
        if (c.modifier != NoSymbol) key(c.modifier, true);
        click(c.x, c.y, c.button, 700);  // far apart in time: never a double click
        if (c.modifier != NoSymbol) key(c.modifier, false);
        ASSERT_TRUE(pumpUntil([&] { return !listener.pointerOf(Type::up).empty(); }));
        const auto downs = listener.pointerOf(Type::down);
        const auto ups = listener.pointerOf(Type::up);
        ASSERT_EQ(downs.size(), 1u);
        ASSERT_EQ(ups.size(), 1u);
        EXPECT_EQ(downs[0].x, c.x);
        EXPECT_EQ(downs[0].y, c.y);
        // The press reports the button bit ORed with the held modifier's bit; for "left" the
        // modifier part is 0.
        EXPECT_EQ(downs[0].buttons, c.expectButton | c.expectModifier);
        EXPECT_EQ(ups[0].x, c.x);
        EXPECT_EQ(ups[0].y, c.y);
        // Only the button bits of the release are compared, and its modifier bits are left
        // unchecked.
        EXPECT_EQ(ups[0].buttons & (orv::kPointerLeft | orv::kPointerMiddle | orv::kPointerRight), c.expectButton);
    }
}

struct DoubleClickCase {
    const char* name;
    int secondDx, secondDy;
    unsigned int secondButton;
    unsigned long secondDelayMs;
    bool expectDouble;
};

// From the cases, a 3,-2 offset still pairs while 9 pixels do not. Button3 after Button1 never
// pairs, and a 650 ms gap is too late.
TEST_F(X11WindowTest, DoubleClickNeedsTheSameButtonSoonAndClose) {
    const DoubleClickCase cases[] = {
        {"same place at once", 0, 0, Button1, 0, true},
        {"moved a little", 3, -2, Button1, 0, true},
        {"moved too far", 9, 0, Button1, 0, false},
        {"other button", 0, 0, Button3, 0, false},
        {"too late", 0, 0, Button1, 650, false},
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        listener.clear();
        // The 700 ms wait keeps this first click from pairing with the previous case's second
        // click, so downs[0] must never carry the double-click bit.
        click(100, 100, Button1, 700);
        click(100 + c.secondDx, 100 + c.secondDy, c.secondButton, c.secondDelayMs);
        ASSERT_TRUE(pumpUntil([&] { return listener.pointerOf(Type::up).size() == 2; }));
        const auto downs = listener.pointerOf(Type::down);
        ASSERT_EQ(downs.size(), 2u);
        EXPECT_FALSE(downs[0].buttons & orv::kPointerDoubleClick);
        EXPECT_EQ((downs[1].buttons & orv::kPointerDoubleClick) != 0, c.expectDouble);
    }
    // A third quick click starts a new pair.
    listener.clear();
    // Of three quick clicks, the second pairs with the first. The third comes after a completed
    // pair, starts over, and is not a double click.
    click(60, 60, Button1, 700);
    click(60, 60);
    click(60, 60);
    ASSERT_TRUE(pumpUntil([&] { return listener.pointerOf(Type::up).size() == 3; }));
    const auto downs = listener.pointerOf(Type::down);
    EXPECT_FALSE(downs[0].buttons & orv::kPointerDoubleClick);
    EXPECT_TRUE(downs[1].buttons & orv::kPointerDoubleClick);
    EXPECT_FALSE(downs[2].buttons & orv::kPointerDoubleClick);
}

TEST_F(X11WindowTest, DragReportsHeldButtonEvenBeyondTheWindow) {
    open();
    listener.clear();
    // The press at (50, 50) inside the window is what routes later motion to it. The moves beyond
    // the window must still arrive, at window coordinates larger than its size.
    movePointer(50, 50);
    key(XK_Shift_L, true);
    button(Button1, true);
    movePointer(80, 20);
    movePointer(kWidth + 40, kHeight + 30);  // past the window: the press grabbed the pointer
    button(Button1, false);
    key(XK_Shift_L, false);
    ASSERT_TRUE(pumpUntil([&] { return !listener.pointerOf(Type::up).empty(); }));
    const auto moves = listener.pointerOf(Type::moved);
    ASSERT_FALSE(moves.empty());
    const auto& last = moves.back();
    EXPECT_EQ(last.x, kWidth + 40);
    EXPECT_EQ(last.y, kHeight + 30);
    // During the drag a move reports the held left button and Shift together, since both were down
    // when the pointer moved.
    EXPECT_EQ(last.buttons, orv::kPointerLeft | orv::kPointerShift);
    const auto ups = listener.pointerOf(Type::up);
    EXPECT_EQ(ups.back().x, kWidth + 40);
    EXPECT_EQ(ups.back().y, kHeight + 30);
}

// X buttons 4 and 5 are the vertical wheel, giving one notch of +1 and -1. Buttons 6 and 7, the
// horizontal wheel, must produce no wheel event at all.
TEST_F(X11WindowTest, WheelNotchesUpAndDownHorizontalIgnored) {
    struct WheelCase {
        unsigned int button;
        KeySym modifier;
        float expectDistance;  // 0: no event
        uint32_t expectModifier;
    };
    const WheelCase cases[] = {
        {Button4, NoSymbol, 1.0f, 0}, {Button5, NoSymbol, -1.0f, 0}, {Button4, XK_Shift_L, 1.0f, orv::kPointerShift},
        {6, NoSymbol, 0.0f, 0},       {7, NoSymbol, 0.0f, 0},
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        listener.clear();
        if (c.modifier != NoSymbol) key(c.modifier, true);
        click(140, 70, c.button);
        if (c.modifier != NoSymbol) key(c.modifier, false);
        // A left click afterwards marks the end of what the wheel caused.
        click(10, 10, Button1, 700);
        // Waiting for the marker click's release means every event caused by the wheel button has
        // already been delivered.
        ASSERT_TRUE(pumpUntil([&] { return !listener.pointerOf(Type::up).empty(); }));
        const auto wheels = listener.pointerOf(Type::wheel);
        if (c.expectDistance == 0.0f) {
            EXPECT_TRUE(wheels.empty());
            continue;
        }
        ASSERT_EQ(wheels.size(), 1u);
        EXPECT_EQ(wheels[0].wheelDistance, c.expectDistance);
        EXPECT_EQ(wheels[0].x, 140);
        EXPECT_EQ(wheels[0].y, 70);
        EXPECT_EQ(wheels[0].buttons, c.expectModifier);
        // The one down counted is the marker click's, so the wheel button itself produced no
        // press.
        EXPECT_EQ(listener.pointerOf(Type::down).size(), 1u) << "a wheel notch is no press";
    }
}

// The pointer starts outside the child so that the next move is a real entry. One entry at (25,
// 35) and one exit at x = kWidth + 60 are expected.
TEST_F(X11WindowTest, EnterAndLeaveFollowThePointer) {
    open();
    listener.clear();
    movePointer(kWidth + 50, 20);  // inside the parent, outside the child
    movePointer(25, 35);
    movePointer(kWidth + 60, 40);
    ASSERT_TRUE(pumpUntil([&] { return !listener.pointerOf(Type::exited).empty(); }));
    const auto entered = listener.pointerOf(Type::entered);
    const auto exited = listener.pointerOf(Type::exited);
    ASSERT_EQ(entered.size(), 1u);
    ASSERT_EQ(exited.size(), 1u);
    EXPECT_EQ(entered[0].x, 25);
    EXPECT_EQ(entered[0].y, 35);
    EXPECT_EQ(exited[0].x, kWidth + 60);
    size_t enteredAt = 0, exitedAt = 0;
    // The last index of each type is kept; the entry must come before the exit in the listener's
    // event order.
    for (size_t i = 0; i < listener.pointer.size(); ++i) {
        if (listener.pointer[i].type == Type::entered) enteredAt = i;
        if (listener.pointer[i].type == Type::exited) exitedAt = i;
    }
    EXPECT_LT(enteredAt, exitedAt);
}

// ---- focus and keys ----

TEST_F(X11WindowTest, ClickTakesTheFocusAndLosingItIsReported) {
    open();
    // The child must not already have focus, or the click's effect could not be seen.
    ASSERT_NE(focusedWindow(), child());
    click(30, 30);
    ASSERT_TRUE(pumpUntil([&] { return focusedWindow() == child(); }));
    settle();
    // Taking focus from the click is not itself reported as a loss of focus.
    EXPECT_EQ(listener.focusLost, 0);
    // Moving focus to the parent from the host's connection must be reported exactly once, and
    // takeFocus must then win the focus back.
    XSetInputFocus(host, parent, RevertToParent, CurrentTime);
    ASSERT_TRUE(pumpUntil([&] { return listener.focusLost == 1; }));
    window->takeFocus();
    ASSERT_TRUE(pumpUntil([&] { return focusedWindow() == child(); }));
}

struct KeyCase {
    const char* name;
    KeySym keysym;
    KeySym modifier;
    int32_t character;
    int32_t virtualKey;
    int32_t modifiers;
};

// Each key is pressed and released between the modifier's press and release. The wait is for our
// key's release, which comes after its press.
TEST_F(X11WindowTest, KeysArriveAsVstKeyCodes) {
    // Shift changes the character to 'A', while Control and Alt leave the character ('c', '7') and
    // only set modifier bits. Space arrives as both ' ' and VKEY_SPACE.
    const KeyCase cases[] = {
        {"letter", XK_a, NoSymbol, 'a', 0, 0},
        {"shifted letter", XK_a, XK_Shift_L, 'A', 0, MODIFIER_SHIFT},
        {"control letter", XK_c, XK_Control_L, 'c', 0, MODIFIER_CONTROL},
        {"digit with Alt", XK_7, XK_Alt_L, '7', 0, MODIFIER_ALTERNATE},
        {"return", XK_Return, NoSymbol, 0, VKEY_RETURN, 0},
        {"escape", XK_Escape, NoSymbol, 0, VKEY_ESCAPE, 0},
        {"space", XK_space, NoSymbol, ' ', VKEY_SPACE, 0},
        {"left arrow", XK_Left, NoSymbol, 0, VKEY_LEFT, 0},
        {"F5", XK_F5, NoSymbol, 0, VKEY_F5, 0},
        {"delete", XK_Delete, NoSymbol, 0, VKEY_DELETE, 0},
        {"backspace", XK_BackSpace, NoSymbol, 0, VKEY_BACK, 0},
    };
    open();
    window->takeFocus();
    ASSERT_TRUE(pumpUntil([&] { return focusedWindow() == child(); }));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        listener.clear();
        if (c.modifier != NoSymbol) key(c.modifier, true);
        key(c.keysym, true);
        key(c.keysym, false);
        if (c.modifier != NoSymbol) key(c.modifier, false);
        ASSERT_TRUE(pumpUntil([&] {
            for (const auto& k : listener.keys)
                if (!k.down && k.virtualKey == c.virtualKey && k.character == c.character) return true;
            return false;
        }));
        // The modifier key itself may be reported too (VKEY_SHIFT...): find ours.
        const orv::KeyEvent* down = nullptr;
        for (const auto& k : listener.keys)
            if (k.down && k.virtualKey == c.virtualKey && k.character == c.character) down = &k;
        ASSERT_NE(down, nullptr);
        EXPECT_EQ(down->modifiers, c.modifiers);
    }
}

TEST_F(X11WindowTest, AKeyBeyondLatin1ArrivesAsItsCodePoint) {
    // Give a spare key the euro sign (U+20AC) and the Cyrillic zhe (U+0416), as a layout would.
    int minCode = 0, maxCode = 0;
    XDisplayKeycodes(host, &minCode, &maxCode);
    int perCode = 0;
    KeySym* map = XGetKeyboardMapping(host, static_cast<KeyCode>(maxCode), 1, &perCode);
    XFree(map);
    // The euro is the key's unshifted symbol and zhe its shifted one, both given as Unicode
    // keysyms.
    KeySym mapping[2] = {0x10020AC, 0x1000416};
    // The highest keycode is given two keysyms per code, for one code. XSync makes the server
    // apply this before the window opens.
    XChangeKeyboardMapping(host, maxCode, 2, mapping, 1);
    XSync(host, False);
    open();
    window->takeFocus();
    ASSERT_TRUE(pumpUntil([&] { return focusedWindow() == child(); }));
    settle();
    listener.clear();
    // The fake press and release go to the focused child. With no modifier held, the character
    // must be the euro's code point 0x20AC.
    XTestFakeKeyEvent(host, static_cast<unsigned>(maxCode), True, CurrentTime);
    XTestFakeKeyEvent(host, static_cast<unsigned>(maxCode), False, CurrentTime);
    XFlush(host);
    ASSERT_TRUE(pumpUntil([&] { return listener.keys.size() >= 2; }));
    EXPECT_EQ(listener.keys[0].character, 0x20AC);
    EXPECT_TRUE(listener.keys[0].down);
    EXPECT_FALSE(listener.keys[1].down);
    KeySym none = NoSymbol;
    // The key is set back to a single NoSymbol so later tests don't see the added symbols.
    XChangeKeyboardMapping(host, maxCode, 1, &none, 1);
    XSync(host, False);
}

// ---- bad input ----

int hostErrors = 0;
// This is installed as the host's handler. It counts the errors that reach it and returns 0 so
// Xlib carries on.
int countHostError(Display*, XErrorEvent*) {
    ++hostErrors;
    return 0;
}

// The destroyed window's id is real but no longer exists once XSync returns. Each bad parent, and
// a width of 0, must give nullptr without any protocol error reaching the handler installed before
// the call.
TEST_F(X11WindowTest, BadParentsGiveNullAndTheHostsErrorHandlerStays) {
    const Window destroyed = XCreateSimpleWindow(host, RootWindow(host, screen), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(host, destroyed);
    XSync(host, False);
    struct BadParent {
        const char* name;
        Window id;
        int32_t width, height;
    };
    const BadParent cases[] = {
        {"null", 0, kWidth, kHeight},
        {"never existed", 0x3ffffff0, kWidth, kHeight},
        {"destroyed", destroyed, kWidth, kHeight},
        {"no size", parent, 0, kHeight},
    };
    // XSetErrorHandler returns the handler it replaces, which is put back at the end.
    XErrorHandler before = XSetErrorHandler(countHostError);
    hostErrors = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto made = orv::createPlatformWindow(reinterpret_cast<void*>(c.id), c.width, c.height, listener);
        EXPECT_EQ(made, nullptr);
    }
    EXPECT_EQ(hostErrors, 0) << "our protocol errors reached the host's handler";
    // Ours is gone again: the host's own errors reach the host's handler.
    XDestroyWindow(host, 0x3ffffff0);
    XSync(host, False);
    EXPECT_EQ(hostErrors, 1);
    EXPECT_EQ(XSetErrorHandler(before), countHostError);
}

TEST_F(X11WindowTest, NoDisplayGivesNull) {
    // DISPLAY is saved and restored so that later tests open on the same server.
    const std::string saved = std::getenv("DISPLAY");
    // Each value must make createPlatformWindow return nullptr rather than end the process.
    for (const char* unreachable : {":4093", "", "no-such-host.invalid:0"}) {
        SCOPED_TRACE(unreachable);
        setenv("DISPLAY", unreachable, 1);
        EXPECT_EQ(orv::createPlatformWindow(reinterpret_cast<void*>(parent), kWidth, kHeight, listener), nullptr);
    }
    setenv("DISPLAY", saved.c_str(), 1);
}

TEST_F(X11WindowTest, HostDestroyingItsWindowFirstEndsNothing) {
    // Hosts often destroy their window before effEditClose; Xlib's default handler would then end
    // the process on our next call.
    open();
    // XSync makes the destroy take effect on the server before the window's next calls. Each call
    // after it must return without ending the process.
    XDestroyWindow(host, parent);
    XSync(host, False);
    window->pumpEvents();
    window->present(surface.view(), {0, 0, kWidth, kHeight});
    window->takeFocus();
    window->setClipboardText("after");
    window->pumpEvents();
    window.reset();
    // Everything still works for the next editor.
    parent = makeTopLevel(kParentX, kParentY, kWidth, kHeight);
    open();
    surface.fill(5);
    window->present(surface.view(), {0, 0, kWidth, kHeight});
    EXPECT_EQ(capture(child(), kWidth, kHeight)[static_cast<size_t>(7 * kWidth + 9)], patternPixel(9, 7, 5) & 0xffffffu);
}

TEST_F(X11WindowTest, TwoWindowsEachGetTheirOwnEvents) {
    open();
    RecordingListener second;
    auto other = orv::createPlatformWindow(reinterpret_cast<void*>(parent), 200, 150, second);
    ASSERT_NE(other, nullptr);
    // The second window is moved right by kWidth + 20 inside the same parent. nativeHandle holds
    // the X window id as a pointer.
    XMoveWindow(host, static_cast<Window>(reinterpret_cast<uintptr_t>(other->nativeHandle())), kWidth + 20, 0);
    settle();
    listener.clear();
    click(10, 20, Button1, 700);
    // This click lands 15 pixels right of the second window's left edge, so its listener must see
    // x = 15, while the first listener sees only the click at x = 10.
    click(kWidth + 20 + 15, 25, Button1, 700);
    ASSERT_TRUE(pumpUntil([&] {
        // The second window is pumped on each check so that its listener receives its events
        // during the wait.
        other->pumpEvents();
        return !listener.pointerOf(Type::up).empty() && !second.pointerOf(Type::up).empty();
    }));
    ASSERT_EQ(listener.pointerOf(Type::down).size(), 1u);
    ASSERT_EQ(second.pointerOf(Type::down).size(), 1u);
    EXPECT_EQ(listener.pointerOf(Type::down)[0].x, 10);
    EXPECT_EQ(second.pointerOf(Type::down)[0].x, 15);
    EXPECT_EQ(second.pointerOf(Type::down)[0].y, 25);
}

}  // namespace
}  // namespace orvtest
