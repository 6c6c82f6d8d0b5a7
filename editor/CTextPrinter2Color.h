#pragma once

#include "gui/CPoint.h"

namespace orv {

class CBitmap;
class CDrawContext;

// The display-font printer with a grey and a red glyph set (see CTextPrinter).
class CTextPrinter2Color {
public:
    // The printer keeps its own reference to each font.
    CTextPrinter2Color(CBitmap* greyFont, CBitmap* redFont);
    virtual ~CTextPrinter2Color();
    CTextPrinter2Color(const CTextPrinter2Color&) = delete;
    CTextPrinter2Color& operator=(const CTextPrinter2Color&) = delete;

    // As CTextPrinter::print, in the red set when `red` (inverted: light on red).
    void print(CDrawContext* context, const CPoint& point, const char* text, bool vertical, bool inverted,
               bool red) const;

private:
    CBitmap* greyFont_;
    CBitmap* redFont_;
};

}  // namespace orv
