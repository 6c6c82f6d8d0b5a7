/*
 * A label that edits its text in place. onMouseDown saves the shown text as startText, blanks the
 * label and opens a CTextEntry. The entry answers through textEntryConfirmed or
 * textEntryCancelled, and both end in endEditing. removed and the destructor clear entry before
 * abandoning an open one. removed also restores startText.
 */
#include "presets/COrvTextEdit.h"

#include <cmath>
#include <cstring>

#include "gui/TextEditBuffer.h"

namespace orv {

COrvTextEdit::COrvTextEdit(const CRect& size, CControlListener* listener, int32_t tag, const char* text,
                           CBitmap* background, int32_t style)
    : CTextLabel(size, text, background, style) {
    setListener(listener);
    tag_ = tag;
}

COrvTextEdit::~COrvTextEdit() {
    listener_ = nullptr;
    if (CTextEntry* open = entry) {
        entry = nullptr;
        open->abandon();
    }
}

bool COrvTextEdit::removed(CView* parent) {
    if (CTextEntry* open = entry) {
        entry = nullptr;
        open->abandon();
        setText(startText.c_str());
        editing = false;
    }
    return CTextLabel::removed(parent);
}

void COrvTextEdit::draw(CDrawContext* context) {
    const std::string text = displayText();
    if (!(style_ & kNoDrawStyle)) {
        drawBack(context);
        // While editing, the open entry shows the text, so only the background is drawn.
        if (!editing) drawText(context, text);
    }
    setDirty(false);
}

void COrvTextEdit::drawTextEntryBack(CDrawContext* context) {
    if (!(style_ & kNoDrawStyle)) drawBack(context);
}

CRect COrvTextEdit::entryRect() const {
    const CCoord s = font_ ? font_->getSize() : 12.0;
    // With top 10, bottom 30 and font size 12, middle is floor(38 / 2) = 19. top is 19 − 6 − 1 =
    // 12, and the rect runs from 12 to 27.
    const CCoord middle = std::floor((size_.top + size_.bottom - 2.0) / 2.0);
    const CCoord top = middle - std::floor(s / 2.0) - 1.0;
    return CRect(size_.left, top, size_.right, top + s + 3.0);
}

CMouseEventResult COrvTextEdit::onMouseDown(CPoint& where, const CButtonState& buttons) {
    (void)where, (void)buttons;
    if (editing) return kMouseEventHandled;
    // The text as last shown (a value field makes it from its value).
    startText = TextEditBuffer::firstCharacters(displayText(), kMaxTextCharacters);
    editing = true;
    setText("");
    setDirty(true);
    CTextEntry::Look look;
    look.font = font_;
    look.fontColor = fontColor_;
    look.align = align_;
    entry = CTextEntry::open(getFrame(), *this, entryRect(), startText, look);
    // If the entry cannot open, the old text is restored and editing ends.
    if (!entry) {
        setText(startText.c_str());
        editing = false;
    }
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

void COrvTextEdit::endEditing() {
    entry = nullptr;
    editing = false;
    setDirty(true);
}

void COrvTextEdit::textEntryConfirmed(const std::string& text) {
    const std::string kept = TextEditBuffer::firstCharacters(text, kMaxTextCharacters);
    setText(kept.c_str());
    endEditing();
    beginEdit();
    if (stringToValue_) {
        char buffer[kTextCapacity] = {};
        // The zero-filled buffer is cut to kTextCapacity − 1 bytes, so the parser always gets a
        // terminated string. value starts at value_, so a parser that leaves it alone sets the
        // current value again.
        std::memcpy(buffer, kept.data(), kept.size() < kTextCapacity - 1 ? kept.size() : kTextCapacity - 1);
        float value = value_;
        stringToValue_(buffer, &value);
        setValue(value);
    }
    valueChanged();
    endEdit();
    invalid();
}

void COrvTextEdit::textEntryCancelled() {
    setText(startText.c_str());
    endEditing();
}

void COrvTextEdit::copyText(char* buffer, size_t capacity) const {
    if (!buffer || capacity == 0) return;
    size_t length = text_.size() < capacity - 1 ? text_.size() : capacity - 1;
    // Steps back over UTF-8 continuation bytes (10xxxxxx) so that a character is never split. For
    // "aé" (61 C3 A9) with capacity 3, length starts at 2, and A9 moves it back to 1, giving "a".
    while (length > 0 && length < text_.size() && (static_cast<unsigned char>(text_[length]) & 0xC0) == 0x80)
        --length;
    std::memcpy(buffer, text_.data(), length);
    buffer[length] = 0;
}

}  // namespace orv
