#pragma once

#include <string>

#include "gui/CParamDisplay.h"

namespace orv {

// A display of a text of its own (UTF-8), or of its value when a value-to-text conversion is set.
class CTextLabel : public CParamDisplay {
public:
    CTextLabel(const CRect& size, const char* text = nullptr, CBitmap* background = nullptr, int32_t style = 0);

    virtual void setText(const char* text);
    const std::string& getText() const { return text_; }

protected:
    std::string displayText() override;

    std::string text_;
};

}  // namespace orv
