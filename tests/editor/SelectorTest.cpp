// The switches and selectors through the window: the selectors' three zones, drags and wheel grids,
// the meter mode key's two parts, the calibration blink over tick time, the "TransShape" squares,
// and the metering preferences stored by a right click with their confirmation frames.
#include <functional>
#include <string>

#include "platform/SettingsStore.h"
#include "support/EditorHost.h"
#include "vst/StepHelpers.h"

namespace orvtest {
namespace {

using orv::stepIndex;
using orv::stepValue;

// tag is the parameter index, steps the number of grid positions, and bitmap the artwork whose
// frames the selector draws.
struct Selector {
    const char* name;
    int32_t tag;
    int32_t steps;
    int32_t x, top;  // a column inside it and the view's top
    int32_t bitmap;
};
constexpr Selector kBits{"Bits", 10, 5, 428, 72, 142};
constexpr Selector kNoiseShape{"NoiseShape", 11, 7, 465, 72, 143};
constexpr Selector kCalibrate{"Calibrate", 12, 4, 285, 335, 145};

constexpr int32_t kModeTop = 305;
constexpr int32_t kModeX = 240;

using SelectorTest = EditorTest;

// Rows top..top+16 step up, top+17..top+20 step round inside a begin/end edit gesture, and top+21
// down step down. At the ends the value holds but the host is still told; stepping round from the
// last step wraps to 0.
TEST_F(SelectorTest, ClicksInTheThreeZonesStepUpDownOrRound) {
    struct Case {
        Selector selector;
        int32_t start;
        int32_t dy;  // from the view's top
        int32_t expected;
        bool gesture;  // a middle-zone press brackets its change with begin/end edit
    };
    const Case cases[] = {
        {kBits, 2, 3, 3, false},  {kBits, 2, 16, 3, false},  // the upper zone ends at top + 16
        {kBits, 2, 17, 3, true},  {kBits, 2, 20, 3, true},   // the middle zone steps round
        {kBits, 2, 21, 1, false}, {kBits, 2, 30, 1, false},  // the lower zone starts at top + 21
        {kBits, 4, 3, 4, false},  {kBits, 0, 28, 0, false},  // held at the ends, still notified
        {kBits, 4, 18, 0, true},                             // 24 bits wraps to 8
        {kNoiseShape, 6, 18, 0, true}, {kNoiseShape, 0, 5, 1, false},
        {kCalibrate, 0, 5, 1, false},  {kCalibrate, 3, 18, 0, true}, {kCalibrate, 1, 25, 0, false},
    };
    openWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.selector.name << " from " << c.start << " at top+" << c.dy);
        // stepValue(i, n) puts the value on the grid, and clearRequests drops earlier host calls,
        // so the counts below cover only this click.
        host.setParameter(c.selector.tag, stepValue(c.start, c.selector.steps));
        host.idle();
        host.clearRequests();
        window().press(c.selector.x, c.selector.top + c.dy);
        window().release(c.selector.x, c.selector.top + c.dy);
        EXPECT_EQ(host.getParameter(c.selector.tag), stepValue(c.expected, c.selector.steps));
        EXPECT_EQ(host.lastAutomate().index, c.selector.tag) << "the listener hears every click";
        EXPECT_EQ(host.count(audioMasterBeginEdit), c.gesture ? 1u : 0u);
        EXPECT_EQ(host.count(audioMasterEndEdit), c.gesture ? 1u : 0u);
    }
}

TEST_F(SelectorTest, ADragFromTheMiddleZoneMovesTheValueContinuously) {
    openWindow();
    // stepValue(2, 7) is 1/3; the 40-pixel drag adds 40 x 0.015 = 0.6, giving about 0.933 with no
    // snapping.
    const float start = stepValue(2, 7);
    host.setParameter(kNoiseShape.tag, start);
    host.idle();
    host.clearRequests();
    // 40 pixels up in four moves: 0.015 per pixel, no step round on release.
    window().drag(kNoiseShape.x, kNoiseShape.top + 18, 0, -40);
    EXPECT_NEAR(host.getParameter(kNoiseShape.tag), start + 0.6f, 1e-5f);
    EXPECT_EQ(host.count(audioMasterBeginEdit), 1u);
    EXPECT_EQ(host.count(audioMasterEndEdit), 1u);
    host.idle();
    EXPECT_EQ(screenAt(kNoiseShape.x, kNoiseShape.top + 2), artworkPixel(143, stepIndex(start + 0.6f, 7)))
        << "the selector shows the step of the dragged value";
    // Far down: held at 0.
    window().drag(kNoiseShape.x, kNoiseShape.top + 18, 0, 300);
    EXPECT_EQ(host.getParameter(kNoiseShape.tag), 0.0f);
}

TEST_F(SelectorTest, WheelNotchesLandOnEachControlsGrid) {
    struct Case {
        const char* name;
        int32_t tag, x, y;
        float start, distance, expected;
    };
    const Case cases[] = {
        {"Bits up", 10, 428, 90, stepValue(2, 5), 1.0f, 0.75f},
        {"Bits down at the bottom", 10, 428, 90, 0.0f, -1.0f, 0.0f},
        {"Bits small turn snaps to the grid", 10, 428, 90, stepValue(1, 5), 0.05f, 0.25f},
        {"NoiseShape up", 11, 465, 90, 0.0f, 2.0f, 1.0f / 6.0f},
        {"Calibrate down", 12, 285, 350, stepValue(3, 4), -1.0f, 2.0f / 3.0f},
        {"TransShape hard to med", 4, 80, 130, 0.0f, 1.0f, 0.5f},
        {"TransShape med to soft", 4, 80, 130, 0.5f, 1.0f, 1.0f},
        {"TransShape held at soft", 4, 80, 130, 1.0f, 1.0f, 1.0f},
    };
    openWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.setParameter(c.tag, c.start);
        host.idle();
        host.clearRequests();
        window().wheel(c.x, c.y, c.distance);
        EXPECT_FLOAT_EQ(host.getParameter(c.tag), c.expected);
        // The host hears an automate call only when the wheel changed the value.
        EXPECT_EQ(host.count(audioMasterAutomate), c.expected != c.start ? 1u : 0u);
        EXPECT_EQ(host.count(audioMasterBeginEdit), 0u) << "a selector's wheel is no edit gesture";
    }
}

// Parameter 18 holds the type (2 steps) and parameter 9 the scale (3 steps). Row top+5 is the peak
// part, top+24 lies between the parts, and in the scale part top+35..41 steps up, top+48 steps
// round and top+55 steps down; the 70-pixel drag from the middle takes scale 0 to 2.
TEST_F(SelectorTest, TheModeKeysPeakPartAndScalePartSetTypeAndScale) {
    struct Case {
        const char* name;
        int32_t type, scale;  // before
        std::function<void(HeadlessWindow&)> act;
        int32_t expectedType, expectedScale;
    };
    const auto click = [](int32_t dy) {
        return [dy](HeadlessWindow& w) {
            w.press(kModeX, kModeTop + dy);
            w.release(kModeX, kModeTop + dy);
        };
    };
    const Case cases[] = {
        {"peak while K-14 keeps the scale", 1, 1, click(5), 0, 1},
        {"up zone from peak: k-system, one scale up", 0, 0, click(35), 1, 1},
        {"up zone held at K-20", 1, 2, click(41), 1, 2},
        {"down zone", 1, 1, click(55), 1, 0},
        {"middle click steps round", 1, 2, click(48), 1, 0},
        {"middle click from peak only switches to k-system", 0, 1, click(48), 1, 1},
        {"between the parts nothing", 0, 2, click(24), 0, 2},
        {"drag up from the middle", 1, 0, [](HeadlessWindow& w) { w.drag(kModeX, kModeTop + 48, 0, -70); }, 1, 2},
        {"wheel on the peak part toggles the type", 0, 1, [](HeadlessWindow& w) { w.wheel(kModeX, kModeTop + 5, 1.0f); },
         1, 1},
        {"wheel on the scale part, held at K-20", 1, 2,
         [](HeadlessWindow& w) { w.wheel(kModeX, kModeTop + 50, 1.0f); }, 1, 2},
        {"wheel down on the scale part", 1, 2, [](HeadlessWindow& w) { w.wheel(kModeX, kModeTop + 50, -1.0f); }, 1, 1},
    };
    openWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.setParameter(18, stepValue(c.type, 2));
        host.setParameter(9, stepValue(c.scale, 3));
        host.idle();
        c.act(window());
        EXPECT_EQ(stepIndex(host.getParameter(18), 2), c.expectedType);
        EXPECT_EQ(stepIndex(host.getParameter(9), 3), c.expectedScale);
        // Moving to the corner clears any hover overlay, so the probe sees the mode frame 3 * type
        // + scale.
        window().move(0, 0);
        host.idle();
        EXPECT_EQ(screenAt(kModeX, kModeTop + 10), artworkPixel(141, 3 * c.expectedType + c.expectedScale));
    }
}

TEST_F(SelectorTest, ARunningCalibrationBlinksWithBitEightOfTheTicks) {
    struct Case {
        int32_t index;
        int32_t frame;  // shown while bit 8 of the ticks is set; its bright twin (+3) while clear
    };
    // Index 0 shows frame 0 whatever the phase; the others show the listed frame while bit 8
    // (value 256) of the ticks is set and that frame plus 3 while it is clear.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 3}, {3, 2}};
    openWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Calibrate index " << c.index);
        host.setParameter(kCalibrate.tag, stepValue(c.index, 4));
        bool sawBright = false, sawNormal = false;
        for (int pass = 0; pass < 16; ++pass) {
            host.idle();
            // The ticks are read after the idle that drew the frame, so the expected frame matches
            // the phase that was drawn.
            const bool bit = (testTicks().load() & 256u) != 0;
            const int32_t expected = c.frame != 0 && !bit ? c.frame + 3 : c.frame;
            EXPECT_EQ(screenAt(kCalibrate.x, kCalibrate.top + 2), artworkPixel(145, expected));
            (bit ? sawNormal : sawBright) = true;
        }
        // Without both phases the loop would only have checked one of the two frames.
        EXPECT_TRUE(sawBright && sawNormal) << "the passes cover both phases";
    }
}

TEST_F(SelectorTest, TheTransShapeSquaresPickAShapeAndOtherClicksAreSwallowed) {
    struct Case {
        int32_t x, y;
        int32_t expected;  // -1: nothing changes
    };
    // Hits land on three squares around x 39..56, 72..80 and 113..122 in rows 123..140; clicks
    // just outside them, between them or below them change nothing.
    const Case cases[] = {
        {47, 130, 0}, {39, 123, 0}, {56, 140, 0}, {80, 130, 1}, {72, 140, 1}, {113, 130, 2}, {122, 123, 2},
        {38, 130, -1}, {57, 130, -1}, {64, 130, -1}, {100, 130, -1}, {125, 130, -1}, {80, 122, -1}, {80, 141, -1},
        {47, 145, -1},
    };
    openWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "click at " << c.x << ", " << c.y);
        // Not a step centre, so any change shows.
        host.setParameter(4, 0.01f);
        host.idle();
        host.clearRequests();
        window().press(c.x, c.y);
        window().release(c.x, c.y);
        EXPECT_EQ(host.getParameter(4), c.expected < 0 ? 0.01f : stepValue(c.expected, 3));
        EXPECT_EQ(host.count(audioMasterAutomate), c.expected < 0 ? 0u : 1u);
        host.idle();
        // Byte 2 of the pixel must be 146 whatever was clicked, and byte 1 of the middle square's
        // pixel must match the chosen frame, or 0 when nothing changed.
        EXPECT_EQ(screenAt(c.x, 125) >> 16 & 0xFF, 146u);
        EXPECT_EQ(screenAt(80, 125) >> 8 & 0xFF, static_cast<uint32_t>(c.expected < 0 ? 0 : c.expected));
    }
}

TEST_F(SelectorTest, RequantiserControlsGreyOutWhileQuantizeIsOff) {
    struct Case {
        float quantize, bits, noiseShape, autoblack;
        int32_t bitsFrame, noiseShapeFrame, autoblackFrame;
    };
    // With Quantize on (0.75), Bits at index 2 shows frame 7, which is 5 + 2; with it off (0.25)
    // the same index shows frame 2. The other columns give the NoiseShape and Autoblack frames for
    // each combination.
    const Case cases[] = {
        {0.75f, stepValue(2, 5), stepValue(3, 7), 0.75f, 7, 9, 1},
        {0.25f, stepValue(2, 5), stepValue(3, 7), 0.75f, 2, 3, 2},
        {0.25f, stepValue(4, 5), stepValue(0, 7), 0.25f, 4, 0, 0},
        {0.75f, stepValue(0, 5), stepValue(0, 7), 0.25f, 5, 0, 0},
    };
    openWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Quantize " << c.quantize << ", bits " << c.bits);
        host.setParameter(16, c.quantize);
        host.setParameter(10, c.bits);
        host.setParameter(11, c.noiseShape);
        host.setParameter(17, c.autoblack);
        host.idle();
        EXPECT_EQ(screenAt(kBits.x, kBits.top + 2), artworkPixel(142, c.bitsFrame));
        EXPECT_EQ(screenAt(kNoiseShape.x, kNoiseShape.top + 2), artworkPixel(143, c.noiseShapeFrame));
        EXPECT_EQ(screenAt(465, 50), artworkPixel(163, c.autoblackFrame));
    }
    // A click toggles Autoblack's own state.
    host.setParameter(17, 0.25f);
    host.idle();
    // A press alone toggles Autoblack; no release is sent.
    window().press(465, 50);
    EXPECT_EQ(host.getParameter(17), 0.75f);
}

TEST_F(SelectorTest, HoverOverlaysFollowTheMouseOverTheZones) {
    struct Case {
        int32_t x, y;
        int32_t probeY;  // a row the overlay covers
        int32_t bitmap, overlayFrame;
    };
    // probeY is the row checked for the overlay frame; for the lower scale part the mouse is at
    // top+53 and the overlay is checked at top+55.
    const Case cases[] = {
        {428, 75, 75, 142, 10}, {428, 90, 88, 142, 10}, {428, 100, 100, 142, 10},
        {285, 360, 360, 145, 7}, {kModeX, kModeTop + 5, kModeTop + 5, 141, 7}, {kModeX, kModeTop + 53, kModeTop + 55, 141, 7},
    };
    openWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mouse at " << c.x << ", " << c.y);
        window().move(c.x, c.y);
        host.idle();
        EXPECT_EQ(screenAt(c.x, c.probeY), artworkPixel(c.bitmap, c.overlayFrame));
        // Moving to 5, 5 leaves every zone, so the overlay must disappear.
        window().move(5, 5);
        host.idle();
        EXPECT_NE(screenAt(c.x, c.probeY), artworkPixel(c.bitmap, c.overlayFrame)) << "gone when the mouse leaves";
    }
}

TEST_F(SelectorTest, RightClicksStoreTheMeteringPreferencesOnlyFromMeteringControls) {
    openWindow();
    host.setParameter(19, 0.75f);
    host.setParameter(20, stepValue(5, 8));
    host.setParameter(9, stepValue(2, 3));
    host.setParameter(18, stepValue(1, 2));
    host.idle();
    // DetectorOrder and Quantize are not metering controls, so these right clicks store nothing
    // and light no confirmation frame.
    window().press(60, 49, orv::kPointerRight);  // "DetectorOrder"
    window().press(428, 49, orv::kPointerRight);  // "Quantize"
    EXPECT_FALSE(orv::settings::readDword(orv::settings::kPrefsKey, "Metering_Zoom").has_value());
    host.idle();
    EXPECT_NE(screenAt(kModeX, kModeTop + 10), artworkPixel(141, 6));

    // The AttZoom right click stores all four preferences at once: scale index 2, type 1, zoom 1
    // from 0.75, and AttShow step 5.
    window().press(285, 274, orv::kPointerRight);  // "AttZoom"
    const std::pair<const char*, uint32_t> stored[] = {{"Metering_Scale", 2}, {"Metering_Type", 1}, {"Metering_Zoom", 1},
                                                       {"Metering_AttShow", 5}};
    for (const auto& [name, value] : stored) EXPECT_EQ(orv::settings::readDword(orv::settings::kPrefsKey, name), value) << name;
    host.idle();
    EXPECT_EQ(screenAt(kModeX, kModeTop + 10), artworkPixel(141, 6)) << "the mode key shows its stored frame too";

    // A right click on the mode key stores again and restarts the half second.
    testTicks() += 300;
    host.setParameter(9, stepValue(0, 3));
    window().press(kModeX, kModeTop + 40, orv::kPointerRight);
    EXPECT_EQ(orv::settings::readDword(orv::settings::kPrefsKey, "Metering_Scale"), 0u);
    EXPECT_EQ(stepIndex(host.getParameter(9), 3), 0) << "a right click changes no parameter";
    testTicks() += 460;
    host.dispatch(effEditIdle);
    EXPECT_EQ(screenAt(kModeX, kModeTop + 10), artworkPixel(141, 6)) << "within 500 ms of the last store";
    testTicks() += 41;
    host.dispatch(effEditIdle);
    // After the timeout the key shows its live state, 3 * type 1 + scale 0 = frame 3.
    EXPECT_EQ(screenAt(kModeX, kModeTop + 10), artworkPixel(141, 3)) << "gone on the first working idle after 500 ms";
    EXPECT_EQ(screenAt(285, 274), artworkPixel(144, 1));
}

TEST_F(SelectorTest, ANewInstanceShowsTheStoredMeterModeOnItsModeKey) {
    // The preferences are written before the new instance is created, so it reads them when it
    // starts.
    ASSERT_TRUE(orv::settings::writeDword(orv::settings::kPrefsKey, "Metering_Type", 1));
    ASSERT_TRUE(orv::settings::writeDword(orv::settings::kPrefsKey, "Metering_Scale", 2));
    HeadlessWindow::Counters freshWindows;
    EditorHost fresh;
    ASSERT_TRUE(fresh.create(freshWindows));
    ASSERT_EQ(fresh.openEditor(), 1);
    fresh.idle();
    // 0.75 is step 1 of 2, the k-system type taken from Metering_Type.
    EXPECT_EQ(fresh.getParameter(18), 0.75f);
    // The frame is read from the new instance's own window through its counters, not from the
    // fixture's window; 3 * 1 + 2 = frame 5.
    EXPECT_EQ(freshWindows.last->screen.at(kModeX, kModeTop + 10), artworkPixel(141, 5)) << "K-20 lit";
}

}  // namespace
}  // namespace orvtest
