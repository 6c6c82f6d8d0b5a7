// The on/off buttons through the window: clicks and wheel notches to the effect and the host, the
// three "AttShow" bit buttons, the stored-preferences confirmation, the hover glow, and the frame's
// modal routing and focus on click.
#include "gui/CView.h"
#include "gui/draw/Surface.h"
#include "support/EditorHost.h"
#include "vst/StepHelpers.h"

namespace orvtest {
namespace {

using orv::stepValue;

// One button: its parameter tag, a point inside it used for clicks and pixel checks, and the id of
// the artwork bitmap whose frames it draws.
struct Button {
    const char* name;
    int32_t tag;
    int32_t x, y;
    int32_t bitmap;
};
constexpr Button kDetectorOrder{"DetectorOrder", 7, 60, 49, 139};
constexpr Button kOversample{"Oversample", 6, 97, 49, 140};
constexpr Button kQuantize{"Quantize", 16, 428, 49, 162};
constexpr Button kAttZoom{"AttZoom", 19, 285, 274, 144};
constexpr Button kPower{"Power", 8, 262, 417, 149};
constexpr Button kAutoOut{"AutoOut", 15, 403, 380, 161};
constexpr Button kPostMeter{"PostMeter", 21, 125, 380, 161};
constexpr Button kMeterOvs{"MeterOvs", 14, 285, 316, 160};
constexpr Button kAttShow[3] = {{"AttShow bit 0", 28, 240, 274, 164},
                                {"AttShow bit 1", 29, 240, 239, 165},
                                {"AttShow bit 2", 30, 285, 239, 166}};

using ButtonTest = EditorTest;

// Each case sets a start value, clicks, and then checks four things: the new value, the automate
// call carrying that tag and value, that no begin-edit was sent, and the on/off frame drawn.
TEST_F(ButtonTest, ALeftClickTogglesTheParameterBetweenItsStepValues) {
    struct Case {
        Button button;
        float start, expected;
    };
    // Most buttons go from 0.25 or 0.0 to 0.75, and from 0.75 or 1.0 to 0.25.
    const Case cases[] = {
        {kPower, 0.25f, 0.75f},      {kPower, 0.75f, 0.25f},     {kAutoOut, 0.0f, 0.75f},
        {kPostMeter, 1.0f, 0.25f},   {kDetectorOrder, 0.75f, 0.25f}, {kQuantize, 0.25f, 0.75f},
        {kAttZoom, 0.25f, 0.75f},    {kMeterOvs, 0.75f, 0.25f},
        // The oversampling switch sets the range's ends; an "on" stored as 0.75 turns off at once.
        {kOversample, 0.75f, 0.0f},  {kOversample, 0.25f, 1.0f},
    };
    openWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.button.name << " from " << c.start);
        host.setParameter(c.button.tag, c.start);
        host.idle();
        // Clearing after the idle means only requests caused by the click are counted.
        host.clearRequests();
        window().press(c.button.x, c.button.y);
        window().release(c.button.x, c.button.y);
        window().move(0, 0);  // no glow over the pixel checked below
        EXPECT_EQ(host.getParameter(c.button.tag), c.expected);
        EXPECT_EQ(host.lastAutomate().index, c.button.tag);
        EXPECT_EQ(host.lastAutomate().opt, c.expected);
        EXPECT_EQ(host.count(audioMasterBeginEdit), 0u) << "a click is no edit gesture";
        host.idle();
        // Frame 1 is drawn for values above 0.5, frame 0 otherwise.
        EXPECT_EQ(screenAt(c.button.x, c.button.y), artworkPixel(c.button.bitmap, c.expected > 0.5f ? 1 : 0));
    }
}

// A 0.05 turn leaves Power at 0.75 with no automate call. A full notch down gives 0.0 inside one
// begin/end pair, and a notch up gives 1.0.
TEST_F(ButtonTest, AWheelNotchTogglesAsOneGestureAndASmallTurnDoesNothing) {
    openWindow();
    host.setParameter(kPower.tag, 0.75f);
    host.idle();
    host.clearRequests();
    window().wheel(kPower.x, kPower.y, 0.05f);
    EXPECT_EQ(host.getParameter(kPower.tag), 0.75f);
    EXPECT_EQ(host.count(audioMasterAutomate), 0u);
    window().wheel(kPower.x, kPower.y, -1.0f);
    EXPECT_EQ(host.getParameter(kPower.tag), 0.0f);
    EXPECT_EQ(host.count(audioMasterBeginEdit), 1u);
    EXPECT_EQ(host.count(audioMasterEndEdit), 1u);
    window().wheel(kPower.x, kPower.y, 1.0f);
    EXPECT_EQ(host.getParameter(kPower.tag), 1.0f);
}

TEST_F(ButtonTest, AttShowButtonsSetTheirBitOfTheMask) {
    // Mask 1, meaning only bit 0 is set, as one of eight steps.
    host.setParameter(20, stepValue(1, 8));
    openWindow();
    host.clearRequests();
    window().press(kAttShow[1].x, kAttShow[1].y);
    // Pressing bit 1 makes mask 3, which is the same value expected of the automate call,
    // stepValue(3, 8).
    EXPECT_EQ(host.getParameter(20), 0.4375f);
    EXPECT_EQ(host.lastAutomate().index, 20);
    EXPECT_EQ(host.lastAutomate().opt, stepValue(3, 8));
    host.idle();
    EXPECT_EQ(screenAt(kAttShow[0].x, kAttShow[0].y), artworkPixel(164, 1));
    EXPECT_EQ(screenAt(kAttShow[1].x, kAttShow[1].y), artworkPixel(165, 1));
    EXPECT_EQ(screenAt(kAttShow[2].x, kAttShow[2].y), artworkPixel(166, 0));
    // Bit 0 off: mask 2.
    window().press(kAttShow[0].x, kAttShow[0].y);
    EXPECT_EQ(host.getParameter(20), stepValue(2, 8));
    // The wheel toggles bit 2 on; no edit gesture reaches the host for an editor-only tag.
    host.idle();
    host.clearRequests();
    window().wheel(kAttShow[2].x, kAttShow[2].y, 1.0f);
    // Adding bit 2 to mask 2 gives 6.
    EXPECT_EQ(host.getParameter(20), stepValue(6, 8));
    EXPECT_EQ(host.count(audioMasterBeginEdit), 0u);
    EXPECT_EQ(host.count(audioMasterEndEdit), 0u);
}

// Frame 2 is the flash frame, shown on every flag-carrying button at once after a right click on
// any one of them.
TEST_F(ButtonTest, RightClickOnAMeteringButtonStoresAndFlashesForHalfASecond) {
    openWindow();
    const Button flashing[] = {kAttShow[0], kAttShow[1], kAttShow[2], kAttZoom, kMeterOvs, kPostMeter};
    // Buttons made without the flag do nothing on a right click.
    window().press(kDetectorOrder.x, kDetectorOrder.y, orv::kPointerRight);
    host.idle();
    for (const Button& b : flashing) EXPECT_NE(screenAt(b.x, b.y), artworkPixel(b.bitmap, 2)) << b.name;

    host.setParameter(19, 0.75f);
    window().press(kAttZoom.x, kAttZoom.y, orv::kPointerRight);
    EXPECT_EQ(host.getParameter(19), 0.75f) << "a right click changes no parameter";
    host.idle();
    for (const Button& b : flashing) EXPECT_EQ(screenAt(b.x, b.y), artworkPixel(b.bitmap, 2)) << b.name;
    // Power does not flash: the second byte of its pixel still equals its step index.
    EXPECT_EQ(screenAt(kPower.x, kPower.y) >> 8 & 0xFF, static_cast<uint32_t>(orv::stepIndex(host.getParameter(8), 2)));
    // 40 ms passed; at 520 ms the frame is gone.
    testTicks() += 440;
    host.dispatch(effEditIdle);
    EXPECT_EQ(screenAt(kAttZoom.x, kAttZoom.y), artworkPixel(144, 2)) << "still within 500 ms";
    host.idle();
    // After the flash, AttZoom is back on frame 1 for the 0.75 set before the right click.
    EXPECT_EQ(screenAt(kAttZoom.x, kAttZoom.y), artworkPixel(144, 1));
    EXPECT_EQ(screenAt(kMeterOvs.x, kMeterOvs.y), artworkPixel(160, orv::stepIndex(host.getParameter(14), 2)));
}

// A hovered backlit button draws its plain pixel blended with the glow colour at weight 256.
// Moving 40 pixels down leaves the button and restores the plain pixel.
TEST_F(ButtonTest, BacklitButtonsGlowWhileTheMouseIsOverThem) {
    openWindow();
    host.setParameter(kDetectorOrder.tag, 0.25f);
    host.setParameter(kOversample.tag, 0.25f);
    host.idle();
    for (const Button& b : {kDetectorOrder, kOversample, kAttShow[2]}) {
        SCOPED_TRACE(b.name);
        const uint32_t plain = screenAt(b.x, b.y);
        window().move(b.x, b.y);
        host.idle();
        EXPECT_EQ(screenAt(b.x, b.y), orv::blendPixel(plain, kArtworkGlow, 256));
        window().move(b.x, b.y + 40);
        host.idle();
        EXPECT_EQ(screenAt(b.x, b.y), plain);
    }
    // A plain button has no glow.
    const uint32_t power = screenAt(kPower.x, kPower.y);
    window().move(kPower.x, kPower.y);
    host.idle();
    EXPECT_EQ(screenAt(kPower.x, kPower.y), power);
}

// A view that swallows what reaches it, as an open panel does.
class SwallowingView : public orv::CView {
public:
    // With a zero-size rect, events reach it only as the modal view, not by position.
    SwallowingView() : CView(orv::CRect(0, 0, 0, 0)) {}
    orv::CMouseEventResult onMouseDown(orv::CPoint&, const orv::CButtonState&) override {
        ++downs;
        // Asks for no move or up events after this press.
        return orv::kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    bool onWheel(const orv::CPoint&, const float&, const orv::CButtonState&) override {
        ++wheels;
        return true;
    }
    int downs = 0, wheels = 0;
};

// While the view is modal, the press, the wheel and the drag all reach it instead of Power: two
// downs and one wheel. Each press still takes the focus. Once cleared, a press toggles Power
// again.
TEST_F(ButtonTest, AModalViewTakesEveryMouseEventAndEveryPressTakesTheFocus) {
    openWindow();
    orv::MyFrame* frame = host.editor().getMyFrame();
    ASSERT_NE(frame, nullptr);
    auto* modal = new SwallowingView;
    frame->addView(modal);
    frame->setModalView(modal);
    const float power = host.getParameter(kPower.tag);
    const int focusBefore = windows.focusTaken;
    window().press(kPower.x, kPower.y);
    window().wheel(kPower.x, kPower.y, 1.0f);
    // The drag begins with a press, which is the second down and the second focus.
    window().drag(80, 376, 0, -100);
    EXPECT_EQ(host.getParameter(kPower.tag), power);
    EXPECT_EQ(modal->downs, 2);
    EXPECT_EQ(modal->wheels, 1);
    EXPECT_EQ(windows.focusTaken - focusBefore, 2);
    frame->clearModalView();
    window().press(kPower.x, kPower.y);
    EXPECT_NE(host.getParameter(kPower.tag), power);
    EXPECT_EQ(windows.focusTaken - focusBefore, 3);
}

}  // namespace
}  // namespace orvtest
