/*
 * The menu control keeps a list of entry titles and the index of the current one. Its value
 * mirrors that index, and its max tracks the entry count so the index is never clamped. A press
 * asks the native window for a pop-up. The answer reaches the control only through a weak handle,
 * which the destructor and removed() void. A valid choice becomes current and reaches the listener
 * as a complete gesture.
 */
#include "gui/COptionMenu.h"

#include <cmath>

#include "gui/CFrame.h"

namespace orv {

COptionMenu::COptionMenu(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
                         int32_t style)
    : CParamDisplay(size, background, style), self_(std::make_shared<COptionMenu*>(this)) {
    setListener(listener);
    setTag(tag);
    // With no entries the range is 0..0, so any value clamps to 0.
    setMax(0.0f);
}

// The pointer the weak handle leads to is nulled, so a menu answer arriving later finds no
// control.
COptionMenu::~COptionMenu() { *self_ = nullptr; }

void COptionMenu::addEntry(const std::string& title) {
    entries_.push_back(title);
    // Three entries give max 2, so setValue(2) is kept as is.
    setMax(static_cast<float>(entries_.size() - 1));
}

void COptionMenu::removeAllEntry() {
    entries_.clear();
    // An index of -1 means no entry is current, and the display text is then empty.
    current_ = -1;
    setMax(0.0f);
    setValue(0.0f);
}

bool COptionMenu::setEntryTitle(int32_t index, const std::string& title) {
    if (index < 0 || index >= getNbEntries()) return false;
    entries_[static_cast<size_t>(index)] = title;
    setDirty(true);
    return true;
}

std::string COptionMenu::getEntryTitle(int32_t index) const {
    if (index < 0 || index >= getNbEntries()) return {};
    return entries_[static_cast<size_t>(index)];
}

bool COptionMenu::setCurrent(int32_t index) {
    if (index < 0 || index >= getNbEntries()) return false;
    current_ = index;
    setValue(static_cast<float>(index));
    // The explicit redraw covers a choice whose index equals the old value, which setValue alone
    // would not mark dirty.
    setDirty(true);
    return true;
}

void COptionMenu::choose(int32_t index) {
    // An invalid index starts no gesture and tells nobody.
    if (!setCurrent(index)) return;
    beginEdit();
    valueChanged();
    endEdit();
}

std::string COptionMenu::displayText() { return getEntryTitle(current_); }

void COptionMenu::draw(CDrawContext* context) {
    if (style_ & kNoDrawStyle) {
        setDirty(false);
        return;
    }
    drawBack(context);
    if (!(style_ & kNoTextStyle)) drawText(context, displayText());
    setDirty(false);
}

CMouseEventResult COptionMenu::onMouseDown(CPoint& where, const CButtonState& buttons) {
    (void)where;
    if (!(buttons & (kLButton | kRButton)) || entries_.empty()) return kMouseEventNotHandled;
    CFrame* frame = getFrame();
    PlatformWindow* window = frame ? frame->getPlatformWindow() : nullptr;
    // Headless frames accept the press but pop up nothing.
    if (!window) return kMouseEventHandled;
    PopupMenuRequest request;
    request.itemsPerColumn = itemsPerColumn_;
    for (size_t i = 0; i < entries_.size(); ++i)
        request.entries.push_back({entries_[i], (style_ & kCheckStyle) && static_cast<int32_t>(i) == current_});
    // The anchor is rounded outward: a left edge of 10.6 becomes 10 and a right edge of 50.2
    // becomes 51.
    request.anchor = PixelRect{static_cast<int32_t>(std::floor(size_.left)), static_cast<int32_t>(std::floor(size_.top)),
                               static_cast<int32_t>(std::ceil(size_.right)), static_cast<int32_t>(std::ceil(size_.bottom))};
    std::weak_ptr<COptionMenu*> self = self_;
    window->popupMenu(request, [self](int32_t chosen) {
        const std::shared_ptr<COptionMenu*> menu = self.lock();
        // A negative answer changes nothing.
        if (menu && *menu && chosen >= 0) (*menu)->choose(chosen);
    });
    // This result tells the frame not to send moves or the release to this control.
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

bool COptionMenu::removed(CView* parent) {
    // A menu still open answers nobody once its control has left the window.
    *self_ = nullptr;
    self_ = std::make_shared<COptionMenu*>(this);
    return CParamDisplay::removed(parent);
}

}  // namespace orv
