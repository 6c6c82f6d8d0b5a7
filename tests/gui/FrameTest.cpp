// The frame's input routing and redrawing, headless and with a stand-in window: the view under a
// press keeps the mouse when it asks to, the view under a moving mouse hears it enter and leave,
// keys go to the modal view or the focus view, and only dirty views are redrawn and sent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/CControl.h"
#include "gui/CDrawContext.h"
#include "gui/CFrame.h"
#include "gui/VSTGUIEditorInterface.h"
#include "support/HeadlessWindow.h"

namespace {

using namespace orv;

// A view that logs what reaches it and answers presses as told.
class LoggingView : public CView {
public:
    // downResult_ decides what onMouseDown answers, so a test can make a view keep the mouse after
    // a press or let it go at once. The log is shared by reference, so both views write into one
    // ordered record.
    LoggingView(const CRect& r, std::vector<std::string>& log, const std::string& name, uint32_t color,
                CMouseEventResult downResult = kMouseEventHandled)
        : CView(r), log_(log), name_(name), color_(color), downResult_(downResult) {}

    // Colour 0x0000FF splits into CColor{0, 0, 255, 255}, which later reads back from the screen
    // as 0xFF0000FF. The view clears its own dirty flag after drawing, so an idle with nothing
    // changed draws it no more.
    void draw(CDrawContext* context) override {
        context->setFillColor(CColor{uint8_t(color_ >> 16), uint8_t(color_ >> 8), uint8_t(color_), 255});
        context->drawRect(getViewSize(), kDrawFilled);
        ++draws;
        setDirty(false);
    }
    // The comma operator logs the press first and then returns whatever answer the view was built
    // with.
    CMouseEventResult onMouseDown(CPoint& p, const CButtonState& b) override { return note("down", p, b), downResult_; }
    CMouseEventResult onMouseUp(CPoint& p, const CButtonState& b) override { return note("up", p, b), kMouseEventHandled; }
    CMouseEventResult onMouseMoved(CPoint& p, const CButtonState& b) override {
        return note("moved", p, b), kMouseEventHandled;
    }
    CMouseEventResult onMouseEntered(CPoint& p, const CButtonState& b) override {
        return note("entered", p, b), kMouseEventHandled;
    }
    CMouseEventResult onMouseExited(CPoint& p, const CButtonState& b) override {
        return note("exited", p, b), kMouseEventHandled;
    }
    // std::to_string prints a float with six decimals, so a delta of -2 is logged as "-2.000000",
    // as the wheel test expects.
    bool onWheel(const CPoint& p, const float& d, const CButtonState& b) override {
        CPoint q = p;
        note("wheel " + std::to_string(d), q, b);
        return true;
    }
    // Only the character is logged. The 1 returned is what lets the frame report the key as used.
    int32_t onKeyDown(VstKeyCode& key) override {
        log_.push_back(name_ + " key " + std::string(1, static_cast<char>(key.character)));
        return 1;
    }
    int draws = 0;

private:
    // Each entry reads "name event x,y buttons", with the buttons as their integer value; for
    // example "a down 20,20 " followed by the value of kLButton | kShift.
    void note(const std::string& what, const CPoint& p, const CButtonState& b) {
        log_.push_back(name_ + " " + what + " " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + " " +
                       std::to_string(b));
    }
    std::vector<std::string>& log_;
    std::string name_;
    uint32_t color_;
    CMouseEventResult downResult_;
};

// Overriding getModalView lets a test make any view modal just by assigning `modal`.
class ModalFrame : public CFrame {
public:
    using CFrame::CFrame;
    CView* getModalView() const override { return modal; }
    CView* modal = nullptr;
};

class FrameTest : public ::testing::Test {
protected:
    // The frame is 100 x 60. View a spans x 10..40 and b spans x 50..90, both at y 10..40, which
    // leaves a gap at x 40..50 that belongs to neither. Only b declines move and release events
    // after its press.
    void SetUp() override {
        frame = new ModalFrame(CRect(0, 0, 100, 60), nullptr);
        ASSERT_TRUE(frame->open(reinterpret_cast<void*>(1), orvtest::headlessWindows(windows)));
        a = new LoggingView(CRect(10, 10, 40, 40), log, "a", 0x0000FF);
        b = new LoggingView(CRect(50, 10, 90, 40), log, "b", 0x00FF00, kMouseDownEventHandledButDontNeedMovedOrUpEvents);
        frame->addView(a);
        frame->addView(b);
        // The first idle draws both views. Clearing the log afterwards means each test sees only
        // the events it causes.
        frame->idle();
        log.clear();
    }
    void TearDown() override { frame->forget(); }
    // The window the frame most recently opened through the shared counters.
    orvtest::HeadlessWindow& window() { return *windows.last; }

    orvtest::HeadlessWindow::Counters windows;
    std::vector<std::string> log;
    ModalFrame* frame = nullptr;
    LoggingView* a = nullptr;
    LoggingView* b = nullptr;
};

// Because a answers the press with kMouseEventHandled, the move and release over b still go to a.
// Only after the release does the frame notice that the mouse sits over b.
TEST_F(FrameTest, AHandledPressKeepsTheMouseUntilTheRelease) {
    window().press(20, 20, kPointerLeft | kPointerShift);
    window().move(70, 20, kPointerLeft);  // over b, still a's
    window().release(70, 20);
    const std::vector<std::string> expected = {
        "a down 20,20 " + std::to_string(kLButton | kShift), "a moved 70,20 " + std::to_string(kLButton),
        "a up 70,20 " + std::to_string(kLButton),
        "b entered 70,20 0",  // the mouse is over b once a lets go
    };
    EXPECT_EQ(log, expected);
}

// A press given no buttons is logged as the left button. Since b declines moves and releases, the
// next move is routed by position: a is entered, then moved. The release finds no view holding the
// mouse.
TEST_F(FrameTest, APressAnsweredWithoutNeedForMovesKeepsNothing) {
    window().press(60, 20);
    window().move(20, 20, kPointerLeft);
    window().release(20, 20);
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0], "b down 60,20 " + std::to_string(kLButton));
    EXPECT_EQ(log[1], "a entered 20,20 " + std::to_string(kLButton));
    EXPECT_EQ(log[2], "a moved 20,20 " + std::to_string(kLButton));
    EXPECT_EQ(log.size(), 3u) << "the release reaches nobody";
}

// x = 45 lies in the gap between a and b, so a is told it was left there. The window-level exit at
// 60,20 becomes an exit for b.
TEST_F(FrameTest, TheMouseEntersAndLeavesViewsAndTheWindow) {
    window().move(20, 20);
    window().move(21, 20);
    window().move(45, 20);  // between the views
    window().move(60, 20);
    window().send(PointerEvent::Type::exited, 60, 20);
    const std::vector<std::string> expected = {"a entered 20,20 0", "a moved 20,20 0", "a moved 21,20 0",
                                               "a exited 45,20 0",  "b entered 60,20 0", "b moved 60,20 0",
                                               "b exited 60,20 0"};
    EXPECT_EQ(log, expected);
}

// The wheel at x = 45 falls in the gap, so nothing is logged for it. That leaves exactly two
// entries: b's wheel and a's press with the double-click bit kept.
TEST_F(FrameTest, WheelGoesToTheViewUnderTheMouseAndDoubleClicksKeepTheirBit) {
    window().wheel(70, 30, -2.0f, kPointerControl);
    window().wheel(45, 30, 1.0f);  // nothing there
    window().press(15, 15, kPointerLeft | kPointerDoubleClick);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "b wheel -2.000000 70,30 " + std::to_string(kControl));
    EXPECT_EQ(log[1], "a down 15,15 " + std::to_string(kLButton | kDoubleClick));
}

// onKey returns false when no view takes the key. Once b is modal it receives 'y' even though a
// still has the focus.
TEST_F(FrameTest, KeysGoToTheModalViewElseToTheFocusView) {
    KeyEvent key;
    key.character = 'x';
    EXPECT_FALSE(frame->onKey(key)) << "no focus view: unused";
    frame->setFocusView(a);
    EXPECT_TRUE(frame->onKey(key));
    frame->modal = b;
    key.character = 'y';
    EXPECT_TRUE(frame->onKey(key));
    frame->modal = nullptr;
    const std::vector<std::string> expected = {"a key x", "b key y"};
    EXPECT_EQ(log, expected);
}

// b's colour 0x00FF00 reads back as 0xFF00FF00. With nothing dirty, idle presents nothing. Marking
// only b dirty draws b once and presents just its span, x 50..90.
TEST_F(FrameTest, OnlyDirtyViewsAreRedrawnAndOnlyTheirRectanglesSent) {
    EXPECT_EQ(window().screen.at(20, 20), 0xFF0000FFu);
    EXPECT_EQ(window().screen.at(60, 20), 0xFF00FF00u);
    windows.presented.clear();
    const int aDraws = a->draws, bDraws = b->draws;
    frame->idle();
    EXPECT_TRUE(windows.presented.empty());
    b->setDirty(true);
    frame->idle();
    EXPECT_EQ(a->draws, aDraws);
    EXPECT_EQ(b->draws, bDraws + 1);
    ASSERT_EQ(windows.presented.size(), 1u);
    EXPECT_EQ(windows.presented[0].left, 50);
    EXPECT_EQ(windows.presented[0].right, 90);
    // Moving a view redraws its old place too: there the background shows again.
    windows.presented.clear();
    // Moving a from y 10..40 to y 45..55 turns its old spot at 20,20 back to the black background,
    // and its colour appears at 20,50.
    a->setViewSize(CRect(10, 45, 40, 55));
    frame->idle();
    EXPECT_EQ(window().screen.at(20, 20), 0xFF000000u);
    EXPECT_EQ(window().screen.at(20, 50), 0xFF0000FFu);
}

TEST_F(FrameTest, AnExposedPartIsSentAgainAndARemovedViewIsForgotten) {
    windows.presented.clear();
    // The exposed rectangle reaches x = 200, but the frame is only 100 wide, so the presented
    // right edge is clamped to 100.
    frame->onExpose(PixelRect{5, 5, 200, 20});
    ASSERT_EQ(windows.presented.size(), 1u);
    EXPECT_EQ(windows.presented[0].right, 100) << "held within the surface";
    window().press(20, 20);
    // a is removed while it still holds the mouse from the press at 20,20. The frame must drop it
    // as the mouse-down view, and its old area is repainted black.
    frame->removeView(a);
    window().move(21, 21, kPointerLeft);
    window().release(21, 21);
    frame->idle();
    EXPECT_EQ(window().screen.at(20, 20), 0xFF000000u);
    EXPECT_EQ(frame->getMouseDownView(), nullptr);
}

// A control's gestures reach the frame's editor by tag; its value stays within the range.
class RecordingEditor : public VSTGUIEditorInterface {
public:
    void beginEdit(int32_t index) override { edits.push_back(index); }
    // Encoding an end as -index - 1 keeps it apart from a begin even for index 0. Tag 7 therefore
    // logs 7 and then -8.
    void endEdit(int32_t index) override { edits.push_back(-index - 1); }
    CFrame* getFrame() const override { return nullptr; }
    std::vector<int32_t> edits;
};

class CountingListener : public CControlListener {
public:
    void valueChanged(CControl* control) override { values.push_back(control->getValue()); }
    std::vector<float> values;
};

// Values are set to 1.5, then -0.5, then 0.25, and the last one is what remains. A NaN leaves the
// value unchanged. Only left button plus control, with no shift, restores the default 0.5. That
// restore is the only thing the listener hears, wrapped in one begin/end pair for tag 7.
TEST(CControl, HoldsItsRangeAndRestoresTheDefaultOnCtrlClickOnly) {
    RecordingEditor editor;
    CountingListener listener;
    CFrame* frame = new CFrame(CRect(0, 0, 10, 10), &editor);
    auto* control = new CControl(CRect(0, 0, 10, 10), &listener, 7);
    frame->addView(control);
    for (float v : {1.5f, -0.5f, 0.25f}) control->setValue(v);
    EXPECT_EQ(control->getValue(), 0.25f);
    control->setValue(std::nanf(""));
    EXPECT_EQ(control->getValue(), 0.25f);
    EXPECT_FALSE(control->checkDefaultValue(kLButton | kControl | kShift));
    EXPECT_FALSE(control->checkDefaultValue(kRButton | kControl));
    EXPECT_TRUE(control->checkDefaultValue(kLButton | kControl));
    EXPECT_EQ(control->getValue(), 0.5f);
    EXPECT_EQ(listener.values, std::vector<float>{0.5f});
    EXPECT_EQ(editor.edits, (std::vector<int32_t>{7, -8}));
    frame->forget();
}

}  // namespace
