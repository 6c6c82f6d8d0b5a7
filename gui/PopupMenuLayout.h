#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gui/PlatformWindow.h"
#include "gui/draw/Surface.h"

namespace orv {

// Where the entries of a pop-up menu drawn by the toolkit itself go: columns of `itemsPerColumn`
// entries (one column when 0), each as wide as its widest title, a check-mark margin on the left.
struct PopupMenuLayout {
    static constexpr double kTextSize = 10.0;  // the editor's small text
    static constexpr uint32_t kBackground = 0xffd1e3eeu;
    static constexpr uint32_t kText = 0xff242420u;
    static constexpr uint32_t kHighlight = 0xff3f6f8cu;
    static constexpr uint32_t kHighlightText = 0xfff4f8fbu;
    static constexpr uint32_t kBorderColor = 0xff5d7786u;

    int32_t width = 0;
    int32_t height = 0;
    int32_t rowHeight = 0;
    int32_t columns = 0;
    int32_t rows = 0;  // entries per full column
    std::vector<PixelRect> entries;  // each entry's rectangle, in menu pixels

    // `measure` gives a title's width in pixels at kTextSize.
    static PopupMenuLayout of(const PopupMenuRequest& request, const std::function<double(const std::string&)>& measure);
    // With the toolkit's text renderer.
    static PopupMenuLayout of(const PopupMenuRequest& request);

    // The entry at menu pixel (x, y), or -1 for none (a margin, a gap or outside).
    int32_t entryAt(int32_t x, int32_t y) const;
    // The rectangle inside `entry` where the check mark of a checked entry goes.
    PixelRect checkMarkArea(int32_t entry) const;

    // Draws the whole menu into `surface` (at least width x height), `highlighted` (or -1) marked.
    void paint(Surface& surface, const PopupMenuRequest& request, int32_t highlighted) const;
};

// Where a menu of `width` x `height` goes on a screen of `screenWidth` x `screenHeight`: below the
// anchor (screen pixels), or above it when there is no room below, and never off the screen.
PixelRect placePopupMenu(const PixelRect& anchor, int32_t width, int32_t height, int32_t screenWidth,
                         int32_t screenHeight);

}  // namespace orv
