// The toolkit's stock controls driven through a frame: kick button, rocker switch, filmstrip knob
// and the text displays.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "gui/CAnimKnob.h"
#include "gui/CBitmap.h"
#include "gui/CFrame.h"
#include "gui/CKickButton.h"
#include "gui/CRockerSwitch.h"
#include "gui/CTextLabel.h"
#include "support/HeadlessWindow.h"

namespace {

using namespace orv;

// Records each value a control reports, in order, so a test can compare the whole sequence of
// changes.
class Recorder : public CControlListener {
public:
    void valueChanged(CControl* control) override { values.push_back(control->getValue()); }
    std::vector<float> values;
};

// A strip of `frames` frames of 10 x 10, frame k coloured 0xFF0000k0 + k.
CBitmap* stripBitmap(int32_t frames) {
    auto image = std::make_shared<PixelImage>(10, 10 * frames);
    // Each 10-pixel band of rows is one frame, and every pixel in frame k holds 0xFF000000 | (k +
    // 1). A sampled colour therefore names the frame shown: 0xFF000006 means frame index 5.
    for (int32_t y = 0; y < image->height; ++y)
        for (int32_t x = 0; x < 10; ++x) image->at(x, y) = 0xFF000000u | static_cast<uint32_t>(y / 10 + 1);
    return new CBitmap(image);
}

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new CFrame(CRect(0, 0, 100, 40), nullptr);
        // A failed open aborts the test in SetUp, so no test body runs against a frame without a
        // window.
        ASSERT_TRUE(frame->open(reinterpret_cast<void*>(1), orvtest::headlessWindows(windows)));
    }
    void TearDown() override { frame->forget(); }
    template <typename View>
    View* add(View* view) {
        frame->addView(view);
        return view;
    }
    orvtest::HeadlessWindow& window() { return *windows.last; }
    // Runs idle first so pending redraws reach the headless screen before the pixel is read.
    uint32_t shown(int32_t x, int32_t y) {
        frame->idle();
        return window().screen.at(x, y);
    }

    orvtest::HeadlessWindow::Counters windows;
    CFrame* frame = nullptr;
    Recorder listener;
};

TEST_F(ControlsTest, KickButtonHoldsItsMaximumWhilePressedInside) {
    CBitmap* strip = stripBitmap(2);
    auto* kick = add(new CKickButton(CRect(0, 0, 10, 10), &listener, 1, 10, strip));
    // The test drops its reference right after handing the strip over, so later drawing relies on
    // the control's own reference.
    strip->forget();
    window().press(5, 5);
    EXPECT_EQ(shown(5, 5), 0xFF000002u);
    window().move(50, 5, kPointerLeft);
    window().move(6, 6, kPointerLeft);
    window().release(6, 6);
    // The pattern is: press gives 1, leaving the bounds gives 0, coming back inside gives 1 again,
    // and release gives 0.
    EXPECT_EQ(listener.values, (std::vector<float>{1.0f, 0.0f, 1.0f, 0.0f}));
    EXPECT_EQ(kick->getValue(), 0.0f);
    EXPECT_EQ(shown(5, 5), 0xFF000001u);
}

TEST_F(ControlsTest, RockerSwitchTellsTheHalfHeldAndFallsBackToZero) {
    CBitmap* strip = stripBitmap(3);
    add(new CRockerSwitch(CRect(0, 0, 10, 10), &listener, 1, 10, strip, CPoint(), kHorizontal));
    add(new CRockerSwitch(CRect(20, 0, 30, 10), &listener, 2, 10, strip, CPoint(), kVertical));
    strip->forget();
    // The horizontal switch gives -1 for the left half and +1 for the right. The vertical one
    // gives +1 for the lower half (y 8) and -1 for the upper (y 1). Each release reports 0.
    window().press(2, 5);
    EXPECT_EQ(shown(2, 5), 0xFF000002u);
    window().release(2, 5);
    window().press(8, 5);
    EXPECT_EQ(shown(2, 5), 0xFF000003u);
    window().release(8, 5);
    window().press(25, 8);
    window().release(25, 8);
    window().press(25, 1);
    EXPECT_EQ(listener.values, (std::vector<float>{-1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, -1.0f}));
}

TEST_F(ControlsTest, AnimatedKnobFollowsAVerticalDragAndTheWheel) {
    CBitmap* strip = stripBitmap(11);
    auto* knob = add(new CAnimKnob(CRect(0, 0, 10, 10), &listener, 1, 11, 10, strip));
    strip->forget();
    knob->setValue(0.25f);
    // Moving 50 pixels up adds 0.25, so the full range takes 200 pixels. The value 0.5 lands on
    // frame 5 of 11.
    window().drag(5, 5, 30, -50);  // 200 pixels for the range; sideways does nothing
    EXPECT_FLOAT_EQ(knob->getValue(), 0.5f);
    EXPECT_EQ(shown(5, 5), 0xFF000006u);
    // A wheel delta of -5 lowers the value by 0.05, which is 0.01 per unit.
    window().wheel(5, 5, -5.0f);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.45f);
    window().press(5, 5, kPointerLeft | kPointerControl);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.5f);
    // Dragging 500 pixels down would go far below the range, so the value clamps at 0 and frame 0
    // is shown.
    window().drag(5, 5, 0, 500);
    EXPECT_EQ(knob->getValue(), 0.0f);
    EXPECT_EQ(shown(5, 5), 0xFF000001u);
}

// Writes at most 32 bytes, so 0.0 becomes "0.0%" and 1.0 becomes "100.0%".
void percent(float value, char* text) { std::snprintf(text, 32, "%.1f%%", static_cast<double>(value) * 100.0); }

// Counts pixels that differ from the background colour. Left and top edges are inclusive; right
// and bottom edges are exclusive.
int inkIn(const orvtest::HeadlessWindow& w, const CRect& r, uint32_t back) {
    int n = 0;
    for (int32_t y = static_cast<int32_t>(r.top); y < r.bottom; ++y)
        for (int32_t x = static_cast<int32_t>(r.left); x < r.right; ++x) n += w.screen.at(x, y) != back;
    return n;
}

TEST_F(ControlsTest, TextDisplaysDrawTheirTextOverTheirBackground) {
    const CRect valueBox(0, 0, 50, 20), labelBox(50, 0, 100, 20), hiddenBox(0, 20, 50, 40);
    auto* display = add(new CParamDisplay(valueBox));
    display->setValueToStringFunction(&percent);
    // The blue component 80 appears as 0x50 in the low byte of the screen pixel, giving
    // 0xFF000050.
    display->setBackColor(CColor{0, 0, 80, 255});
    display->setStyle(kNoFrame);
    auto* label = add(new CTextLabel(labelBox, "", nullptr, kNoFrame));
    label->setBackColor(CColor{0, 80, 0, 255});
    auto* hidden = add(new CTextLabel(hiddenBox, "hidden", nullptr, kNoDrawStyle));
    (void)hidden;
    frame->idle();
    EXPECT_EQ(window().screen.at(1, 1), 0xFF000050u);
    EXPECT_EQ(inkIn(window(), labelBox, 0xFF005000u), 0) << "empty text: background only";
    EXPECT_GT(inkIn(window(), valueBox, 0xFF000050u), 20);
    // With kNoDrawStyle the label paints nothing, not even its background, so its box stays black.
    EXPECT_EQ(inkIn(window(), hiddenBox, 0xFF000000u), 0);
    const int shortInk = inkIn(window(), valueBox, 0xFF000050u);
    display->setValue(1.0f);  // "100.0%" is longer than "0.0%"
    label->setText("Loud");
    frame->idle();
    EXPECT_GT(inkIn(window(), valueBox, 0xFF000050u), shortInk);
    EXPECT_GT(inkIn(window(), labelBox, 0xFF005000u), 20);
}

}  // namespace
