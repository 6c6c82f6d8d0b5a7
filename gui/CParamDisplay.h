#pragma once

#include <string>

#include "gui/CColor.h"
#include "gui/CControl.h"
#include "gui/CDrawContext.h"
#include "gui/CFontDesc.h"

namespace orv {

// Display styles (a text control may combine them).
enum CParamDisplayStyle : int32_t {
    kShadowText = 1 << 0,
    kNoFrame = 1 << 3,
    kTransparent = 1 << 4,
    kPopupStyle = 1 << 9,
    kCheckStyle = 1 << 10,
    kNoTextStyle = 1 << 11,
    kNoDrawStyle = 1 << 12,
};

// Shows a value as text on a background (bitmap at the back offset, else the back colour).
// Conversions are plain functions: value to text before each draw; text to value for controls
// that take typed text.
class CParamDisplay : public CControl {
public:
    using ValueToString = void (*)(float value, char* text);
    using StringToValue = void (*)(char* text, float* value);
    static constexpr size_t kTextCapacity = 256;

    CParamDisplay(const CRect& size, CBitmap* background = nullptr, int32_t style = 0);
    ~CParamDisplay() override;

    void draw(CDrawContext* context) override;

    void setValueToStringFunction(ValueToString function) { valueToString_ = function; }
    void setStringToValueFunction(StringToValue function) { stringToValue_ = function; }
    StringToValue getStringToValueFunction() const { return stringToValue_; }

    // The control keeps its own reference to the font.
    void setFont(CFontDesc* font);
    CFontDesc* getFont() const { return font_; }
    void setFontColor(const CColor& color) { fontColor_ = color, setDirty(true); }
    CColor getFontColor() const { return fontColor_; }
    void setBackColor(const CColor& color) { backColor_ = color, setDirty(true); }
    CColor getBackColor() const { return backColor_; }
    void setFrameColor(const CColor& color) { frameColor_ = color, setDirty(true); }
    CColor getFrameColor() const { return frameColor_; }
    void setHoriAlign(CHoriTxtAlign align) { align_ = align, setDirty(true); }
    CHoriTxtAlign getHoriAlign() const { return align_; }
    void setStyle(int32_t style) { style_ = style, setDirty(true); }
    int32_t getStyle() const { return style_; }

protected:
    // The text drawn now: the value's, through the conversion when one is set.
    virtual std::string displayText();
    void drawBack(CDrawContext* context);
    void drawText(CDrawContext* context, const std::string& text);

    ValueToString valueToString_ = nullptr;
    StringToValue stringToValue_ = nullptr;
    CFontDesc* font_ = nullptr;
    CColor fontColor_{255, 255, 255, 255};
    CColor backColor_{0, 0, 0, 255};
    CColor frameColor_{0, 0, 0, 255};
    CHoriTxtAlign align_ = kCenterText;
    int32_t style_;
};

}  // namespace orv
