#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace orv {

// The text of a one-line entry (UTF-8) with its caret and selection. Positions are byte offsets
// that always sit on a character boundary; the selection runs between the anchor and the caret.
// The text never holds more than `maxCharacters` characters nor any control character.
class TextEditBuffer {
public:
    explicit TextEditBuffer(size_t maxCharacters) : maxCharacters_(maxCharacters) {}

    // Replaces the text (cut to the limit) and selects all of it.
    void setText(const std::string& utf8);
    const std::string& text() const { return text_; }
    size_t caret() const { return caret_; }
    size_t selectionStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
    size_t selectionEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }
    bool hasSelection() const { return caret_ != anchor_; }
    std::string selectedText() const;

    // Replaces the selection by as much of `utf8` as the limit leaves room for (control
    // characters and broken sequences dropped); the caret goes after the inserted text. Text with
    // nothing printable changes nothing.
    void insert(const std::string& utf8);
    // Without a selection: the character before (backspace) or after (delete) the caret.
    void eraseBackward();
    void eraseForward();
    void eraseSelection();

    // Caret moves; with `extend` the anchor stays and the selection grows or shrinks.
    void moveLeft(bool extend);
    void moveRight(bool extend);
    void moveHome(bool extend);
    void moveEnd(bool extend);
    // `position` is taken to the character boundary at or before it.
    void moveTo(size_t position, bool extend);
    void selectAll();

    size_t characterCount() const { return countCharacters(text_); }
    static size_t countCharacters(const std::string& utf8);
    // The first `characters` characters of `utf8`.
    static std::string firstCharacters(const std::string& utf8, size_t characters);
    // `utf8` with control characters and malformed sequences removed.
    static std::string sanitised(const std::string& utf8);
    // Code point to UTF-8; empty for surrogates and values beyond U+10FFFF.
    static std::string encode(int32_t codePoint);

private:
    size_t previousBoundary(size_t position) const;
    size_t nextBoundary(size_t position) const;
    void place(size_t position, bool extend);

    size_t maxCharacters_;
    std::string text_;
    size_t caret_ = 0;
    size_t anchor_ = 0;
};

}  // namespace orv
