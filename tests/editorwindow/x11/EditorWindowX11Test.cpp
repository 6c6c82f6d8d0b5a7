// The loaded plug-in's editor in a real X11 window, as a Linux host opens it: effEditOpen with the
// host's window id, effEditIdle to serve it, the user's mouse through XTest, and the pixels read
// back and compared with the editor drawn headless.
#include "X11EditorFixture.h"

#include <chrono>
#include <cmath>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "EditorLayoutPoints.h"
#include "HeadlessReference.h"
#include "HostIdleLoop.h"
#include "gui/PopupMenuLayout.h"
#include "gui/x11/XEmbed.h"
#include "presets/FactoryPrograms.h"
#include "support/VstHost.h"

namespace orvtest {
namespace {

// Fixture for the X11 editor tests: SetUp opens a fresh plug-in instance and TearDown closes it,
// so no editor state carries between tests. editorWindow is set only by openEditor, as the one
// child the plug-in created under the window it was handed.
class EditorWindowX11Test : public X11EditorFixture {
protected:
    void SetUp() override {
        X11EditorFixture::SetUp();
        ASSERT_TRUE(plugin.open());
    }
    void TearDown() override {
        plugin.close();
        X11EditorFixture::TearDown();
    }

    // effEditOpen must answer 1, and the given window must then have exactly one child, taken as
    // the editor. The 150 ms of idling lets it map and draw before a test captures or clicks.
    // `under` is either the host's parent or an XEmbed socket.
    void openEditor(Window under) {
        ASSERT_EQ(plugin.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(under)), 1);
        editorWindow = onlyChildOf(under);
        ASSERT_NE(editorWindow, 0u);
        idleFor(150);
    }

    // Returns 0 unless XQueryTree succeeds and finds exactly one child, so a missing or second
    // editor window fails openEditor's check. The child list is freed whenever XQueryTree filled
    // it.
    Window onlyChildOf(Window which) {
        Window root = 0, parentOf = 0, *children = nullptr;
        unsigned int count = 0;
        Window found = 0;
        if (XQueryTree(host, which, &root, &parentOf, &children, &count) && count == 1) found = children[0];
        if (children) XFree(children);
        return found;
    }
    // If XQueryTree fails, count stays 0, which these tests read as no window left.
    unsigned int childCount(Window which) {
        Window root = 0, parentOf = 0, *children = nullptr;
        unsigned int count = 0;
        XQueryTree(host, which, &root, &parentOf, &children, &count);
        if (children) XFree(children);
        return count;
    }

    size_t automations(int32_t parameter) { return automationsOf(plugin, parameter); }
    std::string programName() { return plugin.text(effGetProgramName); }
    std::string programName(int32_t index) {
        // The buffer starts zeroed, so a name the plug-in leaves unwritten reads as an empty
        // string.
        char text[64] = {};
        plugin.dispatch(effGetProgramNameIndexed, index, 0, text);
        return text;
    }
    // A factory program's value, as a new instance holds it.
    static float programValue(int32_t index, int32_t parameter) {
        // writeFactoryProgram fills a blank record from the factory table, and the value is read
        // back from it. `index` must lie within kFactoryPrograms.
        orv::ProgramRecord record{};
        orv::writeFactoryProgram(record, orv::kFactoryPrograms[index]);
        return record.value(parameter);
    }
    // Crops the name field out of a full capture, with right and bottom excluded: 124 × 14 = 1736
    // pixels, each at y * 524 + x.
    std::vector<uint32_t> nameFieldPixels() {
        const auto all = capture(editorWindow, kEditorWidth, kEditorHeight);
        std::vector<uint32_t> field;
        for (int y = kNameFieldTop; y < kNameFieldBottom; ++y)
            for (int x = kNameFieldLeft; x < kNameFieldRight; ++x) field.push_back(all[static_cast<size_t>(y * kEditorWidth + x)]);
        return field;
    }

    Window editorWindow = 0;
};

TEST_F(EditorWindowX11Test, ShowsWhatTheHeadlessEditorDraws) {
    ERect* rect = nullptr;
    // The size reported by effEditGetRect is checked before any editor is open. After that, the
    // opened window must match the headless drawing pixel for pixel.
    ASSERT_EQ(plugin.dispatch(effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right - rect->left, kEditorWidth);
    EXPECT_EQ(rect->bottom - rect->top, kEditorHeight);
    openEditor(parent);
    expectShowsHeadlessEditor(capture(editorWindow, kEditorWidth, kEditorHeight), kEditorWidth, kEditorHeight);
}

TEST_F(EditorWindowX11Test, ClickOnAButtonAndADragOnAKnobChangeTheirParameters) {
    openEditor(parent);
    const float power = plugin.getParameter(kPowerButton.parameter);
    // The capture is taken before the click so that the pixel at the button's middle can be
    // compared once it has redrawn.
    const auto before = capture(editorWindow, kEditorWidth, kEditorHeight);
    click(kPowerButton.x, kPowerButton.y);
    ASSERT_TRUE(idleUntil([&] { return plugin.getParameter(kPowerButton.parameter) != power; }));
    EXPECT_GE(automations(kPowerButton.parameter), 1u);
    idleFor(100);
    // The button shows its other frame.
    const auto after = capture(editorWindow, kEditorWidth, kEditorHeight);
    EXPECT_NE(after[static_cast<size_t>(kPowerButton.y * kEditorWidth + kPowerButton.x)],
              before[static_cast<size_t>(kPowerButton.y * kEditorWidth + kPowerButton.x)]);

    const float drive = plugin.getParameter(kDriveKnob.parameter);
    movePointer(kDriveKnob.x, kDriveKnob.y);
    // The drag is a press, then six moves of 8 px upward (from y 376 to 328), then a release.
    // Idling between moves lets each motion be handled in turn, and moving upward is expected to
    // raise Drive.
    button(Button1, true);
    idleFor(60);
    for (int step = 1; step <= 6; ++step) {
        movePointer(kDriveKnob.x, kDriveKnob.y - 8 * step);
        idleFor(20);
    }
    button(Button1, false);
    ASSERT_TRUE(idleUntil([&] { return plugin.getParameter(kDriveKnob.parameter) > drive; }));
    EXPECT_GE(automations(kDriveKnob.parameter), 1u);

    const float transient = plugin.getParameter(kTransientKnob.parameter);
    // Button4 is X's wheel-up button, and one press and release is one notch. It must add
    // kTransientWheelStep, so a value t becomes t + 0.05 within 1e-5.
    click(kTransientKnob.x, kTransientKnob.y, Button4);  // a wheel notch up
    ASSERT_TRUE(idleUntil([&] { return plugin.getParameter(kTransientKnob.parameter) != transient; }));
    EXPECT_NEAR(plugin.getParameter(kTransientKnob.parameter), transient + kTransientWheelStep, 1e-5);
}

TEST_F(EditorWindowX11Test, TypingIntoAValueFieldSetsItsParameterAndEscapeLeavesIt) {
    openEditor(parent);
    // Each key is pressed and released, then 30 ms of idling follow, so the editor takes the keys
    // in order.
    auto typeKeys = [&](std::initializer_list<KeySym> keys) {
        for (KeySym k : keys) {
            key(k, true);
            key(k, false);
            idleFor(30);
        }
    };
    // The value is set to 0.25 first, so Escape after "-1" must leave exactly 0.25.
    plugin.setParameter(kOutputField.parameter, 0.25f);
    click(kOutputField.x, kOutputField.y);
    idleFor(100);
    typeKeys({XK_minus, XK_1, XK_Escape});
    idleFor(100);
    EXPECT_EQ(plugin.getParameter(kOutputField.parameter), 0.25f);

    click(kOutputField.x, kOutputField.y);
    idleFor(100);
    // On -12..0 dB over 0..1, "-6" maps to (-6 + 12) / 12 = 0.5, and Return takes it.
    typeKeys({XK_minus, XK_6, XK_Return});
    ASSERT_TRUE(idleUntil([&] { return plugin.getParameter(kOutputField.parameter) != 0.25f; }));
    EXPECT_FLOAT_EQ(plugin.getParameter(kOutputField.parameter), kOutputMinusSix);
    EXPECT_GE(automations(kOutputField.parameter), 1u);

    // Calibrate starts at "off" (0.125), and one click on the upper zone steps it to 0.375.
    plugin.setParameter(kCalibrateUp.parameter, 0.125f);  // "off"
    idleFor(100);
    click(kCalibrateUp.x, kCalibrateUp.y);
    ASSERT_TRUE(idleUntil([&] { return plugin.getParameter(kCalibrateUp.parameter) != 0.125f; }));
    EXPECT_FLOAT_EQ(plugin.getParameter(kCalibrateUp.parameter), kCalibrateFirstStep);
}

TEST_F(EditorWindowX11Test, TheInfoPanelOpensOnTheLogoAndTheNextClickOnlyClosesIt) {
    openEditor(parent);
    const auto closed = capture(editorWindow, kEditorWidth, kEditorHeight);
    click(kLogo.x, kLogo.y);
    idleFor(150);
    EXPECT_NE(capture(editorWindow, kEditorWidth, kEditorHeight), closed);

    const float power = plugin.getParameter(kPowerButton.parameter);
    click(kPowerButton.x, kPowerButton.y);
    idleFor(150);
    EXPECT_EQ(plugin.getParameter(kPowerButton.parameter), power);
    EXPECT_EQ(capture(editorWindow, kEditorWidth, kEditorHeight), closed);
}

TEST_F(EditorWindowX11Test, TheMetersMoveWhileAudioRuns) {
    openEditor(parent);
    auto inputMeter = [&] {
        const auto all = capture(editorWindow, kEditorWidth, kEditorHeight);
        std::vector<uint32_t> meter;
        for (int y = kInputMeterTop; y < kInputMeterBottom; ++y)
            for (int x = kInputMeterLeft; x < kInputMeterRight; ++x)
                meter.push_back(all[static_cast<size_t>(y * kEditorWidth + x)]);
        return meter;
    };
    const auto silent = inputMeter();
    // The tone is 4410 samples of a 0.5-amplitude sine at 0.1 rad per sample. After each block is
    // processed, the meter region must differ from the silent capture.
    std::vector<float> tone(4410), outL, outR;
    for (size_t n = 0; n < tone.size(); ++n) tone[n] = 0.5f * static_cast<float>(std::sin(0.1 * static_cast<double>(n)));
    plugin.process(tone, tone, outL, outR);
    idleFor(150);
    const auto loud = inputMeter();
    EXPECT_NE(loud, silent);
    plugin.process(tone, tone, outL, outR);
    idleFor(150);
    EXPECT_NE(inputMeter(), silent);
}

TEST_F(EditorWindowX11Test, HostDispatchingThroughXEventProcReachesTheEditor) {
    openEditor(parent);
    // The property holds the editor's event function address as 32-bit items: one on a 32-bit
    // build and two on a 64-bit build, hence sizeof(void*) / 4. items[0] is the low half and
    // items[1] the high half.
    const std::vector<long> items = longProperty(editorWindow, "_XEventProc");
    ASSERT_EQ(items.size(), sizeof(void*) / 4);
    uint64_t address = static_cast<uint32_t>(items[0]);
    if (items.size() == 2) address |= static_cast<uint64_t>(static_cast<uint32_t>(items[1])) << 32;
    auto proc = reinterpret_cast<void (*)(XEvent*)>(static_cast<uintptr_t>(address));
    ASSERT_NE(proc, nullptr);

    const float power = plugin.getParameter(kPowerButton.parameter);
    // The function is called directly with a synthetic press and release on Power, without going
    // through the X server. The event times are 10 ms apart.
    for (int type : {ButtonPress, ButtonRelease}) {
        XEvent event{};
        event.xbutton.type = type;
        event.xbutton.display = host;
        event.xbutton.window = editorWindow;
        event.xbutton.x = kPowerButton.x;
        event.xbutton.y = kPowerButton.y;
        event.xbutton.button = Button1;
        event.xbutton.time = type == ButtonPress ? 5000 : 5010;
        event.xbutton.same_screen = True;
        proc(&event);
    }
    EXPECT_NE(plugin.getParameter(kPowerButton.parameter), power);
}

TEST_F(EditorWindowX11Test, XEmbedHostTakesTheWindowIn) {
    // The socket sits at (60, 40) in the parent and has the editor's size. The editor's
    // _XEMBED_INFO must hold two items, with the mapped flag in the second. The ClientMessage then
    // carries kEmbeddedNotify in data.l[1] and the socket in data.l[3].
    const Window socket = XCreateSimpleWindow(host, parent, 60, 40, kEditorWidth, kEditorHeight, 0, 0, 0);
    XMapWindow(host, socket);
    XSync(host, False);
    openEditor(socket);
    const std::vector<long> info = longProperty(editorWindow, "_XEMBED_INFO");
    ASSERT_EQ(info.size(), 2u);
    ASSERT_TRUE(info[1] & orv::XEmbed::kFlagMapped);
    XEvent notify{};
    notify.xclient.type = ClientMessage;
    notify.xclient.window = editorWindow;
    notify.xclient.message_type = XInternAtom(host, "_XEMBED", False);
    notify.xclient.format = 32;
    notify.xclient.data.l[1] = orv::XEmbed::kEmbeddedNotify;
    notify.xclient.data.l[3] = static_cast<long>(socket);
    XSendEvent(host, editorWindow, False, NoEventMask, &notify);
    idleFor(60);

    const float power = plugin.getParameter(kPowerButton.parameter);
    // Screen position is the parent's origin plus the socket's 60, 40 offset plus the button's
    // middle, that is kParentX + 322, kParentY + 457.
    movePointerToScreen(kParentX + 60 + kPowerButton.x, kParentY + 40 + kPowerButton.y);
    button(Button1, true);
    button(Button1, false);
    ASSERT_TRUE(idleUntil([&] { return plugin.getParameter(kPowerButton.parameter) != power; }));
}

TEST_F(EditorWindowX11Test, TheRockersHalvesStepTheProgramAndTheNameFollows) {
    openEditor(parent);
    ASSERT_EQ(programName(), programName(0));
    ASSERT_NE(programName(1), programName(0));
    const auto first = nameFieldPixels();
    // Right, right, left, left walks the program 0 → 1 → 2 → 1 → 0. The name field must change and
    // then come back to its first picture.
    click(kRockerRight.x, kRockerRight.y);
    ASSERT_TRUE(idleUntil([&] { return programName() == programName(1); }));
    ASSERT_TRUE(idleUntil([&] { return nameFieldPixels() != first; })) << "the name field shows the new name";
    click(kRockerRight.x, kRockerRight.y);
    ASSERT_TRUE(idleUntil([&] { return programName() == programName(2); }));
    click(kRockerLeft.x, kRockerLeft.y);
    ASSERT_TRUE(idleUntil([&] { return programName() == programName(1); }));
    click(kRockerLeft.x, kRockerLeft.y);
    ASSERT_TRUE(idleUntil([&] { return programName() == programName(0); }));
    ASSERT_TRUE(idleUntil([&] { return nameFieldPixels() == first; })) << "back at the first program's name";
}

TEST_F(EditorWindowX11Test, TypingIntoTheNameFieldRenamesTheProgram) {
    openEditor(parent);
    const auto before = nameFieldPixels();
    click(kNameField.x, kNameField.y);
    idleFor(100);
    for (KeySym k : {XK_l, XK_o, XK_u, XK_d, XK_Return}) {
        key(k, true);
        key(k, false);
        idleFor(30);
    }
    // "loud" plus Return renames the current program, and the indexed query shows the new name
    // stored on program 0 itself.
    ASSERT_TRUE(idleUntil([&] { return programName() == "loud"; }));
    EXPECT_EQ(programName(0), "loud");
    ASSERT_TRUE(idleUntil([&] { return nameFieldPixels() != before; }));
}

TEST_F(EditorWindowX11Test, AnEntryPickedInTheProgramMenuBecomesTheProgram) {
    openEditor(parent);
    click(kProgramMenu.x, kProgramMenu.y);
    // The menu is a top-level window of its own, laid out as the toolkit lays out the program list.
    Window menu = 0;
    // The menu is the viewable override-redirect child of the root. XQueryTree lists children
    // bottom to top, so the last match kept is the topmost.
    ASSERT_TRUE(idleUntil([&] {
        Window root = 0, up = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(host, RootWindow(host, screen), &root, &up, &children, &count))
            for (unsigned int i = 0; i < count; ++i) {
                XWindowAttributes a{};
                if (XGetWindowAttributes(host, children[i], &a) && a.override_redirect && a.map_state == IsViewable)
                    menu = children[i];
            }
        if (children) XFree(children);
        return menu != 0;
    }));
    XWindowAttributes place{};
    ASSERT_TRUE(XGetWindowAttributes(host, menu, &place));
    // The layout is rebuilt from the 27 program names at 12 per column, which needs 3 columns,
    // with only entry 0 flagged. Its width must equal the menu window's, and the click goes to the
    // middle of entry 14, offset by the window's position.
    orv::PopupMenuRequest shown;
    shown.itemsPerColumn = 12;
    for (int32_t p = 0; p < 27; ++p) shown.entries.push_back({programName(p), p == 0});
    const orv::PopupMenuLayout layout = orv::PopupMenuLayout::of(shown);
    ASSERT_EQ(layout.entries.size(), 27u);
    EXPECT_EQ(layout.columns, 3);
    EXPECT_EQ(place.width, layout.width);
    const orv::PixelRect& entry = layout.entries[14];
    const auto before = nameFieldPixels();
    movePointerToScreen(place.x + (entry.left + entry.right) / 2, place.y + (entry.top + entry.bottom) / 2);
    idleFor(60);
    button(Button1, true);
    button(Button1, false);
    ASSERT_TRUE(idleUntil([&] { return programName() == programName(14); }));
    ASSERT_TRUE(idleUntil([&] { return nameFieldPixels() != before; }));
    // Picking entry 14 must load that program's values, so Drive has to equal what programValue
    // computes for a new instance's program 14.
    EXPECT_FLOAT_EQ(plugin.getParameter(kDriveKnob.parameter), programValue(14, kDriveKnob.parameter));
}

TEST_F(EditorWindowX11Test, BadParentsFailTheOpenAndTheHostGoesOn) {
    const std::string saved = std::getenv("DISPLAY");
    // A null parent, a window id that does not exist, and an unreachable display must each make
    // the open return 0. DISPLAY is restored before the idle call, and afterwards no child may
    // remain while a normal open still works.
    EXPECT_EQ(plugin.dispatch(effEditOpen, 0, 0, nullptr), 0);
    EXPECT_EQ(plugin.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(0x3ffffff0)), 0);
    setenv("DISPLAY", ":4093", 1);
    EXPECT_EQ(plugin.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(parent)), 0);
    setenv("DISPLAY", saved.c_str(), 1);
    plugin.dispatch(effEditIdle);
    EXPECT_EQ(childCount(parent), 0u);
    openEditor(parent);
}

TEST_F(EditorWindowX11Test, ClosingLeavesNoWindowBehind) {
    // Twenty open, idle and close rounds in a row. XSync makes the server apply the destroys
    // before the children are counted.
    for (int round = 0; round < 20; ++round) {
        ASSERT_EQ(plugin.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(parent)), 1);
        plugin.dispatch(effEditIdle);
        plugin.dispatch(effEditClose);
    }
    XSync(host, False);
    EXPECT_EQ(childCount(parent), 0u);
    // Two instances open at once, then the effect closed with its window still open.
    openEditor(parent);
    // A second instance adds a second child under the same parent. Closing each effect while its
    // editor is still open must remove its window, so the count goes 2 → 1 → 0.
    TestHost second;
    ASSERT_TRUE(second.open());
    ASSERT_EQ(second.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(parent)), 1);
    second.dispatch(effEditIdle);
    XSync(host, False);
    EXPECT_EQ(childCount(parent), 2u);
    second.close();
    XSync(host, False);
    EXPECT_EQ(childCount(parent), 1u);
    plugin.close();
    XSync(host, False);
    EXPECT_EQ(childCount(parent), 0u);
}

}  // namespace
}  // namespace orvtest
