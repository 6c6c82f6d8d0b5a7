/*
 * Lays out, paints and places a pop-up menu that the toolkit draws itself. `of` turns a request
 * into one rectangle per entry, measuring titles through a callback so layout runs without a font.
 * `paint` draws that layout plus the request's titles and checks into a surface, and `entryAt`
 * maps a pointer back to an entry index. The same request must be passed to `of` and `paint`,
 * since entries are matched by index. `placePopupMenu` then picks where the menu goes on screen.
 */
#include "gui/PopupMenuLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "gui/draw/TextRenderer.h"

namespace orv {
namespace {

constexpr int32_t kBorder = 1;
constexpr int32_t kRowHeight = 16;
constexpr int32_t kCheckMargin = 16;
constexpr int32_t kRightMargin = 12;
constexpr int32_t kMinColumnWidth = 48;
constexpr int32_t kSeparator = 1;

// A line two pixels thick, one square per step: enough for the check mark's two strokes.
void strokeLine(Surface& surface, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t color,
                const PixelRect& clip) {
    const int32_t steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int32_t i = 0; i <= steps; ++i) {
        const int32_t x = x0 + (steps ? (x1 - x0) * i / steps : 0);
        const int32_t y = y0 + (steps ? (y1 - y0) * i / steps : 0);
        surface.fill({x, y, x + 2, y + 2}, color, clip);
    }
}

}  // namespace

// Entries fill each column top to bottom before the next column starts. With 5 entries and
// itemsPerColumn 2, columns = (5+1)/2 = 3 and rows = 2. A widest title of 30.2 pixels gives a
// column width of 16+31+12 = 59, so the second column starts at 1+59+1 = 61. Height is 2+2*16 =
// 34.
PopupMenuLayout PopupMenuLayout::of(const PopupMenuRequest& request,
                                    const std::function<double(const std::string&)>& measure) {
    PopupMenuLayout layout;
    const auto count = static_cast<int32_t>(request.entries.size());
    // Zero entries still count as one column of one row, which keeps the divisor nonzero.
    const int32_t perColumn = request.itemsPerColumn > 0 ? request.itemsPerColumn : std::max(count, 1);
    layout.rowHeight = kRowHeight;
    layout.columns = std::max((count + perColumn - 1) / perColumn, 1);
    layout.rows = std::min(perColumn, count);
    int32_t left = kBorder;
    for (int32_t column = 0; column < layout.columns; ++column) {
        const int32_t first = column * perColumn;
        const int32_t last = std::min(first + perColumn, count);
        double widest = 0.0;
        for (int32_t i = first; i < last; ++i)
            widest = std::max(widest, measure(request.entries[static_cast<size_t>(i)].title));
        const int32_t width =
            std::max(kCheckMargin + static_cast<int32_t>(std::ceil(widest)) + kRightMargin, kMinColumnWidth);
        for (int32_t i = first; i < last; ++i) {
            const int32_t top = kBorder + (i - first) * kRowHeight;
            layout.entries.push_back({left, top, left + width, top + kRowHeight});
        }
        // A one-pixel separator gap goes between columns but not after the last one.
        left += width + (column + 1 < layout.columns ? kSeparator : 0);
    }
    layout.width = left + kBorder;
    // An empty menu keeps one row of height, so it is never zero pixels tall.
    layout.height = 2 * kBorder + std::max(layout.rows, 1) * kRowHeight;
    return layout;
}

PopupMenuLayout PopupMenuLayout::of(const PopupMenuRequest& request) {
    const TextRenderer& text = TextRenderer::shared();
    return of(request, [&text](const std::string& title) { return text.width(title, kTextSize); });
}

// Checks are half-open, so rectangles that touch never both match. Borders, separators and the
// blank bottom of a short last column fall in no entry.
int32_t PopupMenuLayout::entryAt(int32_t x, int32_t y) const {
    for (size_t i = 0; i < entries.size(); ++i) {
        const PixelRect& r = entries[i];
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return static_cast<int32_t>(i);
    }
    return -1;
}

PixelRect PopupMenuLayout::checkMarkArea(int32_t entry) const {
    const PixelRect& r = entries[static_cast<size_t>(entry)];
    // The area is inset 3 pixels inside the check margin. In a 16-pixel row at (L,T) it spans
    // L+3..L+13 across and T+3..T+13 down.
    return {r.left + 3, r.top + 3, r.left + kCheckMargin - 3, r.bottom - 3};
}

void PopupMenuLayout::paint(Surface& surface, const PopupMenuRequest& request, int32_t highlighted) const {
    const PixelRect all{0, 0, width, height};
    surface.fill(all, kBackground, all);
    surface.frame(all, kBorder, kBorderColor, all);
    // A column starts wherever an entry's left edge differs from the previous entry's, and a
    // separator line in the border colour is drawn there.
    for (size_t i = 1; i < entries.size(); ++i)
        if (entries[i].left != entries[i - 1].left)
            surface.fill({entries[i].left - kSeparator, kBorder, entries[i].left, height - kBorder},
                         kBorderColor, all, 0.5f);

    const TextRenderer& text = TextRenderer::shared();
    const TextRenderer::Metrics metrics = text.metrics(kTextSize);
    // Only indices present in both the layout and the request are drawn.
    for (size_t i = 0; i < entries.size() && i < request.entries.size(); ++i) {
        const PixelRect& r = entries[i];
        const bool lit = static_cast<int32_t>(i) == highlighted;
        const uint32_t ink = lit ? kHighlightText : kText;
        if (lit) surface.fill(r, kHighlight, all);
        if (request.entries[i].checked) {
            const PixelRect mark = checkMarkArea(static_cast<int32_t>(i));
            // In the example area, footX = L+3+10/3 = L+6. The strokes run (L+3,T+7) to (L+6,T+11)
            // and then up to (L+11,T+3), clipped to the entry.
            const int32_t midY = (mark.top + mark.bottom) / 2;
            const int32_t footX = mark.left + (mark.right - mark.left) / 3;
            strokeLine(surface, mark.left, midY - 1, footX, mark.bottom - 2, ink, r);
            strokeLine(surface, footX, mark.bottom - 2, mark.right - 2, mark.top, ink, r);
        }
        // The baseline is derived from the row height and the font's ascent and descent, then
        // rounded to the nearest pixel.
        const auto baseline = static_cast<int32_t>(
            std::lround(r.top + (kRowHeight + metrics.ascent - metrics.descent) / 2.0));
        text.draw(surface, request.entries[i].title, kTextSize, r.left + kCheckMargin, baseline, ink,
                  {r.left, r.top, r.right - 2, r.bottom});
    }
}

PixelRect placePopupMenu(const PixelRect& anchor, int32_t width, int32_t height, int32_t screenWidth,
                         int32_t screenHeight) {
    int32_t top = anchor.bottom;
    // The menu flips above the anchor only if it overflows below and fits above. With anchor
    // 560..580, height 100 and a 600-pixel screen, top becomes 460.
    if (top + height > screenHeight && anchor.top - height >= 0) top = anchor.top - height;
    // Final clamps keep the menu on screen; the clamp to 0 wins when the menu is larger than the
    // screen.
    top = std::max(std::min(top, screenHeight - height), 0);
    const int32_t left = std::max(std::min(anchor.left, screenWidth - width), 0);
    return {left, top, left + width, top + height};
}

}  // namespace orv
