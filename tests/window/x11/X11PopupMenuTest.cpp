// The X11 window's pop-up menu on a real X server: where it opens, what it shows, and what each way
// of closing it answers.
#include "X11Fixture.h"

#include <X11/keysym.h>

#include <optional>
#include <string>

#include "gui/CControlListener.h"
#include "gui/CFrame.h"
#include "gui/COptionMenu.h"
#include "gui/PopupMenuLayout.h"

namespace orvtest {
namespace {

using orv::PixelRect;
using orv::PopupMenuLayout;
using orv::PopupMenuRequest;

// 27 entries, the fifth with a longer title, with the entry at index checked marked (-1 marks
// none). Twelve per column gives columns of 12, 12 and 3; anchor is left, top, right, bottom in
// window pixels.
PopupMenuRequest programMenu(int32_t checked) {
    PopupMenuRequest request;
    for (int i = 0; i < 27; ++i)
        request.entries.push_back({"Program " + std::to_string(i + 1) + (i == 4 ? " with a longer name" : ""),
                                   i == checked});
    request.itemsPerColumn = 12;
    request.anchor = {20, 30, 120, 46};
    return request;
}

// Drops the top byte, since capture() reports 0x00RRGGBB.
uint32_t rgb(uint32_t argb) { return argb & 0xffffffu; }

class X11PopupMenuTest : public X11Fixture {
protected:
    // The mapped override-redirect windows on the screen: the menu, when one is open.
    Window findMenu() {
        XSync(host, False);
        Window root = 0, up = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        Window found = 0;
        // Returns 0 when none is mapped or the query fails. XQueryTree lists root's children
        // bottom to top, so the topmost match wins.
        if (!XQueryTree(host, RootWindow(host, screen), &root, &up, &children, &count)) return 0;
        for (unsigned int i = 0; i < count; ++i) {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(host, children[i], &attributes) && attributes.override_redirect &&
                attributes.map_state == IsViewable)
                found = children[i];
        }
        if (children) XFree(children);
        return found;
    }

    // Opens the menu through the window and finds it on the screen.
    void openMenu(const PopupMenuRequest& request) {
        // Cleared so each menu is judged alone; a second call of the callback fails the test.
        answer.reset();
        window->popupMenu(request, [this](int32_t chosen) {
            EXPECT_FALSE(answer.has_value()) << "answered twice";
            answer = chosen;
        });
        // settle lets the menu window be mapped before it is searched for.
        settle();
        menu = findMenu();
        ASSERT_NE(menu, 0u) << "no menu window on the screen";
        // The menu is a child of the root, so these x and y are screen pixels.
        ASSERT_TRUE(XGetWindowAttributes(host, menu, &menuPlace));
        layout = PopupMenuLayout::of(request);
    }

    // Moves to an entry's centre: with the menu at (60, 76) and an entry spanning x 10..90 and y
    // 4..20, the pointer goes to (110, 88).
    void pointAtEntry(int32_t entry) {
        const PixelRect& r = layout.entries[static_cast<size_t>(entry)];
        movePointerToScreen(menuPlace.x + (r.left + r.right) / 2, menuPlace.y + (r.top + r.bottom) / 2);
    }

    std::optional<int32_t> answer;
    Window menu = 0;
    XWindowAttributes menuPlace{};
    PopupMenuLayout layout;
};

struct CloseCase {
    const char* name;
    enum class Action { clickEntry, rightClickEntry, escape, clickOutside, clickEmptySpot } action;
    int32_t entry;
    // -1 when the menu closes without a choice.
    int32_t expected;
};

TEST_F(X11PopupMenuTest, EachWayOfClosingAnswersOnceFromThePump) {
    const CloseCase cases[] = {
        {"click on the first entry", CloseCase::Action::clickEntry, 0, 0},
        {"click on the last entry, third column", CloseCase::Action::clickEntry, 26, 26},
        {"click on an entry of the second column", CloseCase::Action::clickEntry, 13, 13},
        {"right click on an entry", CloseCase::Action::rightClickEntry, 7, 7},
        {"Escape", CloseCase::Action::escape, 0, -1},
        {"click outside the menu", CloseCase::Action::clickOutside, 0, -1},
    };
    open();
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        openMenu(programMenu(3));
        EXPECT_FALSE(answer.has_value()) << "a menu of our own answers from the pump, not at once";
        switch (c.action) {
            case CloseCase::Action::clickEntry:
            case CloseCase::Action::rightClickEntry: {
                // A right click picks an entry just as a left click does.
                const unsigned int which = c.action == CloseCase::Action::clickEntry ? Button1 : Button3;
                pointAtEntry(c.entry);
                button(which, true);
                button(which, false);
                break;
            }
            case CloseCase::Action::escape:
                key(XK_Escape, true);
                key(XK_Escape, false);
                break;
            case CloseCase::Action::clickOutside:
            case CloseCase::Action::clickEmptySpot:
                // 150 pixels past the menu's right edge, level with its top, so outside it.
                movePointerToScreen(menuPlace.x + menuPlace.width + 150, menuPlace.y + 5);
                button(Button1, true);
                button(Button1, false);
                break;
        }
        ASSERT_TRUE(pumpUntil([&] { return answer.has_value(); }));
        EXPECT_EQ(*answer, c.expected);
        // Closing must also unmap the menu, which is checked after settle.
        settle();
        EXPECT_EQ(findMenu(), 0u) << "the menu window stays on the screen";
    }
}

TEST_F(X11PopupMenuTest, ColumnsOfTwelveAndTheCheckedEntryCarriesAMark) {
    open();
    const PopupMenuRequest request = programMenu(3);
    openMenu(request);
    // 27 entries at 12 per column need ceil(27 / 12) = 3 columns.
    EXPECT_EQ(layout.columns, 3);
    EXPECT_EQ(menuPlace.width, layout.width);
    EXPECT_EQ(menuPlace.height, layout.height);
    // Below the anchor: its bottom-left corner in screen pixels.
    EXPECT_EQ(menuPlace.x, kParentX + request.anchor.left);
    // Worked: 30 + 46 = 76, the anchor's bottom in screen pixels, so the menu touches the anchor
    // without covering it.
    EXPECT_EQ(menuPlace.y, kParentY + request.anchor.bottom);
    // Entries 0, 12 and 24 head the three columns, side by side.
    EXPECT_EQ(layout.entries[12].top, layout.entries[0].top);
    EXPECT_EQ(layout.entries[24].top, layout.entries[0].top);
    // right < left + 1 means each column ends at or before the next one begins, so columns never
    // overlap.
    EXPECT_LT(layout.entries[0].right, layout.entries[12].left + 1);
    EXPECT_LT(layout.entries[12].right, layout.entries[24].left + 1);

    const auto shown = capture(menu, layout.width, layout.height);
    // Counts pixels exactly equal to the colour, with alpha dropped.
    const auto inkIn = [&](const PixelRect& r, uint32_t colour) {
        int count = 0;
        for (int32_t y = r.top; y < r.bottom; ++y)
            for (int32_t x = r.left; x < r.right; ++x)
                count += shown[static_cast<size_t>(y * layout.width + x)] == rgb(colour);
        return count;
    };
    // More than four text-coloured pixels in entry 3's mark area. The unchecked entries cover both
    // neighbours, the long title and another column.
    EXPECT_GT(inkIn(layout.checkMarkArea(3), PopupMenuLayout::kText), 4) << "no check mark on the checked entry";
    for (int32_t unchecked : {0, 2, 4, 20})
        EXPECT_EQ(inkIn(layout.checkMarkArea(unchecked), PopupMenuLayout::kText), 0) << "mark on entry " << unchecked;
    // The titles are drawn dark on the palette's light background.
    const auto darkIn = [&](const PixelRect& r) {
        int count = 0;
        for (int32_t y = r.top; y < r.bottom; ++y)
            for (int32_t x = r.left; x < r.right; ++x) {
                const uint32_t p = shown[static_cast<size_t>(y * layout.width + x)];
                // Dark means a channel sum under 300, an average below 100.
                count += ((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff) < 3 * 100;
            }
        return count;
    };
    EXPECT_GT(darkIn(layout.entries[20]), 20) << "no title drawn";
    // The third column holds only three entries, so two rows below its last one is empty menu that
    // must show the background.
    const PixelRect& last = layout.entries[26];
    EXPECT_EQ(shown[static_cast<size_t>((last.bottom + 2) * layout.width + last.left + 4)],
              rgb(PopupMenuLayout::kBackground));

    // The entry under the pointer is highlighted, and only that one.
    pointAtEntry(16);
    // The highlight is drawn from the pump, so pixels are re-read until it shows. The probe sits
    // one row below the entry's top and two pixels left of its right edge.
    ASSERT_TRUE(pumpUntil([&] {
        const auto now = capture(menu, layout.width, layout.height);
        const PixelRect& r = layout.entries[16];
        return now[static_cast<size_t>((r.top + 1) * layout.width + r.right - 2)] == rgb(PopupMenuLayout::kHighlight);
    })) << "the entry under the pointer is not highlighted";
    const auto lit = capture(menu, layout.width, layout.height);
    const PixelRect& other = layout.entries[15];
    EXPECT_EQ(lit[static_cast<size_t>((other.top + 1) * layout.width + other.right - 2)],
              rgb(PopupMenuLayout::kBackground));
    // Escape closes the menu, and the pump delivers its -1 before the test ends.
    key(XK_Escape, true);
    key(XK_Escape, false);
    ASSERT_TRUE(pumpUntil([&] { return answer.has_value(); }));
}

TEST_F(X11PopupMenuTest, MenuNearTheScreenCornerStaysOnTheScreen) {
    const int screenWidth = DisplayWidth(host, screen);
    const int screenHeight = DisplayHeight(host, screen);
    // A 150 × 40 parent at the screen's bottom-right corner.
    const Window corner = makeTopLevel(screenWidth - 150, screenHeight - 40, 150, 40);
    open(corner, 150, 40);
    PopupMenuRequest request = programMenu(0);
    // The anchor's bottom lies 10 pixels above the screen's bottom edge (screenHeight - 40 + 30),
    // too little for the menu's twelve rows.
    request.anchor = {100, 10, 150, 30};
    openMenu(request);
    EXPECT_GE(menuPlace.x, 0);
    EXPECT_GE(menuPlace.y, 0);
    EXPECT_LE(menuPlace.x + menuPlace.width, screenWidth);
    EXPECT_LE(menuPlace.y + menuPlace.height, screenHeight);
    // No room below: it opens above the anchor.
    EXPECT_EQ(menuPlace.y + menuPlace.height, screenHeight - 40 + request.anchor.top);
    window.reset();
    XDestroyWindow(host, corner);
}

TEST_F(X11PopupMenuTest, DestroyingTheWindowClosesTheMenuAndAnswersNothing) {
    open();
    bool answered = false;
    window->popupMenu(programMenu(0), [&answered](int32_t) { answered = true; });
    settle();
    ASSERT_NE(findMenu(), 0u);
    // Nothing is pumped between destroying the window and the checks, so destruction alone must
    // unmap the menu and skip the callback.
    window.reset();
    EXPECT_FALSE(answered);
    EXPECT_EQ(findMenu(), 0u);
    // Its grabs went with it: the pointer is free for anyone.
    EXPECT_EQ(XGrabPointer(host, parent, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime),
              GrabSuccess);
    // Releases the test's own grab so later tests start without one.
    XUngrabPointer(host, CurrentTime);
}

TEST_F(X11PopupMenuTest, ASecondMenuClosesTheFirstWithoutAChoice) {
    open();
    std::optional<int32_t> first;
    window->popupMenu(programMenu(0), [&first](int32_t chosen) { first = chosen; });
    settle();
    openMenu(programMenu(1));
    // The first menu was answered -1 during the second's popupMenu call or the settle after it.
    EXPECT_EQ(first, -1);
    pointAtEntry(2);
    button(Button1, true);
    button(Button1, false);
    ASSERT_TRUE(pumpUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, 2);
    EXPECT_EQ(first, -1);
}

// Keeps every value the control reports, in order.
struct ChoiceRecorder : orv::CControlListener {
    void valueChanged(orv::CControl* control) override { values.push_back(control->getValue()); }
    std::vector<float> values;
};

TEST_F(X11PopupMenuTest, OptionMenuInAFrameOpensOnAClickAndTakesTheEntryPicked) {
    ChoiceRecorder heard;
    auto* frame = new orv::CFrame(orv::CRect(0, 0, kWidth, kHeight), nullptr);
    ASSERT_TRUE(frame->open(reinterpret_cast<void*>(parent), orv::createPlatformWindow));
    // The control's rect equals programMenu's anchor, and setCurrent(3) matches programMenu(3), so
    // its menu should have that request's layout.
    auto* control = new orv::COptionMenu(orv::CRect(20, 30, 120, 46), &heard, 7, nullptr, orv::kCheckStyle);
    for (const auto& entry : programMenu(-1).entries) control->addEntry(entry.title);
    control->setNbItemsPerColumn(12);
    control->setCurrent(3);
    frame->addView(control);
    orv::PlatformWindow* native = frame->getPlatformWindow();
    // Serves both the native window and the frame's idle for up to 2500 rounds of about 2 ms, then
    // returns whether done holds.
    const auto serve = [&](auto done) {
        for (int round = 0; round < 2500 && !done(); ++round) {
            XSync(host, False);
            native->pumpEvents();
            frame->idle();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    };
    int rounds = 0;
    serve([&rounds] { return ++rounds > 20; });  // mapped, exposed and drawn
    // (60, 38) lies inside the control's rect, 20..120 by 30..46.
    movePointer(60, 38);
    button(Button1, true);
    button(Button1, false);
    ASSERT_TRUE(serve([&] { return findMenu() != 0; })) << "a click on the control opens no menu";
    menu = findMenu();
    ASSERT_TRUE(XGetWindowAttributes(host, menu, &menuPlace));
    PopupMenuRequest shown = programMenu(3);
    layout = PopupMenuLayout::of(shown);
    // A width that matches programMenu(3)'s layout shows that the control's entries reached the
    // menu.
    EXPECT_EQ(menuPlace.width, layout.width) << "the control's entries are not what the menu shows";
    // 30 + 46: the control's bottom edge in screen pixels.
    EXPECT_EQ(menuPlace.y, kParentY + 46) << "not below the control";
    pointAtEntry(20);
    button(Button1, true);
    button(Button1, false);
    ASSERT_TRUE(serve([&] { return !heard.values.empty(); }));
    // Picking entry 20 reports 20 as the control's value, once.
    EXPECT_EQ(heard.values, std::vector<float>{20.0f});
    EXPECT_EQ(control->getCurrentIndex(), 20);
    frame->close();
    frame->forget();
}

}  // namespace
}  // namespace orvtest
