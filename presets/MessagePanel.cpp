/*
 * Draws a message box over the whole frame and closes it on any click, or on Return, Enter or
 * Escape. The text is wrapped to the box width at whole UTF-8 characters. Lines that do not fit
 * the window height are dropped, and the box is centred. show adds the panel to the frame and
 * gives it focus, so keys reach it. close clears the focus and removes the panel. Every other
 * mouse and wheel event is swallowed, so views beneath it get nothing while it is shown.
 */
#include "presets/MessagePanel.h"

#include <algorithm>
#include <cmath>

#include "gui/CDrawContext.h"
#include "gui/CFontDesc.h"
#include "gui/CFrame.h"
#include "gui/draw/TextRenderer.h"

namespace orv {

namespace {

constexpr double kBoxWidth = 380.0;
constexpr double kPadding = 14.0;
constexpr double kCaptionHeight = 22.0;
constexpr double kOkWidth = 64.0;
constexpr double kOkHeight = 22.0;
constexpr double kFrameLine = 3.0;
// Lines beyond what fits the window are left out rather than drawn outside it.
constexpr double kWindowMargin = 20.0;

double widthOf(const std::string& text, double fontSize) { return TextRenderer::shared().width(text, fontSize); }

// True for UTF-8 bytes of the form 10xxxxxx. Cuts are moved back past them, so no multi-byte
// character is split.
bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Appends `word` to the lines, breaking it between whole characters where it is wider than a line.
void placeWord(std::vector<std::string>& lines, const std::string& word, double width, double fontSize) {
    std::string& last = lines.back();
    const std::string joined = last.empty() ? word : last + " " + word;
    // The word goes onto the current line with one space when the joined text fits.
    if (widthOf(joined, fontSize) <= width) {
        last = joined;
        return;
    }
    // A word that does not fit starts on a fresh line, unless the current line is still empty.
    if (!last.empty()) lines.emplace_back();
    std::string rest = word;
    while (widthOf(rest, fontSize) > width) {
        size_t cut = rest.size();
        // Shrinks the cut one whole character at a time. The cut never goes below one byte, so a
        // character wider than the line still advances the loop.
        while (cut > 1 && widthOf(rest.substr(0, cut), fontSize) > width) {
            --cut;
            while (cut > 1 && isContinuationByte(rest[cut])) --cut;
        }
        lines.back() = rest.substr(0, cut);
        lines.emplace_back();
        rest = rest.substr(cut);
    }
    lines.back() = rest;
}

bool isClosingKey(const VstKeyCode& key) {
    // Code 27 is the escape character, for keys that come without a virtual code.
    return key.virt == VKEY_RETURN || key.virt == VKEY_ENTER || key.virt == VKEY_ESCAPE || key.character == '\r' ||
           key.character == 27;
}

}  // namespace

// Splits the text at spaces and newlines, and each newline starts a new line. Runs of spaces give
// no empty words, and empty text gives a single empty line. For example, "a\n\nb" gives "a", ""
// and "b".
std::vector<std::string> wrapText(const std::string& text, double width, double fontSize) {
    std::vector<std::string> lines(1);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of(" \n", start);
        if (end == std::string::npos) end = text.size();
        if (end > start) placeWord(lines, text.substr(start, end - start), width, fontSize);
        if (end < text.size() && text[end] == '\n') lines.emplace_back();
        start = end + 1;
    }
    return lines;
}

MessagePanel* MessagePanel::show(CFrame* frame, const std::string& caption, const std::string& text) {
    // Without a frame, nothing is created and the caller gets null.
    if (!frame) return nullptr;
    auto* panel = new MessagePanel(frame->getViewSize(), caption, text);
    frame->addView(panel);
    frame->setFocusView(panel);
    return panel;
}

MessagePanel::MessagePanel(const CRect& frameSize, const std::string& caption, const std::string& text)
    : CView(frameSize), caption_(caption) {
    setWantsFocus(true);
    // Wraps to 380 - 2 × 14 = 352 pixels.
    lines_ = wrapText(text, kBoxWidth - 2 * kPadding, kFontSize);
    const double captionHeight = caption_.empty() ? 0.0 : kCaptionHeight;
    // The fixed height is the padding above and below the text, the caption bar, the gap before OK
    // and the OK button: 14 + 14 + 22 + 14 + 22 = 86 pixels, or 64 without a caption.
    const double fixed = 2 * kPadding + captionHeight + kPadding + kOkHeight;
    const double room = frameSize.getHeight() - 2 * kWindowMargin - fixed;
    // At least one line is kept even when the window leaves no room; the rest are cut off the end.
    const size_t fitting = static_cast<size_t>(std::max(1.0, std::floor(room / kLineHeight)));
    if (lines_.size() > fitting) lines_.resize(fitting);

    const double height = fixed + kLineHeight * static_cast<double>(lines_.size());
    // Centres the box and floors its corners to whole pixels.
    const double left = std::floor(frameSize.left + (frameSize.getWidth() - kBoxWidth) / 2);
    const double top = std::floor(frameSize.top + (frameSize.getHeight() - height) / 2);
    box_ = CRect(left, top, left + kBoxWidth, top + height);
    const double okLeft = std::floor(left + (kBoxWidth - kOkWidth) / 2);
    ok_ = CRect(okLeft, box_.bottom - kPadding - kOkHeight, okLeft + kOkWidth, box_.bottom - kPadding);
}

void MessagePanel::close() {
    CFrame* frame = getFrame();
    if (!frame) return;
    // The focus is cleared before removal, so the frame keeps no focus on a removed view.
    if (frame->getFocusView() == this) frame->setFocusView(nullptr);
    frame->removeView(this);  // the last reference: the panel is gone after this
}

void MessagePanel::draw(CDrawContext* context) {
    const CColor savedFill = context->getFillColor();
    const CColor savedFrame = context->getFrameColor();
    const CColor savedFontColor = context->getFontColor();
    const CCoord savedWidth = context->getLineWidth();
    CFontDesc* savedFont = context->getFont();
    // The saved font gets its own reference while the panel's font is set, and that reference is
    // dropped after the saved font is restored.
    if (savedFont) savedFont->remember();
    auto* font = new CFontDesc("Arial", kFontSize);
    context->setFont(font);
    font->forget();

    context->setFillColor(kPaper);
    context->setFrameColor(kInk);
    context->setLineWidth(kFrameLine);
    context->drawRect(box_, kDrawFilledAndStroked);

    double y = box_.top + kPadding;
    if (!caption_.empty()) {
        context->setFillColor(kInk);
        // The caption bar runs from the box top to top + 14 + 22 - 7, which is 29 pixels down.
        context->drawRect(CRect(box_.left, box_.top, box_.right, y + kCaptionHeight - kPadding / 2), kDrawFilled);
        context->setFontColor(kPaper);
        context->drawString(caption_, CRect(box_.left + kPadding, box_.top, box_.right - kPadding,
                                            y + kCaptionHeight - kPadding / 2),
                            kLeftText);
        y += kCaptionHeight;
    }
    context->setFontColor(kInk);
    for (const std::string& line : lines_) {
        context->drawString(line, CRect(box_.left + kPadding, y, box_.right - kPadding, y + kLineHeight), kLeftText);
        y += kLineHeight;
    }
    context->setFillColor(kInk);
    context->drawRect(ok_, kDrawFilled);
    context->setFontColor(kPaper);
    context->drawString("OK", ok_, kCenterText);

    context->setFont(savedFont);
    if (savedFont) savedFont->forget();
    // Restores the context's colours and line width, so views drawn after the panel see them
    // unchanged.
    context->setFillColor(savedFill);
    context->setFrameColor(savedFrame);
    context->setFontColor(savedFontColor);
    context->setLineWidth(savedWidth);
    setDirty(false);
}

CMouseEventResult MessagePanel::onMouseDown(CPoint& /*where*/, const CButtonState& /*buttons*/) {
    // The panel is gone after close, so nothing after this line may touch its members.
    close();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

// Up, move and wheel events are taken here, so they never reach the views beneath.
CMouseEventResult MessagePanel::onMouseUp(CPoint&, const CButtonState&) { return kMouseEventHandled; }
CMouseEventResult MessagePanel::onMouseMoved(CPoint&, const CButtonState&) { return kMouseEventHandled; }
bool MessagePanel::onWheel(const CPoint&, const CMouseWheelAxis&, const float&, const CButtonState&) { return true; }

int32_t MessagePanel::onKeyDown(VstKeyCode& key) {
    // Returns -1, not handled, for every other key.
    if (!isClosingKey(key)) return -1;
    close();
    return 1;
}

// The key-up of a closing key is taken as well.
int32_t MessagePanel::onKeyUp(VstKeyCode& key) { return isClosingKey(key) ? 1 : -1; }

}  // namespace orv
