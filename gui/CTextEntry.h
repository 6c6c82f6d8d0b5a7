#pragma once

#include <cstddef>
#include <string>

#include "gui/CColor.h"
#include "gui/CDrawContext.h"
#include "gui/CView.h"
#include "gui/TextEditBuffer.h"

namespace orv {

class CFontDesc;

// Whoever opened a text entry hears how it ended, exactly once.
class CTextEntryOwner {
public:
    virtual ~CTextEntryOwner() = default;
    // Enter, Tab, Shift+Tab, a click elsewhere or the window losing the focus.
    virtual void textEntryConfirmed(const std::string& text) = 0;
    // Escape, or the window closing under the entry.
    virtual void textEntryCancelled() = 0;
    // Draws what lies under the entry: the owner's look without its text.
    virtual void drawTextEntryBack(CDrawContext* context) = 0;
};

// A one-line text entry drawn in the window over the control that opened it: caret, selection
// by Shift+arrows and by the mouse, Home/End, Backspace/Delete, Ctrl+A/C/X/V with the system
// clipboard. Keys come from the frame's focus, whether the window or the host's effEditKeyDown
// delivered them. At most one entry is open in the process; opening another confirms it first.
class CTextEntry : public CView {
public:
    static constexpr size_t kMaxCharacters = 255;

    struct Look {
        CFontDesc* font = nullptr;
        CColor fontColor{0, 0, 0, 255};
        CHoriTxtAlign align = kLeftText;
    };

    // Opens an entry over `size` in `frame` with all of `text` selected, and gives it the focus.
    // Null (and nothing open) without a frame.
    static CTextEntry* open(CFrame* frame, CTextEntryOwner& owner, const CRect& size, const std::string& text,
                            const Look& look);
    // The entry open in this process, or null.
    static CTextEntry* openEntry();

    void confirm();
    void cancel();
    // Closes without a word to the owner (the owner is going away).
    void abandon();

    const TextEditBuffer& buffer() const { return buffer_; }
    bool isOpen() const { return !closed_; }

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    int32_t onKeyDown(VstKeyCode& key) override;
    int32_t onKeyUp(VstKeyCode& key) override;
    void looseFocus() override;
    bool removed(CView* parent) override;

private:
    enum class Ending { confirmed, cancelled, silent };

    CTextEntry(CTextEntryOwner& owner, const CRect& size, const std::string& text, const Look& look);
    ~CTextEntry() override;

    void finish(Ending ending);
    void edited();
    bool handleShortcut(int32_t character);
    void copySelection();
    void paste();
    double fontSize() const;
    double widthOf(size_t bytes) const;
    // Left end of the text in window pixels, scrolled so that the caret stays in view.
    double textOrigin() const;
    void scrollToCaret();
    size_t positionAt(double x) const;

    CTextEntryOwner* owner_;
    TextEditBuffer buffer_;
    Look look_;
    double scroll_ = 0.0;
    bool dragging_ = false;
    bool closed_ = false;
};

}  // namespace orv
