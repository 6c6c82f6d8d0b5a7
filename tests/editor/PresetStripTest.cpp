// The preset strip: its controls' gestures (what the listener hears for each click), the strip's
// layout over the window, and the actions behind the name field, program menu, rocker, default
// buttons and compare memories, through the frame as a user clicks and types. Display updates
// that come from another thread reach the strip only on the window's idle.
#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "gui/CFrame.h"
#include "gui/COptionMenu.h"
#include "platform/SettingsStore.h"
#include "presets/COrvKickButton.h"
#include "presets/COrvRockerSwitch.h"
#include "presets/COrvTextEdit.h"
#include "presets/CSaveLoadButton.h"
#include "presets/PresetStrip.h"
#include "support/EditorHost.h"
#include "support/TempFiles.h"

namespace orvtest {
namespace {

using orv::PresetStrip;

// ---------------------------------------------------------------- control level

class RecordingListener : public orv::CControlListener {
public:
    // Records each notified value in order, taken at the moment of notification, so a press and a
    // release show up as separate entries.
    void valueChanged(orv::CControl* control) override { values.push_back(control->getValue()); }
    std::vector<float> values;
};

// One press (and its release when the control asked for it) on a control; the listener's record.
template <typename Control>
std::vector<float> pressAndRelease(Control& control, RecordingListener& listener, orv::CPoint where,
                                   orv::CButtonState buttons, orv::CMouseEventResult* result = nullptr) {
    // The record is cleared so the returned list holds only this gesture's notifications.
    listener.values.clear();
    const orv::CMouseEventResult r = control.onMouseDown(where, buttons);
    if (result) *result = r;
    // Moves and the release are sent only when the control asks for them; with
    // kMouseDownEventHandledButDontNeedMovedOrUpEvents or kMouseEventNotHandled the press is the
    // whole gesture.
    if (r == orv::kMouseEventHandled) {
        control.onMouseMoved(where, buttons);
        // 40 px right and down lies outside every control tested here (at most 30 × 15), so the
        // release happens off the control.
        orv::CPoint away(where.x + 40, where.y + 40);
        control.onMouseMoved(away, buttons);
        control.onMouseUp(away, buttons);
    }
    // Whatever was heard, the control's value must be back at 0 afterwards.
    EXPECT_EQ(control.getValue(), 0.0f) << "the control is back at rest";
    return listener.values;
}

TEST(PresetStripControls, KickButtonsNotifyOnceOnTheWayDownForTheirOwnClickOnly) {
    using namespace orv;
    struct Case {
        const char* what;
        bool doubleClickOnly;
        CButtonState buttons;
        std::vector<float> heard;
        CMouseEventResult result;
    };
    // Default buttons react only to a left double click, 1.0 plain or 0.5 with Ctrl; memory
    // buttons send 1.0 for any left click with any modifier; right clicks reach neither.
    const Case cases[] = {
        {"default button, single left click", true, kLButton, {}, kMouseDownEventHandledButDontNeedMovedOrUpEvents},
        {"default button, Ctrl single click", true, kLButton | kControl, {}, kMouseDownEventHandledButDontNeedMovedOrUpEvents},
        {"default button, double click", true, kLButton | kDoubleClick, {1.0f}, kMouseEventHandled},
        {"default button, Ctrl double click", true, kLButton | kDoubleClick | kControl, {0.5f}, kMouseEventHandled},
        {"default button, right double click", true, kRButton | kDoubleClick, {}, kMouseDownEventHandledButDontNeedMovedOrUpEvents},
        {"memory button, left click", false, kLButton, {1.0f}, kMouseEventHandled},
        {"memory button, Ctrl click", false, kLButton | kControl, {1.0f}, kMouseEventHandled},
        {"memory button, double click", false, kLButton | kDoubleClick | kControl, {1.0f}, kMouseEventHandled},
        {"memory button, right click", false, kRButton, {}, kMouseDownEventHandledButDontNeedMovedOrUpEvents},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingListener listener;
        // The last argument chooses between the double-click-only behaviour and the single-click
        // behaviour.
        COrvKickButton button(CRect(0, 0, 17, 15), &listener, 1015, 15, nullptr, CPoint(), c.doubleClickOnly);
        CMouseEventResult result{};
        EXPECT_EQ(pressAndRelease(button, listener, CPoint(8, 7), c.buttons, &result), c.heard);
        EXPECT_EQ(result, c.result);
        // isPressed false shows no press state lingers once the gesture is over.
        EXPECT_FALSE(button.isPressed());
    }
}

TEST(PresetStripControls, FileButtonsTellARightClickAloneFromEveryOtherClick) {
    using namespace orv;
    struct Case {
        const char* what;
        CButtonState buttons;
        std::vector<float> heard;
        CMouseEventResult result;
    };
    // Only a right click with no modifier sends 0.5; Shift or Ctrl turn a right click into 1.0,
    // like a left click; a middle click is not handled.
    const Case cases[] = {
        {"right click", kRButton, {0.5f}, kMouseDownEventHandledButDontNeedMovedOrUpEvents},
        {"Shift+right click", kRButton | kShift, {1.0f}, kMouseDownEventHandledButDontNeedMovedOrUpEvents},
        {"Ctrl+right click", kRButton | kControl, {1.0f}, kMouseDownEventHandledButDontNeedMovedOrUpEvents},
        {"left click", kLButton, {1.0f}, kMouseDownEventHandledButDontNeedMovedOrUpEvents},
        {"Shift+left click", kLButton | kShift, {1.0f}, kMouseDownEventHandledButDontNeedMovedOrUpEvents},
        {"middle click", kMButton, {}, kMouseEventNotHandled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingListener listener;
        CSaveLoadButton button(CRect(0, 0, 17, 15), &listener, 1004, 15, nullptr, CPoint());
        CMouseEventResult result{};
        EXPECT_EQ(pressAndRelease(button, listener, CPoint(8, 7), c.buttons, &result), c.heard);
        EXPECT_EQ(result, c.result);
    }
    // Built with no listener, the button declines even a left click, since there is nobody to
    // tell.
    CSaveLoadButton alone(CRect(0, 0, 17, 15), nullptr, 1004, 15, nullptr, CPoint());
    CPoint where(8, 7);
    EXPECT_EQ(alone.onMouseDown(where, kLButton), kMouseEventNotHandled) << "no listener, no click";
}

TEST(PresetStripControls, TheRockerTellsItsHalfOnPressAndNothingOnRelease) {
    using namespace orv;
    struct Case {
        const char* what;
        double x;
        CButtonState buttons;
        std::vector<float> heard;
    };
    // For the 30 px rocker, x below 15 sends -1 and x from 15 up sends +1, so 14.5 gives -1 and
    // the exact middle gives +1; Ctrl changes nothing and a right click is ignored.
    const Case cases[] = {
        {"left edge", 0, kLButton, {-1.0f}},       {"just left of the middle", 14.5, kLButton, {-1.0f}},
        {"the middle", 15, kLButton, {1.0f}},      {"right edge", 29, kLButton, {1.0f}},
        {"right button", 3, kRButton, {}},         {"Ctrl+left", 3, kLButton | kControl, {-1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingListener listener;
        COrvRockerSwitch rocker(CRect(0, 0, 30, 13), &listener, 1001, 13, nullptr, CPoint(), kHorizontal);
        // pressAndRelease also checks that only the press was heard, with nothing on release.
        EXPECT_EQ(pressAndRelease(rocker, listener, CPoint(c.x, 6), c.buttons), c.heard);
    }
}

// ---------------------------------------------------------------- through the window

struct StripPlace {
    // The strip element's name, used in traces.
    const char* name;
    int32_t tag;
    orv::CRect size;
};
// In the order the strip is built, which is also its drawing order.
const StripPlace kStrip[] = {
    {"name field", 1000, orv::CRect(194, 447, 318, 461)},  {"program menu", 1012, orv::CRect(320, 448, 333, 460)},
    {"rocker", 1001, orv::CRect(340, 447, 370, 460)},      {"load bank", 1002, orv::CRect(72, 447, 89, 462)},
    {"save bank", 1003, orv::CRect(22, 447, 39, 462)},     {"default bank", 1013, orv::CRect(39, 447, 71, 460)},
    {"load preset", 1004, orv::CRect(166, 447, 183, 462)}, {"save preset", 1005, orv::CRect(104, 447, 121, 462)},
    {"default preset", 1014, orv::CRect(122, 447, 166, 460)}, {"recall A", 1017, orv::CRect(421, 447, 438, 462)},
    {"store A", 1015, orv::CRect(388, 447, 405, 462)},     {"recall B", 1018, orv::CRect(486, 447, 503, 462)},
    {"store B", 1016, orv::CRect(452, 447, 469, 462)},     {"manual", 1019, orv::CRect(510, 449, 521, 458)},
};

// Integer centre used for clicks, truncated: the name field's (194 + 318) / 2 = 256 and (447 +
// 461) / 2 = 454.
int32_t midX(const orv::CRect& r) { return static_cast<int32_t>((r.left + r.right) / 2); }
int32_t midY(const orv::CRect& r) { return static_cast<int32_t>((r.top + r.bottom) / 2); }

// Fixture that drives the strip through the open window as a user would, and reads the program
// state back through the host's dispatcher and the effect object.
class PresetStripTest : public EditorTest {
protected:
    const PresetStrip& strip() { return host.editor().presetStrip(); }
    std::string programName() { return host.text(effGetProgramName); }
    std::string programName(int32_t index) {
        // The zeroed 64-byte buffer stays terminated even if the dispatcher writes nothing.
        char text[64] = {};
        host.dispatch(effGetProgramNameIndexed, index, 0, text);
        return text;
    }
    int32_t currentProgram() { return presetEffect().getCurrentProgramIndex(); }
    orv::CPresetSystemEffect& presetEffect() {
        // The AEffect's object pointer is first cast to AudioEffect, then down to the
        // preset-system subclass; the cast is unchecked.
        return *static_cast<orv::CPresetSystemEffect*>(static_cast<orv::AudioEffect*>(host.effect()->object));
    }
    void click(const orv::CRect& r, uint32_t buttons = orv::kPointerLeft) {
        window().press(midX(r), midY(r), buttons);
        window().release(midX(r), midY(r), buttons);
    }
    void clickAt(int32_t x, int32_t y) {
        window().press(x, y);
        window().release(x, y);
    }
    // A plain click first, then one flagged as a double click, the sequence a platform sends for a
    // double click.
    void doubleClick(const orv::CRect& r, uint32_t modifiers = 0) {
        click(r, orv::kPointerLeft | modifiers);
        click(r, orv::kPointerLeft | orv::kPointerDoubleClick | modifiers);
    }
    const orv::CRect& place(int32_t tag) {
        for (const StripPlace& p : kStrip)
            if (p.tag == tag) return p.size;
        // A function-local static, so the reference returned for an unknown tag stays valid; its
        // empty rect makes any click there miss the strip.
        static const orv::CRect none;
        return none;
    }
    // Steps the program with the rocker to `index` (the rocker moves one program per click).
    void rockTo(int32_t index) {
        const orv::CRect& r = place(1001);
        // Each pass clicks 3 px inside the rocker's right or left end, toward the target; 30
        // passes exceed the 26 steps between programs 0 and 26.
        for (int32_t guard = 0; currentProgram() != index && guard < 30; ++guard)
            clickAt(currentProgram() < index ? static_cast<int32_t>(r.right) - 3 : static_cast<int32_t>(r.left) + 3,
                    midY(r));
        // Fatal here because the caller's checks assume the target program.
        ASSERT_EQ(currentProgram(), index);
    }
    // The name field and the program menu show program `index` as current, with its name.
    void expectShowing(int32_t index, const std::string& name) {
        // The menu's index, the field's text and the menu's entry for `index` must all agree.
        EXPECT_EQ(strip().programMenu->getCurrentIndex(), index);
        EXPECT_EQ(strip().nameField->getText(), name);
        EXPECT_EQ(strip().programMenu->getEntryTitle(index), name);
    }
};

TEST_F(PresetStripTest, TheStripLiesOnTopOfTheLayoutInItsOrderWithTheCurrentProgram) {
    // Applied before the window opens, so the strip must be built showing program 7.
    presetEffect().applyProgram(7);
    openWindow();
    orv::CFrame* frame = host.editor().getFrame();
    ASSERT_NE(frame, nullptr);
    // The strip's 14 controls are the last 14 views in the frame, so they draw over the rest of
    // the layout.
    const int32_t n = frame->getNbViews();
    ASSERT_GE(n, 14);
    for (int32_t i = 0; i < 14; ++i) {
        SCOPED_TRACE(kStrip[i].name);
        auto* control = dynamic_cast<orv::CControl*>(frame->getView(n - 14 + i));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->getTag(), kStrip[i].tag);
        EXPECT_EQ(control->getViewSize(), kStrip[i].size);
    }
    const orv::COptionMenu& menu = *strip().programMenu;
    EXPECT_EQ(menu.getStyle(), 0x1E00);
    EXPECT_EQ(menu.getNbItemsPerColumn(), 12);
    // 27 programs at 12 per column lay out in three columns (12 + 12 + 3).
    ASSERT_EQ(menu.getNbEntries(), 27);
    for (int32_t p = 0; p < 27; ++p) EXPECT_EQ(menu.getEntryTitle(p), programName(p));
    expectShowing(7, programName(7));
    EXPECT_TRUE(strip().defaultBank->isDoubleClickOnly());
    EXPECT_TRUE(strip().defaultPreset->isDoubleClickOnly());
    EXPECT_FALSE(strip().storeA->isDoubleClickOnly());
    EXPECT_FALSE(strip().manual->isDoubleClickOnly());

    // Closing the editor must clear the strip's control pointers, not leave them pointing at
    // destroyed views.
    host.closeEditor();
    EXPECT_FALSE(strip().exists()) << "a closed window leaves no strip behind";
    EXPECT_EQ(strip().programMenu, nullptr);
}

TEST_F(PresetStripTest, TheButtonsDrawTheirHoveredAndPressedSubImages) {
    openWindow();
    struct Case {
        int32_t tag;
        int32_t bitmap;
    };
    // Sub-image 0 is the resting look, 1 hovered and 2 pressed; recall A and B share bitmap 990.
    for (const Case& c : {Case{1015, 991}, Case{1017, 990}, Case{1018, 990}}) {
        SCOPED_TRACE(c.tag);
        const orv::CRect& r = place(c.tag);
        EXPECT_EQ(centreOf(r), artworkPixel(c.bitmap, 0));
        window().move(midX(r), midY(r));
        host.idle();
        EXPECT_EQ(centreOf(r), artworkPixel(c.bitmap, 1)) << "hovered";
        window().press(midX(r), midY(r));
        host.idle();
        EXPECT_EQ(centreOf(r), artworkPixel(c.bitmap, 2)) << "pressed";
        window().release(midX(r), midY(r));
        host.idle();
        // After release the button goes back to hovered, not to rest, while the mouse stays over
        // it.
        EXPECT_EQ(centreOf(r), artworkPixel(c.bitmap, 1)) << "released, still under the mouse";
        window().move(5, 5);
        host.idle();
        EXPECT_EQ(centreOf(r), artworkPixel(c.bitmap, 0));
    }
    // The default buttons light only for their double click.
    const orv::CRect& bank = place(1013);
    window().move(midX(bank), midY(bank));
    window().press(midX(bank), midY(bank));
    host.idle();
    // A single press on the double-click-only default button shows the hover image, never the
    // pressed one.
    EXPECT_EQ(centreOf(bank), artworkPixel(992, 1)) << "a single click leaves it hovered only";
    window().release(midX(bank), midY(bank));
}

TEST_F(PresetStripTest, TheRockerLightsTheHalfUnderTheMouseAndStopsAtTheEnds) {
    openWindow();
    const orv::CRect& r = place(1001);
    // 4 px inside each end: x 344 on the left half and 366 on the right half of the 340–370
    // rocker.
    const int32_t leftX = static_cast<int32_t>(r.left) + 4, rightX = static_cast<int32_t>(r.right) - 4;
    const int32_t y = midY(r);
    window().move(leftX, y);
    host.idle();
    // Sub-images of bitmap 995: 1 and 2 for each half hovered, 3 and 4 for each half pressed.
    EXPECT_EQ(screenAt(leftX, y), artworkPixel(995, 1));
    window().move(rightX, y);
    host.idle();
    EXPECT_EQ(screenAt(rightX, y), artworkPixel(995, 2));

    // At program 0 the left half stays at 0 (and still shows its press).
    ASSERT_EQ(currentProgram(), 0);
    window().press(leftX, y);
    host.idle();
    EXPECT_EQ(screenAt(leftX, y), artworkPixel(995, 3));
    window().release(leftX, y);
    // At program 0 the left half shows its press yet does not step below 0.
    EXPECT_EQ(currentProgram(), 0);
    expectShowing(0, programName(0));

    clickAt(rightX, y);
    EXPECT_EQ(currentProgram(), 1);
    expectShowing(1, programName(1));
    // The host's program-name query reports the new current program as well.
    EXPECT_EQ(programName(), programName(1)) << "the host's program name follows";

    rockTo(26);
    window().press(rightX, y);
    host.idle();
    EXPECT_EQ(screenAt(rightX, y), artworkPixel(995, 4));
    window().release(rightX, y);
    // At program 26, the last of the 27, the right half likewise stays put.
    EXPECT_EQ(currentProgram(), 26);
    expectShowing(26, programName(26));
    clickAt(leftX, y);
    EXPECT_EQ(currentProgram(), 25);
    expectShowing(25, programName(25));
}

TEST_F(PresetStripTest, ARockerStepAppliesTheProgramsValues) {
    openWindow();
    rockTo(3);
    const orv::ProgramRecord& three = presetEffect().program(3);
    // Every one of the 26 parameters takes the value stored in program 3's record.
    for (int32_t i = 0; i < 26; ++i) EXPECT_EQ(host.getParameter(i), three.value(i)) << "parameter " << i;
}

TEST_F(PresetStripTest, AMenuChoiceAppliesItsProgramAndName) {
    openWindow();
    // The scripted popup answers with entry 9 when the menu is shown.
    windows.menuAnswer = 9;
    click(place(1012));
    ASSERT_EQ(windows.menus.size(), 1u);
    const orv::PopupMenuRequest& asked = windows.menus.back();
    EXPECT_EQ(asked.itemsPerColumn, 12);
    ASSERT_EQ(asked.entries.size(), 27u);
    for (int32_t p = 0; p < 27; ++p) {
        EXPECT_EQ(asked.entries[static_cast<size_t>(p)].title, programName(p));
        // At program 0 only entry 0 carries a check mark.
        EXPECT_EQ(asked.entries[static_cast<size_t>(p)].checked, p == 0) << "only the current entry is checked";
    }
    EXPECT_EQ(currentProgram(), 9);
    expectShowing(9, programName(9));
    EXPECT_EQ(programName(), programName(9));
    for (int32_t i = 0; i < 26; ++i) EXPECT_EQ(host.getParameter(i), presetEffect().program(9).value(i));

    // The next menu checks the new current entry; a menu closed without a pick changes nothing.
    windows.menuAnswer = -1;
    click(place(1012));
    ASSERT_EQ(windows.menus.size(), 2u);
    EXPECT_TRUE(windows.menus.back().entries[9].checked);
    EXPECT_FALSE(windows.menus.back().entries[0].checked);
    EXPECT_EQ(currentProgram(), 9);
}

TEST_F(PresetStripTest, ATypedNameRenamesTheCurrentProgram) {
    openWindow();
    rockTo(4);
    struct Case {
        std::string typed;
        // A 30-character typed name is cut to 24 in the field and to 23 in the program, while a
        // 23-character name fits both whole.
        std::string shown;    // the field keeps 24 characters
        std::string program;  // the program keeps 23
    };
    const Case cases[] = {
        {"Loud", "Loud", "Loud"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", "ABCDEFGHIJKLMNOPQRSTUVWX", "ABCDEFGHIJKLMNOPQRSTUVW"},
        {"12345678901234567890123", "12345678901234567890123", "12345678901234567890123"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        click(place(1000));
        ASSERT_TRUE(strip().nameField->isEditing());
        // 40 backspaces clear any previous text, which the field caps at 24 characters.
        for (int i = 0; i < 40; ++i) window().key(0, VKEY_BACK);
        for (char ch : c.typed) window().key(ch);
        // Return commits the edit and ends editing; only the program being edited changes, not
        // which one is current.
        window().key(0, VKEY_RETURN);
        EXPECT_FALSE(strip().nameField->isEditing());
        EXPECT_EQ(strip().nameField->getText(), c.shown);
        EXPECT_EQ(strip().programMenu->getEntryTitle(4), c.shown);
        EXPECT_EQ(programName(), c.program);
        EXPECT_EQ(programName(4), c.program);
        EXPECT_EQ(currentProgram(), 4);
    }
    // Escape leaves the name alone.
    click(place(1000));
    for (char ch : std::string("Other")) window().key(ch);
    window().key(0, VKEY_ESCAPE);
    // After Escape the program keeps the name committed by the last case.
    EXPECT_EQ(programName(), "12345678901234567890123");
}

TEST_F(PresetStripTest, CompareMemoriesStoreAndRecallTheCurrentProgram) {
    openWindow();
    rockTo(2);
    const std::string name2 = programName();
    click(place(1017));  // recall A before anything was stored
    // Recalling an unused memory leaves program 2's value in place.
    EXPECT_EQ(host.getParameter(1), presetEffect().program(2).value(1)) << "an empty memory recalls nothing";

    host.setParameter(1, 0.25f);
    click(place(1015));  // store A
    // A store writes the memory to the settings store at once, under "MemoA".
    EXPECT_TRUE(orv::settings::readBinary(orv::settings::kPresetKey, "MemoA").has_value());
    host.setParameter(1, 0.75f);
    click(place(1016));  // store B
    // 0.5 differs from both stored values, so each recall below must change it.
    host.setParameter(1, 0.5f);

    click(place(1017));
    EXPECT_FLOAT_EQ(host.getParameter(1), 0.25f);
    click(place(1018));
    EXPECT_FLOAT_EQ(host.getParameter(1), 0.75f);
    // A recall swaps values but keeps the program's current name and index.
    EXPECT_EQ(programName(), name2) << "the program keeps the stored name";
    expectShowing(2, name2);
    // The right click on recall A must leave the value from recall B.
    click(place(1017), orv::kPointerRight);
    EXPECT_FLOAT_EQ(host.getParameter(1), 0.75f) << "a right click recalls nothing";
}

// What a new instance starts with after the default buttons were used on this one.
class DefaultButtonsTest : public PresetStripTest {
protected:
    // True when the settings store holds an entry of that name.
    bool stored(const char* value) { return orv::settings::readBinary(orv::settings::kPresetKey, value).has_value(); }
    // Program names and current index of a fresh instance.
    struct Start {
        std::array<std::string, 27> names;
        int32_t current = -1;
        float drive = -1.0f;
    };
    Start newInstance() {
        // A second host with its own window counters, so the check leaves this test's window state
        // alone.
        HeadlessWindow::Counters otherWindows;
        EditorHost other;
        Start start;
        // If creation fails, the -1 sentinels stay and the callers' comparisons fail.
        if (!other.create(otherWindows)) return start;
        for (int32_t p = 0; p < 27; ++p) {
            char text[64] = {};
            other.dispatch(effGetProgramNameIndexed, p, 0, text);
            start.names[static_cast<size_t>(p)] = text;
        }
        auto* effect = static_cast<orv::CPresetSystemEffect*>(static_cast<orv::AudioEffect*>(other.effect()->object));
        start.current = effect->getCurrentProgramIndex();
        start.drive = other.getParameter(1);
        return start;
    }
};

TEST_F(DefaultButtonsTest, TheDefaultPresetIsStoredByADoubleClickAndClearedByACtrlDoubleClick) {
    // Taken before any default is stored, so it shows the factory bank and drive.
    const Start factory = newInstance();
    openWindow();
    rockTo(5);
    host.setParameter(1, 0.125f);

    click(place(1014));
    EXPECT_FALSE(stored("DefaultPreset")) << "a single click stores nothing";
    doubleClick(place(1014));
    EXPECT_TRUE(stored("DefaultPreset"));
    const Start withPreset = newInstance();
    EXPECT_EQ(withPreset.current, 0);
    // The stored preset arrives as program 0 of the new instance, carrying program 5's name.
    EXPECT_EQ(withPreset.names[0], programName(5)) << "program 0 holds the stored preset";
    EXPECT_FLOAT_EQ(withPreset.drive, 0.125f);
    // Programs 1 to 26 are untouched by a stored default preset.
    for (int32_t p = 1; p < 27; ++p) EXPECT_EQ(withPreset.names[static_cast<size_t>(p)], factory.names[static_cast<size_t>(p)]);

    doubleClick(place(1014), orv::kPointerControl);
    EXPECT_FALSE(stored("DefaultPreset"));
    const Start cleared = newInstance();
    // Clearing brings the factory program 0 back, named "Default".
    EXPECT_EQ(cleared.names[0], "Default");
    EXPECT_EQ(cleared.drive, factory.drive);
}

TEST_F(DefaultButtonsTest, TheDefaultBankIsStoredByADoubleClickAndClearedByACtrlDoubleClick) {
    openWindow();
    rockTo(6);
    // Renames program 6 through the name field, so the stored bank can be recognised.
    click(place(1000));
    for (char ch : std::string("Mine")) window().key(ch);
    window().key(0, VKEY_RETURN);
    ASSERT_EQ(programName(6), "Mine");

    // A single click stores nothing.
    click(place(1013));
    EXPECT_FALSE(stored("DefaultBank"));
    doubleClick(place(1013));
    EXPECT_TRUE(stored("DefaultBank"));
    const Start withBank = newInstance();
    EXPECT_EQ(withBank.names[6], "Mine");
    // A stored bank starts a new instance at program 0, not at program 6, current when it was
    // stored.
    EXPECT_EQ(withBank.current, 0) << "program 0 is current, not the one current when stored";
    // Storing the bank does not store a default preset with it.
    EXPECT_FALSE(stored("DefaultPreset"));

    doubleClick(place(1013), orv::kPointerControl);
    EXPECT_FALSE(stored("DefaultBank"));
    // Once cleared, new instances get the factory name for program 6 back.
    EXPECT_NE(newInstance().names[6], "Mine");
}

TEST_F(PresetStripTest, ALoadedBankMakesProgramZeroCurrentInMenuAndField) {
    openWindow();
    rockTo(5);
    const orvtest::TempFiles files;
    const std::string file = files.file("bank.orvb");
    // The bank is saved while program 5 is current.
    ASSERT_TRUE(host.editor().saveBankFile(file));
    // Rename program 0 in the file's stead: the load must bring the file's name back.
    rockTo(0);
    // Program 0 is renamed after the save, so the file still holds its old name.
    click(place(1000));
    for (char ch : std::string("Changed")) window().key(ch);
    window().key(0, VKEY_RETURN);
    rockTo(8);
    // Loading from program 8 must make program 0 current and bring back the name the file holds.
    ASSERT_TRUE(host.editor().loadBankFile(file, false));
    EXPECT_EQ(currentProgram(), 0);
    expectShowing(0, programName(0));
    EXPECT_NE(programName(0), "Changed");
}

TEST_F(PresetStripTest, AChunkFromAnotherThreadReachesTheStripOnlyOnIdle) {
    // The chunk of another instance whose current program is 11, renamed.
    std::vector<uint8_t> chunk;
    {
        HeadlessWindow::Counters otherWindows;
        EditorHost other;
        // A second instance builds the chunk; its block ends before this test's window opens.
        ASSERT_TRUE(other.create(otherWindows));
        auto* effect = static_cast<orv::CPresetSystemEffect*>(static_cast<orv::AudioEffect*>(other.effect()->object));
        effect->applyProgram(11);
        char name[] = "From the host";
        // effSetProgramName renames the current program, here program 11.
        other.dispatch(effSetProgramName, 0, 0, name);
        void* data = nullptr;
        const intptr_t size = other.dispatch(effGetChunk, 0, 0, &data);
        ASSERT_GT(size, 0);
        chunk.assign(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    }
    openWindow();
    const std::string before = strip().nameField->getText();
    // The chunk is applied on another thread, which is joined before anything is checked.
    std::thread loader([&] { host.dispatch(effSetChunk, 0, static_cast<intptr_t>(chunk.size()), chunk.data()); });
    loader.join();
    // The effect takes the chunk at once, while the strip still shows what it showed before.
    EXPECT_EQ(currentProgram(), 11);
    EXPECT_EQ(strip().nameField->getText(), before) << "nothing touched the strip off its thread";
    // The window opened at program 0, so the menu still points at entry 0 until idle.
    EXPECT_EQ(strip().programMenu->getCurrentIndex(), 0);
    // The idle pass brings the strip up to date: program 11, with the host's name.
    host.idle();
    expectShowing(11, "From the host");
    EXPECT_EQ(programName(), "From the host");
}

TEST_F(PresetStripTest, TheHostsProgramCallsKeepTheFieldAndMenuInStep) {
    openWindow();
    rockTo(3);
    // A 30-character name: the field and menu keep 24 characters, the program keeps 23.
    char name[] = "Renamed by the host, long name";
    host.dispatch(effSetProgramName, 0, 0, name);
    EXPECT_EQ(strip().nameField->getText(), "Renamed by the host, lon");
    EXPECT_EQ(strip().programMenu->getEntryTitle(3), "Renamed by the host, lon");
    EXPECT_EQ(programName(), "Renamed by the host, lo");
    // The host's program number never moves the bank's current program.
    host.dispatch(effSetProgram, 0, 7);
    host.idle();
    EXPECT_EQ(currentProgram(), 3);
    EXPECT_EQ(strip().programMenu->getCurrentIndex(), 3);
}

}  // namespace
}  // namespace orvtest
