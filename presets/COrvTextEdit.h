#pragma once

#include <cstddef>
#include <string>

#include "gui/CTextEntry.h"
#include "gui/CTextLabel.h"

namespace orv {

// A text field that opens a text entry in the window on a click. Confirmed text (its first 29
// characters) becomes the field's text; the text-to-value conversion, when set, turns it into the
// value, which the listener hears about as one edit gesture. Escape puts the old text back and
// tells no one.
class COrvTextEdit : public CTextLabel, public CTextEntryOwner {
public:
    static constexpr size_t kMaxTextCharacters = 29;

    COrvTextEdit(const CRect& size, CControlListener* listener, int32_t tag, const char* text, CBitmap* background,
                 int32_t style = 0);
    // The listener goes first: nothing reaches it from a field being destroyed.
    ~COrvTextEdit() override;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    bool removed(CView* parent) override;

    // The text with its terminating zero, cut to fit `capacity` bytes on a character boundary.
    void copyText(char* buffer, size_t capacity) const;
    // A text entry is open for this field (not the edit gesture of CControl).
    bool isEditing() const { return editing; }
    CTextEntry* getEntry() const { return entry; }
    // Where the entry opens: the field moved up one pixel, as high as the font plus three pixels.
    CRect entryRect() const;

    void textEntryConfirmed(const std::string& text) override;
    void textEntryCancelled() override;
    void drawTextEntryBack(CDrawContext* context) override;

private:
    void endEditing();

    bool editing = false;
    std::string startText;
    CTextEntry* entry = nullptr;
};

}  // namespace orv
