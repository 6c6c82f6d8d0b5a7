// Where the toolkit's own pop-up menu puts its entries and itself.
#include <gtest/gtest.h>

#include <string>

#include "gui/PopupMenuLayout.h"

namespace {

using orv::PixelRect;
using orv::PopupMenuLayout;
using orv::PopupMenuRequest;

// Title lengths cycle through 1 to 5 'w's, so with ten pixels per character the widths run 10 to
// 50. No entry sets the second field.
PopupMenuRequest entries(int count, int perColumn) {
    PopupMenuRequest request;
    for (int i = 0; i < count; ++i) request.entries.push_back({std::string(static_cast<size_t>(i % 5 + 1), 'w'), false});
    request.itemsPerColumn = perColumn;
    return request;
}

// Ten pixels per character: widths are known exactly.
double tenPerCharacter(const std::string& title) { return 10.0 * static_cast<double>(title.size()); }

struct ColumnCase {
    int count;
    int perColumn;
    int columns;
    int rows;
};

// Columns are count / perColumn rounded up: 25 / 12 gives 3 columns of 12 rows. perColumn 0 puts
// everything in one column, and zero entries still give a layout of positive size with 0 rows.
TEST(PopupMenuLayout, ColumnsHoldItemsPerColumnEntriesEach) {
    const ColumnCase cases[] = {{27, 12, 3, 12}, {24, 12, 2, 12}, {25, 12, 3, 12}, {5, 0, 1, 5}, {5, 12, 1, 5},
                                {1, 1, 1, 1},    {3, 1, 3, 1},    {0, 12, 1, 0}};
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " entries, " + std::to_string(c.perColumn) + " per column");
        const PopupMenuLayout layout = PopupMenuLayout::of(entries(c.count, c.perColumn), tenPerCharacter);
        EXPECT_EQ(layout.columns, c.columns);
        EXPECT_EQ(layout.rows, c.rows);
        ASSERT_EQ(layout.entries.size(), static_cast<size_t>(c.count));
        for (int i = 0; i < c.count; ++i) {
            const PixelRect& r = layout.entries[static_cast<size_t>(i)];
            const int per = c.perColumn > 0 ? c.perColumn : c.count;
            // The first entry of i's column is at i / per * per; for example i = 14 with per = 12
            // gives entry 12.
            const PixelRect& head = layout.entries[static_cast<size_t>(i / per * per)];
            EXPECT_EQ(r.left, head.left) << "entry " << i << " is not in its column";
            EXPECT_EQ(r.top, head.top + (i % per) * layout.rowHeight) << "entry " << i;
            EXPECT_LE(r.right, layout.width);
            EXPECT_LE(r.bottom, layout.height);
            // Every point of an entry finds that entry.
            EXPECT_EQ(layout.entryAt(r.left, r.top), i);
            EXPECT_EQ(layout.entryAt(r.right - 1, r.bottom - 1), i);
        }
        EXPECT_GT(layout.height, 0);
        EXPECT_GT(layout.width, 0);
    }
}

// The first column holds entries 0..2, whose titles are 10, 20 and 30 pixels wide. Entry 4's
// 300-pixel title must make the whole second column, including entry 3, at least 300 wide.
TEST(PopupMenuLayout, AColumnIsAsWideAsItsWidestTitleAndNoPointIsTwoEntries) {
    PopupMenuRequest request = entries(6, 3);
    request.entries[4].title = std::string(30, 'w');  // 300 pixels, in the second column
    const PopupMenuLayout layout = PopupMenuLayout::of(request, tenPerCharacter);
    const int first = layout.entries[0].right - layout.entries[0].left;
    const int second = layout.entries[3].right - layout.entries[3].left;
    EXPECT_GE(second, 300);
    EXPECT_GT(second, first + 200);
    EXPECT_EQ(layout.entryAt(-1, 5), -1);
    EXPECT_EQ(layout.entryAt(layout.width, 5), -1);
    EXPECT_EQ(layout.entryAt(5, layout.height), -1);
    // The gap between the columns belongs to neither.
    EXPECT_EQ(layout.entryAt(layout.entries[3].left - 1, layout.entries[3].top + 2), -1);
}

struct PlaceCase {
    const char* name;
    PixelRect anchor;
    PixelRect expected;
};

// Traced with a 200 x 100 menu: it opens at anchor.left, just below the anchor. An anchor bottom
// of 770 + 100 would pass 800, so the menu goes above instead (750 - 100 = 650). A left of 900 +
// 200 would pass 1000, so it shifts to 800. A negative left is moved to 0. When neither above nor
// below fits, it sits on the bottom edge at 700..800.
TEST(PopupMenuLayout, MenuOpensBelowItsAnchorAndStaysOnTheScreen) {
    // A 200 x 100 menu on a 1000 x 800 screen.
    const PlaceCase cases[] = {
        {"room below", {100, 100, 180, 120}, {100, 120, 300, 220}},
        {"no room below: above", {100, 750, 180, 770}, {100, 650, 300, 750}},
        {"no room to the right", {900, 100, 980, 120}, {800, 120, 1000, 220}},
        {"off the left edge", {-50, 100, 30, 120}, {0, 120, 200, 220}},
        {"no room above or below: bottom edge", {100, 60, 180, 750}, {100, 700, 300, 800}},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PixelRect at = orv::placePopupMenu(c.anchor, 200, 100, 1000, 800);
        EXPECT_EQ(at.left, c.expected.left);
        EXPECT_EQ(at.top, c.expected.top);
        EXPECT_EQ(at.right, c.expected.right);
        EXPECT_EQ(at.bottom, c.expected.bottom);
    }
}

}  // namespace
