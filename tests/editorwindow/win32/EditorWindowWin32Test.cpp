// The loaded DLL's editor in a real HWND under Wine, as a Windows host opens it: effEditOpen with
// the host's window, the host's message loop and effEditIdle, the user's mouse through SendInput,
// and the pixels read back and compared with the editor drawn headless.
#include "Win32Fixture.h"

#include "EditorLayoutPoints.h"
#include "HeadlessReference.h"
#include "HostIdleLoop.h"
#include "support/VstHost.h"

namespace orvtest {
namespace {

class EditorWindowWin32Test : public Win32Fixture {
protected:
    void SetUp() override {
        Win32Fixture::SetUp();
        ASSERT_TRUE(plugin.open());
    }
    void TearDown() override {
        plugin.close();
        Win32Fixture::TearDown();
    }

    void openEditor() {
        ASSERT_EQ(plugin.dispatch(effEditOpen, 0, 0, parent), 1);
        editorWindow = GetWindow(parent, GW_CHILD);
        ASSERT_NE(editorWindow, nullptr);
        idleFor(150);
    }

    // The host's message loop and idle calls.
    void idleOnce() {
        pump();
        plugin.dispatch(effEditIdle);
        Sleep(5);
    }
    void idleFor(int milliseconds) { orvtest::idleFor([this] { idleOnce(); }, milliseconds); }
    template <class Done>
    bool idleUntil(Done done) {
        return orvtest::idleUntil([this] { idleOnce(); }, done);
    }
    size_t automations(int32_t parameter) { return automationsOf(plugin, parameter); }
    unsigned childCount() {
        unsigned n = 0;
        for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) ++n;
        return n;
    }

    TestHost plugin;
    HWND editorWindow = nullptr;
};

TEST_F(EditorWindowWin32Test, ShowsWhatTheHeadlessEditorDraws) {
    openEditor();
    RECT client{};
    GetClientRect(editorWindow, &client);
    EXPECT_EQ(client.right, kEditorWidth);
    EXPECT_EQ(client.bottom, kEditorHeight);
    expectShowsHeadlessEditor(capture(editorWindow, kEditorWidth, kEditorHeight), kEditorWidth, kEditorHeight);
}

TEST_F(EditorWindowWin32Test, ClickOnAButtonAndADragOnAKnobChangeTheirParameters) {
    openEditor();
    const float power = plugin.getParameter(kPowerButton.parameter);
    click(kPowerButton.x, kPowerButton.y);
    ASSERT_TRUE(idleUntil([&] { return plugin.getParameter(kPowerButton.parameter) != power; }));
    EXPECT_GE(automations(kPowerButton.parameter), 1u);

    const float drive = plugin.getParameter(kDriveKnob.parameter);
    movePointer(kDriveKnob.x, kDriveKnob.y);
    Sleep(600);  // no double click with the button's click
    mouseButton(MOUSEEVENTF_LEFTDOWN);
    idleFor(60);
    for (int step = 1; step <= 6; ++step) {
        movePointer(kDriveKnob.x, kDriveKnob.y - 8 * step);
        idleFor(20);
    }
    mouseButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(idleUntil([&] { return plugin.getParameter(kDriveKnob.parameter) > drive; }));
    EXPECT_GE(automations(kDriveKnob.parameter), 1u);
}

TEST_F(EditorWindowWin32Test, BadParentsFailTheOpenAndClosingLeavesNoWindow) {
    EXPECT_EQ(plugin.dispatch(effEditOpen, 0, 0, nullptr), 0);
    EXPECT_EQ(plugin.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(0x7ff0))), 0);
    EXPECT_EQ(childCount(), 0u);
    openEditor();
    plugin.dispatch(effEditClose);
    pump();
    EXPECT_EQ(childCount(), 0u);
    openEditor();
    plugin.close();  // the effect closed with its window open
    pump();
    EXPECT_EQ(childCount(), 0u);
}

}  // namespace
}  // namespace orvtest
