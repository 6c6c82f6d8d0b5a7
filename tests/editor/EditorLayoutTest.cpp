// What the headless window shows: each control of the layout where its row puts it, with the frame
// its parameter selects, over the background; automation reaching the window; the idle throttle.
#include <cmath>
#include <iterator>
#include <vector>

#include "support/EditorHost.h"
#include "vst/StepHelpers.h"

namespace orvtest {
namespace {

using orv::CRect;

// One control of the layout: its rect, its bitmap id, the parameter that picks its frame, and
// whether it is a knob (hundredths) or a two-frame button.
struct Row {
    const char* name;
    CRect rect;
    int32_t bitmap;
    int32_t parameter;  // whose value picks the frame
    bool knob;
};

const Row kRows[] = {
    {"detectorOrderButton", CRect(44, 40, 77, 59), 139, 7, false},
    {"oversampleButton", CRect(81, 40, 114, 59), 140, 6, false},
    {"quantizeButton", CRect(412, 40, 445, 59), 162, 16, false},
    {"attZoomButton", CRect(269, 265, 302, 284), 144, 19, false},
    {"transientKnob", CRect(55, 169, 105, 217), 152, 2, true},
    {"releaseKnob", CRect(56, 267, 105, 314), 153, 3, true},
    {"levellerKnob", CRect(421, 169, 469, 216), 147, 13, true},
    {"linkKnob", CRect(421, 267, 469, 314), 148, 5, true},
    {"powerButton", CRect(245, 400, 280, 435), 149, 8, false},
    {"driveKnob", CRect(52, 349, 108, 404), 150, 1, true},
    {"outputKnob", CRect(417, 349, 475, 405), 151, 0, true},
    {"autoOutButton", CRect(394, 368, 412, 392), 161, 15, false},
    {"postMeterButton", CRect(116, 368, 134, 392), 161, 21, false},
    {"meterOvsButton", CRect(269, 307, 302, 326), 160, 14, false},
};

const CRect kAttShowRects[3] = {CRect(224, 265, 257, 284), CRect(224, 230, 257, 249), CRect(269, 230, 302, 249)};

// A knob at 0.7237 shows frame 72. A button uses the index of the value among two steps.
int32_t expectedFrame(const Row& row, float value) {
    return row.knob ? static_cast<int32_t>(std::floor(100.0 * value)) : orv::stepIndex(value, 2);
}

using EditorLayoutTest = EditorTest;

TEST_F(EditorLayoutTest, EveryControlSitsInItsRowWithTheFrameOfItsParameter) {
    openWindow();
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        const float value = host.getParameter(row.parameter);
        EXPECT_EQ(centreOf(row.rect), artworkPixel(row.bitmap, expectedFrame(row, value)));
        // Corners inside, the pixel left of it outside.
        const int32_t l = static_cast<int32_t>(row.rect.left), t = static_cast<int32_t>(row.rect.top);
        const int32_t r = static_cast<int32_t>(row.rect.right) - 1, b = static_cast<int32_t>(row.rect.bottom) - 1;
        // The test expects the third byte of each pixel drawn from a bitmap to carry the low byte
        // of that bitmap's id. Checking both inside corners therefore proves the rect is filled.
        EXPECT_EQ(screenAt(l, t) >> 16 & 0xFF, static_cast<uint32_t>(row.bitmap & 0xFF));
        EXPECT_EQ(screenAt(r, b) >> 16 & 0xFF, static_cast<uint32_t>(row.bitmap & 0xFF));
        // Background just left of the top-left corner shows that the control starts exactly at its
        // left edge.
        EXPECT_EQ(screenAt(l - 1, t), kArtworkBackground);
    }
    // Parameter 20 holds a three-bit mask as one of eight steps. Bit i picks the frame of bitmap
    // 164 + i.
    const int32_t mask = orv::stepIndex(host.getParameter(20), 8);
    for (int32_t bit = 0; bit < 3; ++bit)
        EXPECT_EQ(centreOf(kAttShowRects[bit]), artworkPixel(164 + bit, (mask >> bit) & 1)) << "AttShow bit " << bit;
    // The closed info panel draws nothing: the logo painted into the background shows.
    EXPECT_EQ(screenAt(260, 385), kArtworkBackground);
}

TEST_F(EditorLayoutTest, AutomationMovesEachKnobToFrameFloorOfHundredTimesTheValue) {
    openWindow();
    for (const Row& row : kRows) {
        if (!row.knob) continue;
        // For example, 0.333 gives frame 33, 0.999 gives 99 and 1.0 gives 100.
        for (float value : {0.0f, 0.2f, 0.333f, 0.5f, 0.7237f, 0.999f, 1.0f}) {
            SCOPED_TRACE(testing::Message() << row.name << " at " << value);
            host.setParameter(row.parameter, value);
            host.idle();
            EXPECT_EQ(centreOf(row.rect), artworkPixel(row.bitmap, static_cast<int32_t>(std::floor(100.0 * value))));
        }
    }
}

TEST_F(EditorLayoutTest, AutomationSwitchesEachButtonBetweenItsOffAndOnFrames) {
    openWindow();
    for (const Row& row : kRows) {
        if (row.knob) continue;
        // 0.75 and 1.0 must show the on frame, 0.25 and 0.0 the off frame.
        for (float value : {0.75f, 0.25f, 1.0f, 0.0f}) {
            SCOPED_TRACE(testing::Message() << row.name << " at " << value);
            host.setParameter(row.parameter, value);
            host.idle();
            EXPECT_EQ(centreOf(row.rect), artworkPixel(row.bitmap, value > 0.5f ? 1 : 0));
        }
    }
}

// The meters and readouts take new readings on every working pass and redraw with them.
const orv::PixelRect kMeterRects[] = {{147, 38, 207, 408}, {319, 38, 379, 406}, {233, 39, 291, 192},
                                      {131, 415, 224, 426}, {303, 415, 396, 426}, {217, 199, 310, 210}};

// What was sent besides the meters.
std::vector<orv::PixelRect> besidesMeters(const std::vector<orv::PixelRect>& presented) {
    std::vector<orv::PixelRect> rest;
    for (const orv::PixelRect& r : presented) {
        bool meter = false;
        for (const orv::PixelRect& m : kMeterRects)
            meter = meter || (r.left == m.left && r.top == m.top && r.right == m.right && r.bottom == m.bottom);
        if (!meter) rest.push_back(r);
    }
    return rest;
}

// An idle with no change presents only the six meter rects. Setting Power then sends exactly its
// rect, 245,400 to 280,435, which is the powerButton row.
TEST_F(EditorLayoutTest, OnlyTheChangedControlIsRedrawnAndSent) {
    openWindow();
    windows.presented.clear();
    host.idle();
    EXPECT_EQ(windows.presented.size(), std::size(kMeterRects)) << "the meters, each on its own";
    EXPECT_TRUE(besidesMeters(windows.presented).empty()) << "nothing else changed, nothing else sent";
    windows.presented.clear();
    host.setParameter(8, 0.75f);
    host.idle();
    const std::vector<orv::PixelRect> sent = besidesMeters(windows.presented);
    ASSERT_EQ(sent.size(), 1u);
    const orv::PixelRect r = sent[0];
    EXPECT_EQ(r.left, 245);
    EXPECT_EQ(r.top, 400);
    EXPECT_EQ(r.right, 280);
    EXPECT_EQ(r.bottom, 435);
}

// The idle right after 0.5 draws frame 50. 39 ms later an idle still serves window events with one
// pump but redraws nothing. At 40 ms it shows frame 30.
TEST_F(EditorLayoutTest, IdleWorksAtMostEveryFortyMilliseconds) {
    openWindow();
    // kRows[10] is the output knob, which follows parameter 0.
    const CRect output = kRows[10].rect;
    host.setParameter(0, 0.5f);
    host.idle();
    ASSERT_EQ(centreOf(output), artworkPixel(151, 50));
    host.setParameter(0, 0.3f);
    windows.presented.clear();
    const int pumpsBefore = windows.pumps;
    testTicks() += 39;
    host.dispatch(effEditIdle);
    EXPECT_TRUE(windows.presented.empty()) << "39 ms after the last pass: no work";
    EXPECT_EQ(centreOf(output), artworkPixel(151, 50));
    EXPECT_EQ(windows.pumps - pumpsBefore, 1) << "the window's events are served on every call";
    testTicks() += 1;
    host.dispatch(effEditIdle);
    EXPECT_FALSE(windows.presented.empty()) << "40 ms: the pass works";
    EXPECT_EQ(centreOf(output), artworkPixel(151, 30));
}

TEST_F(EditorLayoutTest, AParameterChangedWhileClosedIsShownOnOpen) {
    openWindow();
    host.closeEditor();
    host.setParameter(3, 0.7237f);
    host.setParameter(21, 0.75f);
    openWindow();
    // The release knob (kRows[5]) at 0.7237 shows frame 72, and the post-meter button (kRows[12])
    // at 0.75 shows its on frame.
    EXPECT_EQ(centreOf(kRows[5].rect), artworkPixel(153, 72));
    EXPECT_EQ(centreOf(kRows[12].rect), artworkPixel(161, 1));
}

// The image set holds only the background, id 128. Power then draws nothing, yet a press at its
// point still toggles 0.25 to stepValue(1, 2).
TEST_F(EditorLayoutTest, AMissingBitmapDrawsNothingButTheControlStillWorks) {
    orv::ImageSet sparse;
    sparse.add(128, std::make_shared<orv::PixelImage>(524, 462, kArtworkBackground));
    host.editor().setImageLibrary(sparse);
    openWindow();
    EXPECT_EQ(centreOf(kRows[8].rect), kArtworkBackground);
    host.setParameter(8, 0.25f);
    host.idle();
    window().press(262, 417);
    EXPECT_EQ(host.getParameter(8), orv::stepValue(1, 2));
}

}  // namespace
}  // namespace orvtest
