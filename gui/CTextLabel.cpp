/*
 * Keeps a label's own text and redraws only when setText changes it; with a value-to-text function
 * set, each draw overwrites the text with the value's.
 */
#include "gui/CTextLabel.h"

namespace orv {

CTextLabel::CTextLabel(const CRect& size, const char* text, CBitmap* background, int32_t style)
    : CParamDisplay(size, background, style), text_(text ? text : "") {}

void CTextLabel::setText(const char* text) {
    const std::string next = text ? text : "";
    if (next == text_) return;
    text_ = next;
    setDirty(true);
}

std::string CTextLabel::displayText() {
    if (valueToString_) text_ = CParamDisplay::displayText();
    return text_;
}

}  // namespace orv
