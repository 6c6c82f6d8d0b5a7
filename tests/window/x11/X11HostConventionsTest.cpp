// The three ways a Linux host gets events to the editor's window: it only calls effEditIdle (our
// own connection, covered by X11WindowTest), it reads events itself and calls the function in the
// `_XEventProc` property, or it embeds the window by the XEmbed protocol.
#include "X11Fixture.h"

#include <X11/Xatom.h>
#include <X11/keysym.h>

#include <cstring>
#include "gui/x11/XEmbed.h"

namespace orvtest {
namespace {

using Type = orv::PointerEvent::Type;
using EventProc = void (*)(XEvent*);

class X11HostConventionsTest : public X11Fixture {
protected:
    // Reads the function as a host does: one 32-bit item in a 32-bit process, two (low half first)
    // in a 64-bit one.
    EventProc readEventProc() {
        const std::vector<long> items = longProperty(child(), "_XEventProc");
        if (items.size() != sizeof(void*) / 4) return nullptr;
        uint64_t address = static_cast<uint32_t>(items[0]);
        if (items.size() == 2) address |= static_cast<uint64_t>(static_cast<uint32_t>(items[1])) << 32;
        return reinterpret_cast<EventProc>(static_cast<uintptr_t>(address));
    }

    XEvent buttonEvent(int type, unsigned int which, int x, int y, Time time, unsigned int state = 0) {
        XEvent event{};
        event.xbutton.type = type;
        event.xbutton.display = host;
        event.xbutton.window = child();
        event.xbutton.root = RootWindow(host, screen);
        event.xbutton.x = x;
        event.xbutton.y = y;
        event.xbutton.button = which;
        event.xbutton.state = state;
        event.xbutton.time = time;
        event.xbutton.same_screen = True;
        return event;
    }
};

TEST_F(X11HostConventionsTest, EventProcServesEventsTheHostRead) {
    open();
    const EventProc proc = readEventProc();
    ASSERT_NE(proc, nullptr);
    listener.clear();

    XEvent press = buttonEvent(ButtonPress, Button1, 12, 34, 1000, ControlMask);
    XEvent release = buttonEvent(ButtonRelease, Button1, 12, 34, 1010);
    XEvent secondPress = buttonEvent(ButtonPress, Button1, 13, 34, 1100);
    XEvent wheel = buttonEvent(ButtonPress, Button5, 40, 41, 1200);
    proc(&press);
    proc(&release);
    proc(&secondPress);
    proc(&wheel);
    // An event for some other window is not ours to handle.
    XEvent stranger = buttonEvent(ButtonPress, Button1, 1, 1, 1300);
    stranger.xbutton.window = parent;
    proc(&stranger);

    const auto downs = listener.pointerOf(Type::down);
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0].x, 12);
    EXPECT_EQ(downs[0].y, 34);
    EXPECT_EQ(downs[0].buttons, orv::kPointerLeft | orv::kPointerControl);
    EXPECT_EQ(downs[1].buttons, orv::kPointerLeft | orv::kPointerDoubleClick);
    ASSERT_EQ(listener.pointerOf(Type::up).size(), 1u);
    const auto wheels = listener.pointerOf(Type::wheel);
    ASSERT_EQ(wheels.size(), 1u);
    EXPECT_EQ(wheels[0].wheelDistance, -1.0f);

    // An exposure the host read is answered with present().
    listener.clear();
    surface.fill(31);
    XEvent expose{};
    expose.xexpose.type = Expose;
    expose.xexpose.display = host;
    expose.xexpose.window = child();
    expose.xexpose.x = 10;
    expose.xexpose.y = 20;
    expose.xexpose.width = 30;
    expose.xexpose.height = 40;
    proc(&expose);
    ASSERT_EQ(listener.exposed.size(), 1u);
    EXPECT_EQ(listener.exposed[0].right, 40);
    EXPECT_EQ(listener.exposed[0].bottom, 60);
    EXPECT_EQ(capture(child(), kWidth, kHeight)[static_cast<size_t>(25 * kWidth + 15)], patternPixel(15, 25, 31) & 0xffffffu);
}

TEST_F(X11HostConventionsTest, AnEventReadByBothConnectionsCountsOnce) {
    // A host that selects our window's keys on its connection and also calls effEditIdle: each key
    // reaches the editor once.
    open();
    const EventProc proc = readEventProc();
    ASSERT_NE(proc, nullptr);
    XSelectInput(host, child(), KeyPressMask | KeyReleaseMask);
    window->takeFocus();
    ASSERT_TRUE(pumpUntil([&] { return focusedWindow() == child(); }));
    settle();
    listener.clear();
    key(XK_q, true);
    key(XK_q, false);
    XSync(host, False);
    std::vector<bool> handedOver;  // key down or up, in the server's order
    while (XPending(host)) {
        XEvent event;
        XNextEvent(host, &event);
        if (event.xany.window == child()) {
            proc(&event);
            handedOver.push_back(event.type == KeyPress);
        }
    }
    ASSERT_GE(handedOver.size(), 2u);
    settle();
    ASSERT_EQ(listener.keys.size(), handedOver.size());
    for (size_t i = 0; i < handedOver.size(); ++i) {
        EXPECT_EQ(listener.keys[i].character, 'q');
        EXPECT_EQ(listener.keys[i].down, handedOver[i]) << "key event " << i;
    }
}

class X11EmbedTest : public X11HostConventionsTest {
protected:
    static constexpr int kSocketX = 100;
    static constexpr int kSocketY = 80;

    void SetUp() override {
        X11HostConventionsTest::SetUp();
        xembed = XInternAtom(host, "_XEMBED", False);
        socket = XCreateSimpleWindow(host, parent, kSocketX, kSocketY, kWidth, kHeight, 0, 0, 0x405060);
        XSelectInput(host, socket, SubstructureNotifyMask);
        XMapWindow(host, socket);
        XSync(host, False);
    }

    void sendXEmbed(long message, long detail = 0, long data1 = 0) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = child();
        event.xclient.message_type = xembed;
        event.xclient.format = 32;
        event.xclient.data.l[0] = CurrentTime;
        event.xclient.data.l[1] = message;
        event.xclient.data.l[2] = detail;
        event.xclient.data.l[3] = data1;
        event.xclient.data.l[4] = 0;
        XSendEvent(host, child(), False, NoEventMask, &event);
        XFlush(host);
    }

    Atom xembed = None;
    Window socket = 0;
};

TEST_F(X11EmbedTest, EmbedderReparentsMapsAndSeesFocusRequests) {
    // The window starts somewhere (here the host's parent); the embedder takes it in.
    open();
    const std::vector<long> info = longProperty(child(), "_XEMBED_INFO");
    ASSERT_EQ(info.size(), 2u);
    EXPECT_EQ(info[0], orv::XEmbed::kVersion);
    ASSERT_TRUE(info[1] & orv::XEmbed::kFlagMapped) << "the embedder would keep the window hidden";

    XReparentWindow(host, child(), socket, 0, 0);
    sendXEmbed(orv::XEmbed::kEmbeddedNotify, 0, static_cast<long>(socket));
    XMapWindow(host, child());
    settle();

    // Input and pixels at the new place.
    listener.clear();
    surface.fill(55);
    window->present(surface.view(), {0, 0, kWidth, kHeight});
    XTestFakeMotionEvent(host, screen, kParentX + kSocketX + 5, kParentY + kSocketY + 6, CurrentTime);
    button(Button1, true);
    button(Button1, false);
    ASSERT_TRUE(pumpUntil([&] { return !listener.pointerOf(Type::up).empty(); }));
    const auto downs = listener.pointerOf(Type::down);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].x, 5);
    EXPECT_EQ(downs[0].y, 6);
    EXPECT_EQ(capture(socket, kWidth, kHeight)[static_cast<size_t>(6 * kWidth + 5)], patternPixel(5, 6, 55) & 0xffffffu);

    // The click asked the embedder for the focus.
    XSync(host, False);
    bool requested = false;
    while (XPending(host)) {
        XEvent event;
        XNextEvent(host, &event);
        if (event.type == ClientMessage && event.xclient.message_type == xembed && event.xclient.window == socket &&
            event.xclient.data.l[1] == orv::XEmbed::kRequestFocus)
            requested = true;
    }
    EXPECT_TRUE(requested);

    // The embedder tells it that the focus went elsewhere.
    sendXEmbed(orv::XEmbed::kFocusIn);
    settle();
    listener.clear();
    sendXEmbed(orv::XEmbed::kFocusOut);
    ASSERT_TRUE(pumpUntil([&] { return listener.focusLost == 1; }));
}

}  // namespace
}  // namespace orvtest
