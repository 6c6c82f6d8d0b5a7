#pragma once

#include <string>
#include <vector>

#include "gui/CColor.h"
#include "gui/CView.h"

namespace orv {

class CFrame;

// Lines of at most `width` pixels in the built-in font of `fontSize`: broken at spaces, at line
// breaks, and inside a word (between whole UTF-8 characters) that is wider than a line alone.
std::vector<std::string> wrapText(const std::string& text, double width, double fontSize);

// A message with an OK button drawn over the whole window, for when the platform shows none. It
// covers the frame, so it takes every click, wheel turn and move; any click, Return, Enter or
// Escape closes it. It holds the keyboard focus while open.
class MessagePanel : public CView {
public:
    static constexpr double kFontSize = 12.0;
    static constexpr double kLineHeight = 16.0;
    static constexpr CColor kPaper{213, 236, 246, 255};  // the backlit displays' light blue
    static constexpr CColor kInk{79, 79, 79, 255};       // and their dark grey

    // Adds a panel to the frame, on top of every view, and gives it the focus.
    static MessagePanel* show(CFrame* frame, const std::string& caption, const std::string& text);

    MessagePanel(const CRect& frameSize, const std::string& caption, const std::string& text);

    const std::string& caption() const { return caption_; }
    const std::vector<std::string>& lines() const { return lines_; }
    const CRect& box() const { return box_; }
    const CRect& okButton() const { return ok_; }
    // Takes the panel out of its frame (and so ends it).
    void close();

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;
    using CView::onWheel;
    int32_t onKeyDown(VstKeyCode& key) override;
    int32_t onKeyUp(VstKeyCode& key) override;

private:
    std::string caption_;
    std::vector<std::string> lines_;
    CRect box_;
    CRect ok_;
};

}  // namespace orv
