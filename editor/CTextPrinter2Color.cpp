/*
 * Keeps references to a grey and a red font strip and forwards to CTextPrinter::printCells. The
 * glyph set and background are chosen from red and inverted, and out-of-range cells are left
 * unclamped.
 */
#include "editor/CTextPrinter2Color.h"

#include "editor/CTextPrinter.h"
#include "editor/DisplayColours.h"
#include "gui/CBitmap.h"

namespace orv {

CTextPrinter2Color::CTextPrinter2Color(CBitmap* greyFont, CBitmap* redFont) : greyFont_(greyFont), redFont_(redFont) {
    if (greyFont_) greyFont_->remember();
    if (redFont_) redFont_->remember();
}

CTextPrinter2Color::~CTextPrinter2Color() {
    if (greyFont_) greyFont_->forget();
    if (redFont_) redFont_->forget();
}

void CTextPrinter2Color::print(CDrawContext* context, const CPoint& point, const char* text, bool vertical,
                               bool inverted, bool red) const {
    // Text that is not inverted always gets the light blue background, whichever set is used.
    // Inverted text gets red behind the red set and dark grey otherwise.
    const CColor background = !inverted ? kDisplayLightBlue : (red ? kDisplayRed : kDisplayDarkGrey);
    CTextPrinter::printCells(context, point, text, red ? redFont_ : greyFont_, background, vertical, inverted, false);
}

}  // namespace orv
