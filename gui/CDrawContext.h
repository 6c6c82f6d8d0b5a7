#pragma once

#include <cstdint>
#include <string>

#include "gui/CColor.h"
#include "gui/CFontDesc.h"
#include "gui/CRect.h"
#include "gui/draw/PixelImage.h"
#include "gui/draw/Surface.h"

namespace orv {

enum CDrawStyle : int32_t { kDrawStroked = 0, kDrawFilled, kDrawFilledAndStroked };
enum CHoriTxtAlign : int32_t { kLeftText = 0, kCenterText, kRightText };

// Drawing into a surface, clipped to the clip rectangle. Coordinates are window pixels.
class CDrawContext {
public:
    explicit CDrawContext(Surface& surface);
    ~CDrawContext();
    CDrawContext(const CDrawContext&) = delete;
    CDrawContext& operator=(const CDrawContext&) = delete;

    void setClipRect(const CRect& clip);
    CRect getClipRect() const { return clip_; }
    void resetClipRect();

    void setFillColor(const CColor& color) { fillColor_ = color; }
    CColor getFillColor() const { return fillColor_; }
    void setFrameColor(const CColor& color) { frameColor_ = color; }
    CColor getFrameColor() const { return frameColor_; }
    void setLineWidth(CCoord width) { lineWidth_ = width; }
    CCoord getLineWidth() const { return lineWidth_; }
    void setFontColor(const CColor& color) { fontColor_ = color; }
    CColor getFontColor() const { return fontColor_; }
    // The context keeps its own reference to the font.
    void setFont(CFontDesc* font);
    CFontDesc* getFont() const { return font_; }
    void setGlobalAlpha(float alpha) { globalAlpha_ = alpha; }
    float getGlobalAlpha() const { return globalAlpha_; }

    void drawRect(const CRect& rect, CDrawStyle style = kDrawStroked);
    // The image's part from `offset` on into `dest`.
    void drawImage(const PixelImage& image, const CRect& dest, const CPoint& offset, float alpha = 1.0f);
    // One line of text in `rect`, vertically centred, aligned as asked.
    void drawString(const std::string& text, const CRect& rect, CHoriTxtAlign align = kCenterText);
    // One line of text with its baseline starting at `where`.
    void drawString(const std::string& text, const CPoint& where);
    CCoord getStringWidth(const std::string& text) const;

    Surface& surface() { return surface_; }

private:
    PixelRect clipPixels() const { return clip_.pixels(); }
    CCoord fontSize() const { return font_ ? font_->getSize() : 12.0; }

    Surface& surface_;
    CRect clip_;
    CColor fillColor_{255, 255, 255, 255};
    CColor frameColor_{0, 0, 0, 255};
    CColor fontColor_{255, 255, 255, 255};
    CCoord lineWidth_ = 1.0;
    float globalAlpha_ = 1.0f;
    CFontDesc* font_ = nullptr;
};

}  // namespace orv
