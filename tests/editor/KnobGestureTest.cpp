// Mouse and wheel on the knobs, sent at window coordinates: each gesture reaches the effect as an
// automated parameter change and the host as audioMasterAutomate, bracketed by begin/end edit.
#include <functional>

#include "support/EditorHost.h"

namespace orvtest {
namespace {

using orv::kPointerControl;
using orv::kPointerDoubleClick;
using orv::kPointerLeft;
using orv::kPointerShift;

// A knob's parameter tag and a window point that hits it.
struct Knob {
    int32_t tag;
    int32_t x, y;  // a point inside it
};
constexpr Knob kTransient{2, 80, 193};
constexpr Knob kRelease{3, 80, 290};
constexpr Knob kDrive{1, 80, 376};
constexpr Knob kOutput{0, 446, 377};
constexpr Knob kLeveller{13, 445, 192};

// One gesture: the value set first, the mouse or wheel action, and the value expected afterwards.
struct Gesture {
    const char* name;
    Knob knob;
    float start;
    std::function<void(HeadlessWindow&, const Knob&)> act;
    float expected;
};

// Expected values trace the rates: Transient drags at 1/280 per pixel, 0.2 + 100/280 ≈ 0.557; up
// and left cancel out, so 0.2 stays; Drive drags at 1/400, 0.5 + 0.25 = 0.75, or 1/2000 with
// Shift, 0.5 − 0.05 = 0.45; a drag past the top stops at 1.0; Drive's wheel moves 1/96 per notch,
// scaled by fractions but with 3 notches counted as one; Leveller's wheel moves 1/24; Shift scales
// a wheel notch by 0.05 × 0.1.
const Gesture kGestures[] = {
    {"drag 100 up, sensitivity 0.7", kTransient, 0.2f, [](HeadlessWindow& w, const Knob& k) { w.drag(k.x, k.y, 0, -100); },
     100.0f * (1.0f / 280.0f) + 0.2f},
    {"drag 100 up and 100 left", kTransient, 0.2f,
     [](HeadlessWindow& w, const Knob& k) { w.drag(k.x, k.y, -100, -100); }, 0.2f},
    {"drag 100 right, sensitivity 1", kDrive, 0.5f, [](HeadlessWindow& w, const Knob& k) { w.drag(k.x, k.y, 100, 0); },
     100.0f * (1.0f / 400.0f) + 0.5f},
    {"drag 100 down with Shift", kDrive, 0.5f,
     [](HeadlessWindow& w, const Knob& k) { w.drag(k.x, k.y, 0, 100, kPointerShift); }, -100.0f * (1.0f / 2000.0f) + 0.5f},
    {"drag far beyond the top", kOutput, 0.5f, [](HeadlessWindow& w, const Knob& k) { w.drag(k.x, k.y, 0, -900); }, 1.0f},
    {"Ctrl-click", kRelease, 0.3f, [](HeadlessWindow& w, const Knob& k) { w.press(k.x, k.y, kPointerLeft | kPointerControl); },
     0.7237f},
    {"double-click", kRelease, 0.3f,
     [](HeadlessWindow& w, const Knob& k) { w.press(k.x, k.y, kPointerLeft | kPointerDoubleClick); }, 0.7237f},
    {"double-click, default not set", kDrive, 0.9f,
     [](HeadlessWindow& w, const Knob& k) { w.press(k.x, k.y, kPointerLeft | kPointerDoubleClick); }, 0.5f},
    {"Ctrl-click to 1.0", kOutput, 0.25f,
     [](HeadlessWindow& w, const Knob& k) { w.press(k.x, k.y, kPointerLeft | kPointerControl); }, 1.0f},
    {"wheel 0.05 notch", kDrive, 0.5f, [](HeadlessWindow& w, const Knob& k) { w.wheel(k.x, k.y, 0.05f); },
     0.5f + 0.05f * (1.0f / 96.0f)},
    {"wheel 3 notches count as one", kDrive, 0.5f, [](HeadlessWindow& w, const Knob& k) { w.wheel(k.x, k.y, 3.0f); },
     0.5f + 1.0f / 96.0f},
    {"wheel down", kLeveller, 0.5f, [](HeadlessWindow& w, const Knob& k) { w.wheel(k.x, k.y, -1.0f); },
     0.5f - 1.0f / 24.0f},
    {"wheel with Shift", kTransient, 0.5f, [](HeadlessWindow& w, const Knob& k) { w.wheel(k.x, k.y, 1.0f, kPointerShift); },
     0.5f + 0.05f * 0.1f},
};

using KnobGestureTest = EditorTest;

TEST_F(KnobGestureTest, EachGestureReachesEffectAndHostBracketedByOneEdit) {
    openWindow();
    for (const Gesture& g : kGestures) {
        SCOPED_TRACE(g.name);
        host.setParameter(g.knob.tag, g.start);
        host.idle();
        // The request log is cleared so the counts below cover this gesture alone.
        host.clearRequests();
        g.act(window(), g.knob);
        EXPECT_FLOAT_EQ(host.getParameter(g.knob.tag), g.expected);
        const TestHost::Request automate = host.lastAutomate();
        EXPECT_EQ(automate.index, g.knob.tag);
        EXPECT_FLOAT_EQ(automate.opt, g.expected);
        EXPECT_EQ(host.count(audioMasterBeginEdit), 1u);
        EXPECT_EQ(host.count(audioMasterEndEdit), 1u);
        // Every begin and end edit must name the knob the gesture touched.
        for (const TestHost::Request& r : host.requests())
            if (r.opcode == audioMasterBeginEdit || r.opcode == audioMasterEndEdit) {
                EXPECT_EQ(r.index, g.knob.tag);
            }
    }
}

TEST_F(KnobGestureTest, ShiftPressedMidDragKeepsTheValueAndSlowsFurtherMovement) {
    openWindow();
    host.setParameter(kTransient.tag, 0.2f);
    host.idle();
    HeadlessWindow& w = window();
    w.press(kTransient.x, kTransient.y);
    w.move(kTransient.x, kTransient.y - 50, kPointerLeft);
    const float before = host.getParameter(kTransient.tag);
    // 50 pixels at 1/280 from 0.2.
    EXPECT_FLOAT_EQ(before, 50.0f / 280.0f + 0.2f);
    // The move that brings the Shift still counts at the old rate: no jump, then five times slower.
    w.move(kTransient.x, kTransient.y - 51, kPointerLeft | kPointerShift);
    // The move that brings Shift still counts at the old rate, 1/280, so the value does not jump.
    float expected = before + 1.0f / 280.0f;
    EXPECT_NEAR(host.getParameter(kTransient.tag), expected, 1e-6f);
    w.move(kTransient.x, kTransient.y - 151, kPointerLeft | kPointerShift);
    // With Shift held, 100 pixels count at 1/1400, five times slower.
    expected += 100.0f / 1400.0f;
    EXPECT_NEAR(host.getParameter(kTransient.tag), expected, 1e-6f);
    w.move(kTransient.x, kTransient.y - 152, kPointerLeft);
    // The move that releases Shift still counts at the slow rate.
    expected += 1.0f / 1400.0f;
    EXPECT_NEAR(host.getParameter(kTransient.tag), expected, 1e-6f) << "Shift let go: no jump either";
    w.move(kTransient.x, kTransient.y - 153, kPointerLeft);
    // After that, the normal rate of 1/280 applies again.
    expected += 1.0f / 280.0f;
    EXPECT_NEAR(host.getParameter(kTransient.tag), expected, 1e-6f);
    w.release(kTransient.x, kTransient.y - 153);
}

TEST_F(KnobGestureTest, TheDraggedKnobShowsTheNewValueAfterIdle) {
    openWindow();
    host.setParameter(kDrive.tag, 0.5f);
    host.idle();
    // 40 pixels up at 1/400 per pixel raises Drive from 0.5 to 0.6.
    window().drag(kDrive.x, kDrive.y, 0, -40);  // +0.1
    host.idle();
    // The new image shows only after the idle pass redraws.
    EXPECT_EQ(screenAt(kDrive.x, kDrive.y), artworkPixel(150, 60));
}

TEST_F(KnobGestureTest, RightClickAndPlainMovesLeaveTheKnobAlone) {
    openWindow();
    host.setParameter(kDrive.tag, 0.5f);
    host.idle();
    host.clearRequests();
    window().press(kDrive.x, kDrive.y, orv::kPointerRight);
    window().move(kDrive.x, kDrive.y - 50, orv::kPointerRight);
    window().release(kDrive.x, kDrive.y - 50, orv::kPointerRight);
    window().move(kDrive.x + 3, kDrive.y - 20);
    EXPECT_EQ(host.getParameter(kDrive.tag), 0.5f);
    // Neither a right-button drag nor a move with no button held sends automation or edit brackets
    // to the host.
    EXPECT_EQ(host.count(audioMasterAutomate), 0u);
    EXPECT_EQ(host.count(audioMasterBeginEdit), 0u);
}

}  // namespace
}  // namespace orvtest
