/*
 * Paints strings cell by cell from a font strip. Each character's 6-pixel cell is first filled
 * with the background colour, then its 5-pixel glyph is copied from the strip. print picks the
 * background from inverted and always clamps cells. printCells is shared with the two-colour
 * printer and restores the context's fill and frame colours afterwards. The constructor's remember
 * and the destructor's forget keep the printer's own reference to the font.
 */
#include "editor/CTextPrinter.h"

#include "editor/DisplayColours.h"
#include "gui/CBitmap.h"
#include "gui/CDrawContext.h"

namespace orv {

namespace {
constexpr int32_t kCellWidth = 5;
constexpr int32_t kCellHeight = 8;
constexpr int32_t kCells = 192;
constexpr int32_t kInvertedCells = 96;
}  // namespace

CTextPrinter::CTextPrinter(CBitmap* font) : font_(font) {
    if (font_) font_->remember();
}

CTextPrinter::~CTextPrinter() {
    if (font_) font_->forget();
}

void CTextPrinter::print(CDrawContext* context, const CPoint& point, const char* text, bool vertical, bool inverted,
                         bool /*red*/) const {
    printCells(context, point, text, font_, inverted ? kDisplayDarkGrey : kDisplayLightBlue, vertical, inverted,
               true);
}

void CTextPrinter::printCells(CDrawContext* context, const CPoint& point, const char* text, CBitmap* font,
                              const CColor& background, bool vertical, bool inverted, bool clampCells) {
    if (!context || !text) return;
    // The caller's colours are saved here and restored at the end, so the context comes back
    // unchanged.
    const CColor savedFill = context->getFillColor();
    const CColor savedFrame = context->getFrameColor();
    context->setFillColor(background);
    context->setFrameColor(background);
    CCoord x = point.x, y = point.y;
    for (const char* c = text; *c; ++c) {
        // The high bit is stripped and 32 subtracted; inverted adds 96. Example: 'A' (65) gives
        // cell 33, or 129 inverted. Control characters give negative cells.
        int32_t cell = (static_cast<unsigned char>(*c) & 127) - 32 + (inverted ? kInvertedCells : 0);
        // With clamping, an out-of-range cell becomes cell 0, the space.
        if (clampCells && (cell < 0 || cell >= kCells)) cell = 0;
        // The background covers 8 rows, from y - 7 to y + 1, and the full 6-pixel advance
        // including the gap column.
        context->drawRect(CRect(x, y - 7, x + kAdvance, y + 1), kDrawFilled);
        // Without clamping, an out-of-range cell skips the glyph and leaves only the background.
        if (font && cell >= 0 && cell < kCells)
            font->draw(context, CRect(x, y - 7, x + kCellWidth, y + 1), CPoint(0, cell * kCellHeight));
        // Vertical text advances by the cell height, so the cells stack without a gap.
        if (vertical) y += kCellHeight;
        else x += kAdvance;
    }
    context->setFillColor(savedFill);
    context->setFrameColor(savedFrame);
}

}  // namespace orv
