// Opening and closing the window as hosts do it, right and wrong: failures reported, no window
// left behind, nothing leaked (the address sanitizer build checks that).
#include "support/EditorHost.h"

namespace orvtest {
namespace {

using EditorLifecycleTest = EditorTest;

TEST_F(EditorLifecycleTest, TheWindowHasTheSizeTheHostWasGiven) {
    // Asks the editor for its size before any window exists; effEditGetRect answers 1 and points
    // rect at the rectangle the window is then made with.
    ERect* rect = nullptr;
    ASSERT_EQ(host.dispatch(effEditGetRect, 0, 0, &rect), 1);
    openWindow();
    EXPECT_EQ(window().screen.width, rect->right - rect->left);
    EXPECT_EQ(window().screen.height, rect->bottom - rect->top);
}

TEST_F(EditorLifecycleTest, AWindowThatCannotBeMadeIsReportedAndTheEditorStaysUsable) {
    // A null parent gives no window: the open reports 0 and nothing is live.
    EXPECT_EQ(host.openEditor(nullptr), 0);
    EXPECT_EQ(windows.live, 0);
    // Idle, parameter and close calls must all pass without a window, and a later open must still
    // succeed.
    host.idle();
    host.setParameter(0, 0.25f);
    host.closeEditor();
    openWindow();
    EXPECT_EQ(windows.live, 1);
}

TEST_F(EditorLifecycleTest, CallsWithoutAnOpenWindowDoNothing) {
    host.closeEditor();
    host.idle();
    host.dispatch(effEditIdle);
    VstKeyCode key{'a', 0, 0};
    // With no window, a key goes unused (0).
    EXPECT_EQ(host.dispatch(effEditKeyDown, 0, 0, &key), 0);
    // No window was made, and no event pass was pumped by either idle call.
    EXPECT_EQ(windows.created, 0);
    EXPECT_EQ(windows.pumps, 0);
}

TEST_F(EditorLifecycleTest, OpeningTwiceKeepsOneWindowOnTheNewParent) {
    openWindow();
    openWindow();
    // The second open makes a new window and the first one is destroyed, so only one is live.
    EXPECT_EQ(windows.created, 2);
    EXPECT_EQ(windows.live, 1);
    host.setParameter(1, 0.5f);
    host.idle();
    // The parameter change must be drawn on the window made last.
    EXPECT_EQ(screenAt(80, 376), artworkPixel(150, 50));
}

TEST_F(EditorLifecycleTest, AHundredOpenAndCloseCyclesLeaveNoWindow) {
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(host.openEditor(), 1);
        host.idle();
        // A drag in every cycle, so each window also handles input before it is closed.
        window().drag(80, 376, 0, -1);
        host.closeEditor();
    }
    EXPECT_EQ(windows.created, 100);
    EXPECT_EQ(windows.live, 0);
}

TEST_F(EditorLifecycleTest, ClosingTheEffectClosesItsOpenWindowFirst) {
    openWindow();
    // The press starts a gesture that is never released before the effect closes.
    window().press(80, 376);  // a drag under way
    host.close();
    EXPECT_EQ(windows.live, 0);
}

TEST_F(EditorLifecycleTest, TwoInstancesKeepTheirWindowsApart) {
    // A second host with its own counters, so each instance's windows are counted apart.
    HeadlessWindow::Counters otherWindows;
    EditorHost other;
    ASSERT_TRUE(other.create(otherWindows));
    openWindow();
    ASSERT_EQ(other.openEditor(), 1);
    other.idle();
    host.setParameter(1, 0.0f);
    other.setParameter(1, 1.0f);
    host.idle();
    other.idle();
    EXPECT_EQ(screenAt(80, 376), artworkPixel(150, 0));
    // The same knob, set to opposite ends in the two instances, must show each value on its own
    // window.
    EXPECT_EQ(otherWindows.last->screen.at(80, 376), artworkPixel(150, 100));
    // A wheel on the other window must change only the other instance's parameter.
    otherWindows.last->wheel(80, 376, -1.0f);
    EXPECT_EQ(host.getParameter(1), 0.0f);
    EXPECT_LT(other.getParameter(1), 1.0f);
    other.close();
    EXPECT_EQ(otherWindows.live, 0);
    // Closing one instance leaves the other's window open.
    EXPECT_EQ(windows.live, 1);
}

}  // namespace
}  // namespace orvtest
