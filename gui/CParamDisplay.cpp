/*
 * Draws a control's value as text over its background. draw() first builds the text, through the
 * value-to-text function or else "%2.2f" (0.5 shows as "0.50"), then, unless kNoDrawStyle is set,
 * paints the back and the text. The dirty flag is cleared even when nothing was painted.
 */
#include "gui/CParamDisplay.h"

#include <cstdio>

#include "gui/CBitmap.h"

namespace orv {

CParamDisplay::CParamDisplay(const CRect& size, CBitmap* background, int32_t style)
    : CControl(size, nullptr, 0, background), style_(style) {
    // A font of its own to start with; setFont and the destructor release it through forget().
    font_ = new CFontDesc("Arial", 12.0);
}

CParamDisplay::~CParamDisplay() {
    if (font_) font_->forget();
}

void CParamDisplay::setFont(CFontDesc* font) {
    // The new font is remembered before the old is forgotten, so passing the current font again
    // keeps it alive.
    if (font) font->remember();
    if (font_) font_->forget();
    font_ = font;
    setDirty(true);
}

std::string CParamDisplay::displayText() {
    char text[kTextCapacity] = {};
    if (valueToString_) valueToString_(value_, text);
    else std::snprintf(text, sizeof(text), "%2.2f", static_cast<double>(value_));
    // Forces termination whatever the conversion wrote.
    text[kTextCapacity - 1] = 0;
    return text;
}

void CParamDisplay::drawBack(CDrawContext* context) {
    if (background_) {
        background_->draw(context, size_, backOffset_);
    } else if (!(style_ & kTransparent)) {
        context->setFillColor(backColor_);
        context->drawRect(size_, kDrawFilled);
    }
    // A frame only over a plain colour back; a bitmap or either style flag suppresses it.
    if (!(style_ & (kNoFrame | kTransparent)) && !background_) {
        context->setFrameColor(frameColor_);
        context->setLineWidth(1);
        context->drawRect(size_, kDrawStroked);
    }
}

void CParamDisplay::drawText(CDrawContext* context, const std::string& text) {
    if (style_ & kNoTextStyle) return;
    context->setFont(font_);
    context->setFontColor(fontColor_);
    context->drawString(text, size_, align_);
}

void CParamDisplay::draw(CDrawContext* context) {
    const std::string text = displayText();
    if (!(style_ & kNoDrawStyle)) {
        drawBack(context);
        drawText(context, text);
    }
    setDirty(false);
}

}  // namespace orv
