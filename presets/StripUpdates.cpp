/*
 * Collects the strip's pending changes from any thread under the lock. apply then hands them to
 * the strip in one batch. attach and detach clear the batch and record which thread is the
 * user-interface one.
 */
#include "presets/StripUpdates.h"

#include "presets/PresetStrip.h"

namespace orv {

void StripUpdates::attach() {
    std::lock_guard<std::mutex> guard(lock_);
    uiThread_ = std::this_thread::get_id();
    pending_ = Pending{};
}

void StripUpdates::detach() {
    std::lock_guard<std::mutex> guard(lock_);
    uiThread_.reset();
    pending_ = Pending{};
}

bool StripUpdates::onUserInterfaceThread() const {
    std::lock_guard<std::mutex> guard(lock_);
    // False before attach and after detach, on every thread.
    return uiThread_ && *uiThread_ == std::this_thread::get_id();
}

void StripUpdates::showName(const char* name) {
    if (!name) return;
    std::lock_guard<std::mutex> guard(lock_);
    pending_.name = name;
    // Selected earlier in the same batch: that entry gets the title even if another is selected later.
    if (pending_.selected)
        pending_.titles[static_cast<size_t>(*pending_.selected)] = name;
    else
        pending_.currentTitle = name;
}

void StripUpdates::showTitle(int32_t index, const char* title) {
    // Out-of-range indices and null titles are dropped here, so apply never indexes past titles.
    if (!title || index < 0 || index >= kNumStoredPrograms) return;
    std::lock_guard<std::mutex> guard(lock_);
    pending_.titles[static_cast<size_t>(index)] = title;
}

void StripUpdates::select(int32_t index) {
    if (index < 0 || index >= kNumStoredPrograms) return;
    std::lock_guard<std::mutex> guard(lock_);
    pending_.selected = index;
}

void StripUpdates::apply(PresetStrip& strip) {
    Pending taken;
    {
        std::lock_guard<std::mutex> guard(lock_);
        // The batch is taken under the lock and applied outside it, so other threads can post
        // while the strip updates.
        taken = std::move(pending_);
        // A moved-from optional still holds a value, so the batch must be reset explicitly.
        pending_ = Pending{};
    }
    // Example: with entry 2 current, showName("Warm") then select(5) retitles entry 2, checks 5
    // and shows "Warm" in the field.
    if (taken.currentTitle) strip.setCurrentTitle(taken.currentTitle->c_str());
    for (int32_t i = 0; i < kNumStoredPrograms; ++i)
        if (const auto& title = taken.titles[static_cast<size_t>(i)]) strip.setTitle(i, title->c_str());
    if (taken.selected) strip.select(*taken.selected);
    if (taken.name) strip.setName(taken.name->c_str());
}

}  // namespace orv
