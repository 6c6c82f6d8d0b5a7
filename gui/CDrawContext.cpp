/*
 * These are the drawing calls on top of a Surface. Each call turns its rectangle into pixels and
 * hands the colour as an ARGB word, the clip and the global alpha to the surface. Text goes
 * through the shared TextRenderer at the current font's size, or 12 when no font is set. The clip
 * always stays within the surface, both when set and when reset. The context holds a remembered
 * reference to its font until the font is replaced or the context is destroyed.
 */
#include "gui/CDrawContext.h"

#include <cmath>

#include "gui/draw/TextRenderer.h"

namespace orv {

CDrawContext::CDrawContext(Surface& surface) : surface_(surface) { resetClipRect(); }

CDrawContext::~CDrawContext() {
    if (font_) font_->forget();
}

void CDrawContext::setClipRect(const CRect& clip) {
    clip_ = clip;
    // A clip reaching past the surface is cut to its bounds.
    clip_.bound(CRect(0, 0, surface_.width(), surface_.height()));
}

void CDrawContext::resetClipRect() { clip_ = CRect(0, 0, surface_.width(), surface_.height()); }

void CDrawContext::setFont(CFontDesc* font) {
    // The new font is remembered before the old one is forgotten, so passing the font already set
    // never forgets it first.
    if (font) font->remember();
    if (font_) font_->forget();
    font_ = font;
}

void CDrawContext::drawRect(const CRect& rect, CDrawStyle style) {
    const PixelRect r = rect.pixels();
    if (style != kDrawStroked) surface_.fill(r, fillColor_.argb(), clipPixels(), globalAlpha_);
    if (style != kDrawFilled) {
        // Widths round to the nearest pixel, with a floor of one: 0.4 gives 0 and is raised to 1,
        // while 2.5 gives 3.
        const int32_t width = static_cast<int32_t>(std::lround(lineWidth_));
        surface_.frame(r, width < 1 ? 1 : width, frameColor_.argb(), clipPixels(), globalAlpha_);
    }
}

void CDrawContext::drawImage(const PixelImage& image, const CRect& dest, const CPoint& offset, float alpha) {
    surface_.blit(image, static_cast<int32_t>(offset.x), static_cast<int32_t>(offset.y), dest.pixels(), clipPixels(),
                  alpha * globalAlpha_);
}

CCoord CDrawContext::getStringWidth(const std::string& text) const {
    return TextRenderer::shared().width(text, fontSize());
}

void CDrawContext::drawString(const std::string& text, const CRect& rect, CHoriTxtAlign align) {
    const TextRenderer& renderer = TextRenderer::shared();
    const TextRenderer::Metrics m = renderer.metrics(fontSize());
    const double width = renderer.width(text, fontSize());
    double x = rect.left;
    // Centring example: left 10, width 100 and text width 40 give x = 10 + 30 = 40.
    if (align == kCenterText) x = rect.left + (rect.getWidth() - width) / 2.0;
    if (align == kRightText) x = rect.right - width;
    // The baseline centres the ascent-to-descent box in the rectangle: top 0, height 20, ascent 10
    // and descent 3 give 13.5, which rounds to 14.
    const double baseline = rect.top + (rect.getHeight() + m.ascent - m.descent) / 2.0;
    // The text is clipped to both its own rectangle and the context's clip, so a long string does
    // not spill past its box.
    CRect clip = rect;
    clip.bound(clip_);
    renderer.draw(surface_, text, fontSize(), static_cast<int32_t>(std::lround(x)),
                  static_cast<int32_t>(std::lround(baseline)), fontColor_.argb(), clip.pixels());
}

void CDrawContext::drawString(const std::string& text, const CPoint& where) {
    // This form is clipped only to the context's clip.
    TextRenderer::shared().draw(surface_, text, fontSize(), static_cast<int32_t>(std::lround(where.x)),
                                static_cast<int32_t>(std::lround(where.y)), fontColor_.argb(), clipPixels());
}

}  // namespace orv
