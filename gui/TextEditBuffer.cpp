/*
 * Holds a UTF-8 single-line buffer with its caret and anchor. The static helpers decode, filter,
 * count and cut byte strings, and every change to the text passes through them so the text stays
 * well-formed and within the limit. The editing and movement methods change only `caret_` and
 * `anchor_`, except where `eraseSelection` or `insert` edit `text_`. The boundary helpers step
 * over continuation bytes so that positions always land at the start of a character.
 */
#include "gui/TextEditBuffer.h"

namespace orv {

namespace {

// A continuation byte has the form 10xxxxxx and never starts a character.
bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the well-formed sequence at `i` and its code point; 0 when malformed.
size_t decodeAt(const std::string& s, size_t i, uint32_t& codePoint) {
    const auto lead = static_cast<unsigned char>(s[i]);
    size_t length = 0;
    uint32_t minimum = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, codePoint = lead & 0x1Fu, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0Fu, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07u, minimum = 0x10000;
    } else {
        return 0;
    }
    if (i + length > s.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if (!isContinuation(c)) return 0;
        codePoint = (codePoint << 6) | (c & 0x3Fu);
    }
    // The minimum rejects overlong forms: C0 80 decodes to 0, which is below 0x80.
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
    return length;
}

bool isControl(uint32_t codePoint) { return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F); }

}  // namespace

std::string TextEditBuffer::encode(int32_t codePoint) {
    std::string out;
    const auto c = static_cast<uint32_t>(codePoint);
    // The sign test comes before the unsigned checks so that negative input yields an empty
    // string.
    if (codePoint < 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // For example, U+00E9 becomes 0xC0|3 = C3 followed by 0x80|0x29 = A9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

std::string TextEditBuffer::sanitised(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        uint32_t codePoint = 0;
        const size_t length = decodeAt(utf8, i, codePoint);
        if (length == 0) {
            // A bad byte is dropped alone, and decoding resyncs at the next byte.
            ++i;
            continue;
        }
        if (!isControl(codePoint)) out.append(utf8, i, length);
        i += length;
    }
    return out;
}

// Counts every byte that is not a continuation byte. This equals the character count only for
// well-formed text, which sanitised text always is.
size_t TextEditBuffer::countCharacters(const std::string& utf8) {
    size_t count = 0;
    for (unsigned char c : utf8)
        if (!isContinuation(c)) ++count;
    return count;
}

std::string TextEditBuffer::firstCharacters(const std::string& utf8, size_t characters) {
    size_t seen = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        if (isContinuation(static_cast<unsigned char>(utf8[i]))) continue;
        // Cuts just before the lead byte of the character at index `characters`; shorter input is
        // returned whole.
        if (seen == characters) return utf8.substr(0, i);
        ++seen;
    }
    return utf8;
}

void TextEditBuffer::setText(const std::string& utf8) {
    text_ = firstCharacters(sanitised(utf8), maxCharacters_);
    selectAll();
}

std::string TextEditBuffer::selectedText() const { return text_.substr(selectionStart(), selectionEnd() - selectionStart()); }

void TextEditBuffer::insert(const std::string& utf8) {
    // Nothing to insert (a control key, an empty clipboard) leaves the selection alone.
    const std::string clean = sanitised(utf8);
    if (clean.empty()) return;
    eraseSelection();
    // Room is computed after the selection is erased. With a limit of 8 and 6 characters of which
    // 2 are selected, room becomes 4.
    const size_t room = maxCharacters_ - characterCount();
    const std::string piece = firstCharacters(clean, room);
    text_.insert(caret_, piece);
    caret_ += piece.size();
    anchor_ = caret_;
}

void TextEditBuffer::eraseSelection() {
    const size_t start = selectionStart();
    text_.erase(start, selectionEnd() - start);
    // Both ends collapse to the removed range's start; with no selection this erases nothing.
    caret_ = anchor_ = start;
}

void TextEditBuffer::eraseBackward() {
    // Without a selection, one character is selected first so that `eraseSelection` removes it. At
    // position 0 the anchor stays on the caret and nothing is erased.
    if (!hasSelection()) anchor_ = previousBoundary(caret_);
    eraseSelection();
}

void TextEditBuffer::eraseForward() {
    if (!hasSelection()) anchor_ = nextBoundary(caret_);
    eraseSelection();
}

size_t TextEditBuffer::previousBoundary(size_t position) const {
    if (position == 0) return 0;
    --position;
    while (position > 0 && isContinuation(static_cast<unsigned char>(text_[position]))) --position;
    return position;
}

size_t TextEditBuffer::nextBoundary(size_t position) const {
    if (position >= text_.size()) return text_.size();
    ++position;
    while (position < text_.size() && isContinuation(static_cast<unsigned char>(text_[position]))) ++position;
    return position;
}

void TextEditBuffer::place(size_t position, bool extend) {
    caret_ = position;
    // With `extend`, the anchor stays where it was, so the selection runs from the anchor to the
    // new caret.
    if (!extend) anchor_ = caret_;
}

void TextEditBuffer::moveLeft(bool extend) {
    // A plain arrow on a selection lands on its start, as in any text field.
    if (!extend && hasSelection()) return place(selectionStart(), false);
    place(previousBoundary(caret_), extend);
}

void TextEditBuffer::moveRight(bool extend) {
    if (!extend && hasSelection()) return place(selectionEnd(), false);
    place(nextBoundary(caret_), extend);
}

void TextEditBuffer::moveHome(bool extend) { place(0, extend); }
void TextEditBuffer::moveEnd(bool extend) { place(text_.size(), extend); }

void TextEditBuffer::moveTo(size_t position, bool extend) {
    if (position > text_.size()) position = text_.size();
    // The end of the text is itself a boundary, so only interior positions step back over
    // continuation bytes.
    while (position > 0 && position < text_.size() && isContinuation(static_cast<unsigned char>(text_[position])))
        --position;
    place(position, extend);
}

void TextEditBuffer::selectAll() {
    anchor_ = 0;
    caret_ = text_.size();
}

}  // namespace orv
