// The CLIPBOARD selection between the editor's window and other clients.
#include "X11Fixture.h"

#include <X11/Xatom.h>

#include <atomic>
#include <string>
#include <thread>

namespace orvtest {
namespace {

class X11ClipboardTest : public X11Fixture {
protected:
    void SetUp() override {
        X11Fixture::SetUp();
        clipboard = XInternAtom(host, "CLIPBOARD", False);
        requestor = XCreateSimpleWindow(host, RootWindow(host, screen), 0, 0, 1, 1, 0, 0, 0);
        XSync(host, False);
    }

    // Asks the owner for `target` as another client does, serving our window meanwhile.
    bool request(Atom target, Atom& type, std::string& bytes) {
        const Atom property = XInternAtom(host, "TEST_TRANSFER", False);
        XConvertSelection(host, clipboard, target, property, requestor, CurrentTime);
        XEvent answer{};
        if (!pumpUntil([&] { return XCheckTypedWindowEvent(host, requestor, SelectionNotify, &answer) == True; }))
            return false;
        if (answer.xselection.property == None) return false;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(host, requestor, property, 0, 1 << 16, True, AnyPropertyType, &type, &format, &count,
                           &remaining, &data);
        const size_t itemSize = format == 32 ? sizeof(long) : format == 16 ? sizeof(short) : 1;
        bytes.assign(reinterpret_cast<const char*>(data), count * itemSize);
        if (data) XFree(data);
        return true;
    }

    Atom clipboard = None;
    Window requestor = 0;
};

TEST_F(X11ClipboardTest, OwnerAnswersTheTextTargets) {
    open();
    const std::string text = "Gr\xC3\xBC\xC3\x9F" "e \xE2\x9C\x93 -3.5 dB";  // "Grüße ✓ -3.5 dB"
    window->setClipboardText(text);
    XSync(host, False);
    ASSERT_EQ(XGetSelectionOwner(host, clipboard), child());

    const Atom utf8 = XInternAtom(host, "UTF8_STRING", False);
    struct Case {
        const char* target;
        Atom expectType;
        std::string expectBytes;
    };
    const Case cases[] = {
        {"UTF8_STRING", utf8, text},
        {"text/plain;charset=utf-8", XInternAtom(host, "text/plain;charset=utf-8", False), text},
        {"TEXT", utf8, text},
        {"STRING", XA_STRING, "Gr\xFC\xDF" "e ? -3.5 dB"},  // Latin-1; the check mark cannot go
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        Atom type = None;
        std::string bytes;
        ASSERT_TRUE(request(XInternAtom(host, c.target, False), type, bytes));
        EXPECT_EQ(type, c.expectType);
        EXPECT_EQ(bytes, c.expectBytes);
    }

    Atom type = None;
    std::string bytes;
    ASSERT_TRUE(request(XInternAtom(host, "TARGETS", False), type, bytes));
    EXPECT_EQ(type, XA_ATOM);
    const Atom* offered = reinterpret_cast<const Atom*>(bytes.data());
    bool offersUtf8 = false;
    for (size_t i = 0; i < bytes.size() / sizeof(Atom); ++i) offersUtf8 |= offered[i] == utf8;
    EXPECT_TRUE(offersUtf8);

    EXPECT_FALSE(request(XInternAtom(host, "image/png", False), type, bytes)) << "refuses what it has not";
    EXPECT_EQ(window->clipboardText(), text) << "reads its own text without asking itself";
}

// Another client owns the clipboard, on a thread of its own (it must answer while we wait).
class OtherOwner {
public:
    OtherOwner(std::string text, Atom type, bool answers) : text_(std::move(text)), answers_(answers) {
        display_ = XOpenDisplay(nullptr);
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
        type_ = type == None ? XInternAtom(display_, "UTF8_STRING", False) : type;
        XSetSelectionOwner(display_, XInternAtom(display_, "CLIPBOARD", False), window_, CurrentTime);
        XSync(display_, False);
        thread_ = std::thread([this] { serve(); });
    }
    ~OtherOwner() {
        stop_ = true;
        thread_.join();
        XDestroyWindow(display_, window_);
        XCloseDisplay(display_);
    }
    int requests() const { return requests_; }

private:
    void serve() {
        while (!stop_) {
            while (XPending(display_)) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type != SelectionRequest) continue;
                ++requests_;
                if (!answers_) continue;
                const XSelectionRequestEvent& r = event.xselectionrequest;
                XEvent reply{};
                reply.xselection.type = SelectionNotify;
                reply.xselection.requestor = r.requestor;
                reply.xselection.selection = r.selection;
                reply.xselection.target = r.target;
                reply.xselection.time = r.time;
                reply.xselection.property = None;
                if (r.target == type_) {
                    XChangeProperty(display_, r.requestor, r.property, type_, 8, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(text_.data()), static_cast<int>(text_.size()));
                    reply.xselection.property = r.property;
                }
                XSendEvent(display_, r.requestor, False, NoEventMask, &reply);
                XFlush(display_);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    std::string text_;
    bool answers_;
    Display* display_ = nullptr;
    Window window_ = 0;
    Atom type_ = None;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::thread thread_;
};

TEST_F(X11ClipboardTest, ReaderGetsAnotherOwnersText) {
    open();
    struct Case {
        const char* name;
        const char* text;
        Atom type;
        const char* expect;
    };
    const Case cases[] = {
        {"UTF-8", "0.25 \xC3\xA9t\xC3\xA9 \xE2\x82\xAC", None, "0.25 \xC3\xA9t\xC3\xA9 \xE2\x82\xAC"},
        {"Latin-1 only", "caf\xE9", XA_STRING, "caf\xC3\xA9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OtherOwner owner(c.text, c.type, true);
        EXPECT_EQ(window->clipboardText(), c.expect);
        EXPECT_GE(owner.requests(), 1);
    }
}

TEST_F(X11ClipboardTest, AnotherEditorOfTheSameProcessIsReadAtOnce) {
    // Two instances' editors serve their windows from the same idle thread: the owner cannot
    // answer while the reader waits.
    open();
    RecordingListener second;
    auto other = orv::createPlatformWindow(reinterpret_cast<void*>(parent), 100, 100, second);
    ASSERT_NE(other, nullptr);
    other->setClipboardText("from the other editor");
    EXPECT_EQ(window->clipboardText(), "from the other editor");
    other.reset();
    EXPECT_EQ(window->clipboardText(), "") << "its text went with its window";
}

TEST_F(X11ClipboardTest, NoOwnerOrASilentOneGivesEmptyText) {
    open();
    XSetSelectionOwner(host, clipboard, None, CurrentTime);
    XSync(host, False);
    EXPECT_EQ(window->clipboardText(), "");
    OtherOwner silent("never sent", None, false);
    EXPECT_EQ(window->clipboardText(), "");
    EXPECT_GE(silent.requests(), 1) << "it must have asked";
    // The wait left other events queued for the next pump.
    listener.clear();
    click(20, 20);
    ASSERT_TRUE(pumpUntil([&] { return !listener.pointerOf(orv::PointerEvent::Type::up).empty(); }));
}

}  // namespace
}  // namespace orvtest
