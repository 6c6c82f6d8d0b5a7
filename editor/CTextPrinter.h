#pragma once

#include "gui/CColor.h"
#include "gui/CPoint.h"

namespace orv {

class CBitmap;
class CDrawContext;

// Text in the 5 x 8 display font: 192 cells stacked in one bitmap, characters 32..127 in the
// normal look, then the same inverted. Each character takes 6 pixels (the cell and a gap column)
// and paints its whole cell, so printing overwrites what was there.
class CTextPrinter {
public:
    static constexpr int32_t kAdvance = 6;

    // The printer keeps its own reference to the font.
    explicit CTextPrinter(CBitmap* font);
    virtual ~CTextPrinter();
    CTextPrinter(const CTextPrinter&) = delete;
    CTextPrinter& operator=(const CTextPrinter&) = delete;

    // `text` with its first cell's bottom-left at `point`, rightwards or (vertical) downwards.
    // One font has no red set: `red` is accepted and ignored.
    void print(CDrawContext* context, const CPoint& point, const char* text, bool vertical, bool inverted,
               bool red = false) const;

    // The glyph loop both printers share. A cell outside the font (`clampCells`: a space instead)
    // draws only its background.
    static void printCells(CDrawContext* context, const CPoint& point, const char* text, CBitmap* font,
                           const CColor& background, bool vertical, bool inverted, bool clampCells);

private:
    CBitmap* font_;
};

}  // namespace orv
