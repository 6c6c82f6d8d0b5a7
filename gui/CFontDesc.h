#pragma once

#include <cstdint>
#include <string>

#include "gui/CBaseObject.h"
#include "gui/CPoint.h"

namespace orv {

enum CTxtFace : int32_t { kNormalFace = 0, kBoldFace = 1 << 1, kItalicFace = 1 << 2, kUnderlineFace = 1 << 3 };

// A font by name and size. Every name draws with the library's one built-in face, which has the
// metrics of the common sans-serif ("Arial").
class CFontDesc : public CBaseObject {
public:
    CFontDesc(const std::string& name = "Arial", CCoord size = 12.0, int32_t style = kNormalFace)
        : name_(name), size_(size), style_(style) {}

    const std::string& getName() const { return name_; }
    CCoord getSize() const { return size_; }
    int32_t getStyle() const { return style_; }
    void setSize(CCoord size) { size_ = size; }

private:
    std::string name_;
    CCoord size_;
    int32_t style_;
};

}  // namespace orv
