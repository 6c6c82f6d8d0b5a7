#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/CParamDisplay.h"

namespace orv {

// A control that pops up a menu of entries when pressed; its value is the index of the entry
// chosen, and the listener hears of each choice. With kNoDrawStyle it draws nothing of its own (the
// window's artwork shows through); with kCheckStyle the current entry carries a check mark.
class COptionMenu : public CParamDisplay {
public:
    COptionMenu(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background = nullptr,
                int32_t style = 0);
    ~COptionMenu() override;

    void addEntry(const std::string& title);
    void removeAllEntry();
    int32_t getNbEntries() const { return static_cast<int32_t>(entries_.size()); }
    // False when there is no such entry.
    bool setEntryTitle(int32_t index, const std::string& title);
    std::string getEntryTitle(int32_t index) const;
    void setNbItemsPerColumn(int32_t count) { itemsPerColumn_ = count; }
    int32_t getNbItemsPerColumn() const { return itemsPerColumn_; }

    // The entry shown as current (and checked); the value follows. False when there is no such entry.
    bool setCurrent(int32_t index);
    int32_t getCurrentIndex() const { return current_; }
    // What the user's pick does: the entry becomes current and the listener hears of it.
    void choose(int32_t index);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    bool removed(CView* parent) override;

private:
    std::string displayText() override;

    std::vector<std::string> entries_;
    int32_t itemsPerColumn_ = 0;
    int32_t current_ = -1;
    // Lets a menu answer that arrives after this control is gone fall on the floor.
    std::shared_ptr<COptionMenu*> self_;
};

}  // namespace orv
