// A seeded storm of mouse, wheel and key events through the headless window while audio runs and
// the host automates on other threads: nothing crashes, no parameter leaves 0..1, no text entry
// outlives its window, and a reopened window shows what the effect holds. Built for the address,
// undefined-behaviour and thread sanitizers.
#include <atomic>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

#include "editor/CMyKnob.h"
#include "gui/CTextEntry.h"
#include "support/EditorHost.h"
#include "vst/StepHelpers.h"

namespace orvtest {
namespace {

using orv::CRect;

// Every control of the window; half the presses land in one of these, the rest anywhere.
const CRect kTargets[] = {
    CRect(44, 40, 77, 59),    CRect(81, 40, 114, 59),   CRect(223, 305, 258, 367), CRect(412, 40, 445, 59),
    CRect(449, 40, 482, 59),  CRect(412, 72, 445, 103), CRect(449, 72, 482, 103),  CRect(269, 335, 302, 366),
    CRect(269, 265, 302, 284), CRect(224, 265, 257, 284), CRect(224, 230, 257, 249), CRect(269, 230, 302, 249),
    CRect(55, 169, 105, 217), CRect(56, 267, 105, 314), CRect(421, 169, 469, 216), CRect(421, 267, 469, 314),
    CRect(38, 121, 128, 146), CRect(245, 400, 280, 435), CRect(52, 349, 108, 404), CRect(417, 349, 475, 405),
    CRect(394, 368, 412, 392), CRect(116, 368, 134, 392), CRect(43, 409, 117, 427), CRect(410, 409, 484, 427),
    CRect(45, 221, 119, 239), CRect(45, 319, 119, 337), CRect(411, 221, 485, 239), CRect(411, 319, 485, 337),
    CRect(269, 307, 302, 326),
};

// Keys a user might press: editing keys, confirm and cancel, shortcuts, text of every width.
struct Key {
    int32_t character, virtualKey, modifiers;
};
const Key kKeys[] = {
    {0, VKEY_RETURN, 0}, {0, VKEY_ESCAPE, 0}, {0, VKEY_TAB, 0},     {0, VKEY_TAB, MODIFIER_SHIFT},
    {0, VKEY_BACK, 0},   {0, VKEY_DELETE, 0}, {0, VKEY_LEFT, MODIFIER_SHIFT}, {0, VKEY_RIGHT, 0},
    {0, VKEY_HOME, 0},   {0, VKEY_END, MODIFIER_SHIFT}, {'a', 0, MODIFIER_CONTROL}, {'c', 0, MODIFIER_CONTROL},
    {'x', 0, MODIFIER_CONTROL}, {'v', 0, MODIFIER_CONTROL}, {'-', 0, 0}, {'7', 0, 0}, {'.', 0, 0}, {'o', 0, 0},
    {0xE9, 0, 0},        {0x1D11E, 0, 0},     {0, VKEY_SPACE, 0},    {0, VKEY_F5, 0},
};

// Events are counted from 1, so the reopen check at every 25000th event runs four times (25000,
// 50000, 75000, 100000), and the last reopened window is closed again after the threads stop.
constexpr int kEvents = 100000;

class RandomEventTest : public EditorTest {
protected:
    // Returns a value in 0..n-1 by taking the generator's output modulo n; n must be nonzero, and
    // every target's width and height is positive, so the calls in pointAt never divide by zero.
    uint32_t pick(uint32_t n) { return rng() % n; }
    // Half the points fall inside a randomly chosen target, offset from its top-left corner by
    // less than its width and height; the rest fall anywhere in a 524 by 462 area from the origin.
    void pointAt(int32_t& x, int32_t& y) {
        if (pick(2) == 0) {
            const CRect& r = kTargets[pick(sizeof(kTargets) / sizeof(kTargets[0]))];
            x = static_cast<int32_t>(r.left) + static_cast<int32_t>(pick(static_cast<uint32_t>(r.getWidth())));
            y = static_cast<int32_t>(r.top) + static_cast<int32_t>(pick(static_cast<uint32_t>(r.getHeight())));
        } else {
            x = static_cast<int32_t>(pick(524));
            y = static_cast<int32_t>(pick(462));
        }
    }
    // Each flag is drawn on its own, so combinations can appear: shift 1 in 6, control 1 in 10,
    // double-click 1 in 12.
    uint32_t randomModifiers() {
        uint32_t m = 0;
        if (pick(6) == 0) m |= orv::kPointerShift;
        if (pick(10) == 0) m |= orv::kPointerControl;
        if (pick(12) == 0) m |= orv::kPointerDoubleClick;
        return m;
    }
    // Ten equally likely branches: presses 2/10, releases 1/10, moves 2/10, wheel 1/10, keys 2/10,
    // host idle 1/10, and editor idle or focus loss 1/10. Presses and releases are drawn
    // separately and never paired, so a release may come without a press.
    void oneEvent() {
        int32_t x = 0, y = 0;
        pointAt(x, y);
        switch (pick(10)) {
            case 0:
            // The right button is used on 1 press in 12; otherwise the press uses the left button.
            case 1: window().press(x, y, (pick(12) == 0 ? orv::kPointerRight : orv::kPointerLeft) | randomModifiers()); break;
            case 2: window().release(x, y); break;
            case 3:
            // Half the moves hold the left button, which turns them into drags if a press is still
            // pending.
            case 4: window().move(x, y, pick(2) ? uint32_t{orv::kPointerLeft} : 0u); break;
            // pick(13) gives 0..12; subtracting 6 and halving gives -3.0..3.0 in half-notch steps,
            // zero included.
            case 5: window().wheel(x, y, static_cast<float>(static_cast<int32_t>(pick(13)) - 6) * 0.5f, randomModifiers()); break;
            case 6:
            case 7: {
                const Key& k = kKeys[pick(sizeof(kKeys) / sizeof(kKeys[0]))];
                // Half the keys go to the window directly and half arrive through effEditKeyDown,
                // with the modifiers passed as the float argument, so both routes run.
                if (pick(2)) window().key(k.character, k.virtualKey, k.modifiers);
                else host.dispatch(effEditKeyDown, k.character, k.virtualKey, nullptr, static_cast<float>(k.modifiers));
                break;
            }
            case 8: host.idle(); break;
            default:
                // One in 50 of this branch, about 1 event in 500, takes focus away; the rest send
                // an editor idle.
                if (pick(50) == 0) window().loseFocus();
                else host.dispatch(effEditIdle);
                break;
        }
    }
    // An ASSERT inside a void helper returns only from the helper, so the test records the first
    // out-of-range parameter and then carries on.
    void expectParametersInRange() {
        for (int32_t i = 0; i < host.effect()->numParams; ++i) {
            const float v = host.getParameter(i);
            ASSERT_TRUE(v >= 0.0f && v <= 1.0f) << "parameter " << i << " is " << v;
        }
    }

    // A fixed seed makes the event sequence repeat from run to run; how it interleaves with the
    // audio and automation threads does not repeat.
    std::mt19937 rng{20261212};
};

TEST_F(RandomEventTest, AStormOfInputWithAudioAndAutomationRunningLeavesAConsistentEditor) {
    openWindow();
    // Ctrl+V then pastes this text into whatever text entry is open.
    window().setClipboardText("-3dB");
    std::atomic<bool> stop{false};
    // Feeds 64-frame blocks until stop is set. n keeps counting across blocks, so the
    // 0.9-amplitude sine runs on without a break; the right channel is its negation.
    std::thread audio([&] {
        std::vector<float> inL(64), inR(64), outL(64), outR(64);
        float* ins[2] = {inL.data(), inR.data()};
        float* outs[2] = {outL.data(), outR.data()};
        uint32_t n = 0;
        while (!stop.load()) {
            for (size_t i = 0; i < inL.size(); ++i, ++n) {
                inL[i] = 0.9f * std::sin(0.05f * static_cast<float>(n));
                inR[i] = -inL[i];
            }
            host.processBlock(ins, outs, 64);
        }
    });
    // Has its own seeded generator, so it never touches rng: parameter indices 0..21, values
    // 0..1000 divided by 1000, which never leave 0..1 themselves.
    std::thread automation([&] {
        std::mt19937 automationRng(5);
        while (!stop.load()) {
            host.setParameter(static_cast<int32_t>(automationRng() % 22),
                              static_cast<float>(automationRng() % 1001) / 1000.0f);
            std::this_thread::yield();
        }
    });

    for (int event = 1; event <= kEvents; ++event) {
        oneEvent();
        if (event % 1000 == 0) expectParametersInRange();
        // On each reopen, closing must leave no open text entry and no live window before the next
        // window opens.
        if (event % 25000 == 0) {
            host.closeEditor();
            EXPECT_EQ(orv::CTextEntry::openEntry(), nullptr) << "after event " << event;
            EXPECT_EQ(windows.live, 0);
            openWindow();
        }
    }
    // Both threads check stop only at the top of their loops, so each finishes its current block
    // or set before the joins return.
    stop = true;
    audio.join();
    automation.join();
    // After the joins nothing writes parameters any more, so this final check sees settled values.
    expectParametersInRange();

    host.closeEditor();
    EXPECT_EQ(orv::CTextEntry::openEntry(), nullptr);
    EXPECT_EQ(windows.live, 0);
    // Reopened, the window shows the effect's values: knobs, on/off buttons, selectors, fields.
    openWindow();
    // One idle lets the new window draw the current values before any pixel is read.
    host.idle();
    // Frames as the knob picks them (Transient: 48-pixel frames, Drive: 55).
    const auto knobFrame = [&](int32_t index, int32_t frameHeight) {
        return orv::CMyKnob::frameFor(host.getParameter(index), 101, frameHeight);
    };
    EXPECT_EQ(screenAt(80, 193), artworkPixel(152, knobFrame(2, 48)));
    EXPECT_EQ(screenAt(80, 376), artworkPixel(150, knobFrame(1, 55)));
    EXPECT_EQ(screenAt(262, 417), artworkPixel(149, orv::stepIndex(host.getParameter(8), 2)));
    // Bitmap 142 holds five frames for each state of parameter 16, then the 5-step index of
    // parameter 10; for example 16 at index 1 and 10 at index 2 give frame 7.
    EXPECT_EQ(screenAt(428, 74), artworkPixel(142, 5 * orv::stepIndex(host.getParameter(16), 2) +
                                                     orv::stepIndex(host.getParameter(10), 5)));
    // Bitmap 141 holds three frames for each type; type 1 with scale 2 gives frame 5.
    EXPECT_EQ(screenAt(240, 315), artworkPixel(141, 3 * orv::stepIndex(host.getParameter(18), 2) +
                                                     orv::stepIndex(host.getParameter(9), 3)));
    // The fields answer typing as on the first day.
    window().press(447, 418);
    // Typing only has an effect if this press opened an entry, so the test stops here if none is
    // open.
    ASSERT_NE(orv::CTextEntry::openEntry(), nullptr);
    host.dispatch(effEditKeyDown, '-', 0, nullptr, 0.0f);
    host.dispatch(effEditKeyDown, '6', 0, nullptr, 0.0f);
    host.dispatch(effEditKeyDown, 0, VKEY_RETURN, nullptr, 0.0f);
    // Typing "-6" and Return into this field sets parameter 0 to 0.5.
    EXPECT_FLOAT_EQ(host.getParameter(0), 0.5f);
    host.closeEditor();
    EXPECT_EQ(orv::CTextEntry::openEntry(), nullptr);
}

}  // namespace
}  // namespace orvtest
