/*
 * Edits one line of text over a control and reports the outcome to its owner. A process-wide
 * pointer records the one open entry: open() confirms any earlier entry, adds the new one to the
 * frame and gives it the focus. Every close (confirm, cancel, silent, or removal from the window)
 * sets closed_ and detaches the owner before telling it, so the owner hears at most once. Keys and
 * mouse events edit the TextEditBuffer, then edited() rescrolls so the caret stays visible and
 * marks the view for redraw. Layout measures byte prefixes of the text with the shared
 * TextRenderer at the look's font size.
 */
#include "gui/CTextEntry.h"

#include <atomic>
#include <cmath>

#include "gui/CFontDesc.h"
#include "gui/CFrame.h"
#include "gui/draw/TextRenderer.h"

namespace orv {

namespace {

// Cleared only by compare_exchange against the entry itself, so an entry closing late never erases
// a newer entry's registration.
std::atomic<CTextEntry*> theOpenEntry{nullptr};

// Keeps a view alive while one of its own handlers may remove it from the frame.
class KeepAlive {
public:
    // Holding a reference for the scope's lifetime lets removeView(..., true) drop the frame's
    // reference without deleting the object mid-call.
    explicit KeepAlive(CBaseObject& object) : object_(object) { object_.remember(); }
    ~KeepAlive() { object_.forget(); }
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;

private:
    CBaseObject& object_;
};

constexpr double kDefaultFontSize = 12.0;

// Control with Alt is AltGr on Windows: a character, not a shortcut.
bool withControl(const VstKeyCode& key) {
    return (key.modifier & (MODIFIER_CONTROL | MODIFIER_COMMAND)) != 0 && (key.modifier & MODIFIER_ALTERNATE) == 0;
}
bool withShift(const VstKeyCode& key) { return (key.modifier & MODIFIER_SHIFT) != 0; }

// Ctrl+letter as a lower-case letter, whether a host sends the letter or its control code (1..26).
int32_t shortcutLetter(int32_t character) {
    // Control code 1 becomes 'a' and 3 becomes 'c'; 'C' also becomes 'c'; anything else passes
    // through unchanged.
    if (character >= 1 && character <= 26) return 'a' + character - 1;
    if (character >= 'A' && character <= 'Z') return character - 'A' + 'a';
    return character;
}

}  // namespace

CTextEntry* CTextEntry::openEntry() { return theOpenEntry.load(); }

CTextEntry* CTextEntry::open(CFrame* frame, CTextEntryOwner& owner, const CRect& size, const std::string& text,
                             const Look& look) {
    if (!frame) return nullptr;
    // Confirming closes the earlier entry and clears the pointer before the new one replaces it.
    if (CTextEntry* other = theOpenEntry.load()) other->confirm();
    auto* entry = new CTextEntry(owner, size, text, look);
    // The view is added first so it has a frame before it takes the focus.
    frame->addView(entry);
    theOpenEntry.store(entry);
    frame->setFocusView(entry);
    return entry;
}

CTextEntry::CTextEntry(CTextEntryOwner& owner, const CRect& size, const std::string& text, const Look& look)
    : CView(size), owner_(&owner), buffer_(kMaxCharacters), look_(look) {
    // Released again in the destructor.
    if (look_.font) look_.font->remember();
    setWantsFocus(true);
    buffer_.setText(text);
    scrollToCaret();
}

CTextEntry::~CTextEntry() {
    CTextEntry* self = this;
    // Covers an entry destroyed without ever finishing.
    theOpenEntry.compare_exchange_strong(self, nullptr);
    if (look_.font) look_.font->forget();
}

void CTextEntry::confirm() { finish(Ending::confirmed); }
void CTextEntry::cancel() { finish(Ending::cancelled); }
void CTextEntry::abandon() { finish(Ending::silent); }

void CTextEntry::finish(Ending ending) {
    // Repeated calls, including re-entrant ones from the owner's callback, do nothing.
    if (closed_) return;
    // finish removes and forgets this view, which may release the last reference while the
    // function is still running.
    KeepAlive alive(*this);
    closed_ = true;
    CTextEntry* self = this;
    theOpenEntry.compare_exchange_strong(self, nullptr);
    // The owner is detached before it is called, so removed(), triggered below, finds nothing to
    // notify, and draw stops asking for the owner's back.
    CTextEntryOwner* owner = owner_;
    owner_ = nullptr;
    // A silent ending notifies neither way.
    if (owner && ending == Ending::confirmed) owner->textEntryConfirmed(buffer_.text());
    if (owner && ending == Ending::cancelled) owner->textEntryCancelled();
    if (CFrame* frame = getFrame()) {
        frame->removeView(this, true);
        frame->takeKeyboardFocus();
    }
}

// Reached both when finish removes the entry (closed_ already set, nothing more happens) and when
// a container takes it away without finish.
bool CTextEntry::removed(CView* parent) {
    // The window closes under the entry: it ends as if cancelled.
    if (!closed_) {
        closed_ = true;
        CTextEntry* self = this;
        theOpenEntry.compare_exchange_strong(self, nullptr);
        if (CTextEntryOwner* owner = owner_) {
            owner_ = nullptr;
            owner->textEntryCancelled();
        }
    }
    return CView::removed(parent);
}

// Clicking elsewhere or any other focus loss commits the typed text.
void CTextEntry::looseFocus() { confirm(); }

// ---------------------------------------------------------------- layout

double CTextEntry::fontSize() const { return look_.font ? look_.font->getSize() : kDefaultFontSize; }

// `bytes` is a byte count, not a character count.
double CTextEntry::widthOf(size_t bytes) const {
    return TextRenderer::shared().width(buffer_.text().substr(0, bytes), fontSize());
}

// Example: 100 pixels of room and 60 of text give left+20 when centred, or right-61 when
// right-aligned, keeping a pixel for the caret.
double CTextEntry::textOrigin() const {
    const double full = widthOf(buffer_.text().size());
    const double room = getWidth();
    // Text that fills or overflows the room ignores alignment and starts left of the box by the
    // scroll amount.
    if (full >= room) return size_.left - scroll_;
    if (look_.align == kCenterText) return size_.left + (room - full) / 2.0;
    if (look_.align == kRightText) return size_.right - full - 1.0;
    return size_.left;
}

void CTextEntry::scrollToCaret() {
    const double full = widthOf(buffer_.text().size());
    // Example: text 300 wide, room 99, caret at 250 with no scroll: 250 > 99 sets scroll to 151,
    // within the cap of 300-99=201.
    const double room = getWidth() - 1.0;  // the caret's own pixel stays inside
    if (full <= room) {
        scroll_ = 0.0;
        return;
    }
    const double caretX = widthOf(buffer_.caret());
    if (caretX - scroll_ < 0.0) scroll_ = caretX;
    if (caretX - scroll_ > room) scroll_ = caretX - room;
    // The clamps keep the text's end from leaving empty space at the right and its start from
    // moving right of the box.
    if (scroll_ > full - room) scroll_ = full - room;
    if (scroll_ < 0.0) scroll_ = 0.0;
}

// Scans each byte offset that begins a UTF-8 character (continuation bytes are 10xxxxxx), plus the
// end, and returns the one whose pixel position is nearest x. Ties keep the earlier offset, and
// each offset is measured afresh.
size_t CTextEntry::positionAt(double x) const {
    const std::string& text = buffer_.text();
    const double origin = textOrigin();
    size_t best = 0;
    double bestDistance = std::fabs(x - origin);
    for (size_t i = 1; i <= text.size(); ++i) {
        if (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        const double distance = std::fabs(x - (origin + widthOf(i)));
        if (distance < bestDistance) best = i, bestDistance = distance;
    }
    return best;
}

// ---------------------------------------------------------------- drawing

void CTextEntry::draw(CDrawContext* context) {
    // The owner paints what the entry covers; after finish owner_ is null and this is skipped.
    if (owner_) owner_->drawTextEntryBack(context);
    const double origin = textOrigin();
    if (buffer_.hasSelection()) {
        CColor shade = look_.fontColor;
        // The selection is the font colour at a low alpha, floored and ceiled out to whole pixels.
        shade.alpha = 0x50;
        context->setFillColor(shade);
        context->drawRect(CRect(std::floor(origin + widthOf(buffer_.selectionStart())), size_.top,
                                std::ceil(origin + widthOf(buffer_.selectionEnd())), size_.bottom),
                          kDrawFilled);
    }
    context->setFont(look_.font);
    context->setFontColor(look_.fontColor);
    const double full = widthOf(buffer_.text().size());
    // Left-aligned because alignment is already in the origin; the rectangle spans the full text
    // width plus 2 from the rounded origin.
    context->drawString(buffer_.text(), CRect(std::round(origin), size_.top, std::round(origin) + full + 2.0, size_.bottom),
                        kLeftText);
    // The one-pixel caret shows only when nothing is selected, inset a pixel top and bottom.
    if (!buffer_.hasSelection()) {
        const double x = std::floor(origin + widthOf(buffer_.caret()));
        context->setFillColor(look_.fontColor);
        context->drawRect(CRect(x, size_.top + 1, x + 1, size_.bottom - 1), kDrawFilled);
    }
    setDirty(false);
}

void CTextEntry::edited() {
    scrollToCaret();
    setDirty(true);
}

// ---------------------------------------------------------------- mouse

CMouseEventResult CTextEntry::onMouseDown(CPoint& where, const CButtonState& buttons) {
    // Other buttons are swallowed without asking for drag or release events.
    if (!(buttons & kLButton)) return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    if (buttons & kDoubleClick) {
        buffer_.selectAll();
        edited();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    // Shift extends the selection from the current anchor; a plain click only places the caret.
    buffer_.moveTo(positionAt(where.x), (buttons & kShift) != 0);
    dragging_ = true;
    edited();
    return kMouseEventHandled;
}

CMouseEventResult CTextEntry::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    // Moves extend the selection only between a left-button press and its release.
    if (dragging_ && (buttons & kLButton)) {
        buffer_.moveTo(positionAt(where.x), true);
        edited();
    }
    return kMouseEventHandled;
}

CMouseEventResult CTextEntry::onMouseUp(CPoint& where, const CButtonState& buttons) {
    (void)where, (void)buttons;
    dragging_ = false;
    return kMouseEventHandled;
}

// ---------------------------------------------------------------- keys

void CTextEntry::copySelection() {
    // Nothing selected, or no frame or platform window, leaves the clipboard unchanged.
    if (!buffer_.hasSelection()) return;
    if (CFrame* frame = getFrame())
        if (PlatformWindow* window = frame->getPlatformWindow()) window->setClipboardText(buffer_.selectedText());
}

void CTextEntry::paste() {
    // The clipboard text goes through buffer_.insert at the caret, replacing any selection as the
    // buffer does.
    if (CFrame* frame = getFrame())
        if (PlatformWindow* window = frame->getPlatformWindow()) buffer_.insert(window->clipboardText());
}

// true for the four handled letters; onKeyDown ignores the result.
bool CTextEntry::handleShortcut(int32_t character) {
    switch (shortcutLetter(character)) {
        case 'a': buffer_.selectAll(); return true;
        case 'c': copySelection(); return true;
        // Cut is copy followed by erasing the selection.
        case 'x':
            copySelection();
            buffer_.eraseSelection();
            return true;
        case 'v': paste(); return true;
        default: return false;
    }
}

int32_t CTextEntry::onKeyDown(VstKeyCode& key) {
    // A closed entry gives keys back as unused (-1).
    if (closed_) return -1;
    // confirm() and cancel() remove and forget this view before this function returns.
    KeepAlive alive(*this);
    const bool shift = withShift(key);
    switch (key.virt) {
        case VKEY_RETURN:
        case VKEY_ENTER:
        // Returning right away skips edited() on an entry that has just closed.
        case VKEY_TAB: confirm(); return 1;
        case VKEY_ESCAPE: cancel(); return 1;
        case VKEY_LEFT: buffer_.moveLeft(shift); break;
        case VKEY_RIGHT: buffer_.moveRight(shift); break;
        case VKEY_HOME:
        // With a single line, Up and Down act as Home and End.
        case VKEY_UP: buffer_.moveHome(shift); break;
        case VKEY_END:
        case VKEY_DOWN: buffer_.moveEnd(shift); break;
        case VKEY_BACK: buffer_.eraseBackward(); break;
        case VKEY_DELETE: buffer_.eraseForward(); break;
        case VKEY_SPACE:
            // A space key with no character code still inserts a space.
            if (key.character == 0) buffer_.insert(" ");
            else buffer_.insert(TextEditBuffer::encode(key.character));
            break;
        default:
            // Ctrl shortcuts other than A, C, X and V do nothing, yet the key is still consumed.
            if (withControl(key)) {
                handleShortcut(key.character);
            } else if (key.character == '\r' || key.character == '\n' || key.character == '\t') {
                confirm();
                return 1;
            } else if (key.character == 27) {
                cancel();
                return 1;
            } else if (key.character == 8) {
                buffer_.eraseBackward();
            } else if (key.character > 0) {
                buffer_.insert(TextEditBuffer::encode(key.character));
            }
            break;
    }
    edited();
    // An open entry takes every key, so none reaches the host's own shortcuts meanwhile.
    return 1;
}

int32_t CTextEntry::onKeyUp(VstKeyCode& key) {
    (void)key;
    // Key-ups are consumed while the entry is open.
    return closed_ ? -1 : 1;
}

}  // namespace orv
