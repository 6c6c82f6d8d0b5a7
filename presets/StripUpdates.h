#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "presets/ProgramRecord.h"

namespace orv {

class PresetStrip;

// What the name field and the program menu are to show, on its way from whichever thread loaded
// programs (a host sets its chunk on a thread of its own) to the strip, which only the
// user-interface thread touches. Changes made on that thread reach the strip at once; the others
// wait for its next idle. Only the latest of each change is kept, so nothing grows while no idle
// comes. The lock is the strip's own and never met on the audio path.
class StripUpdates {
public:
    // The window opened on the calling thread; what was pending belongs to the window before.
    void attach();
    void detach();
    bool onUserInterfaceThread() const;

    void showName(const char* name);
    void showTitle(int32_t index, const char* title);
    void select(int32_t index);

    // Applies what is pending to the strip (user-interface thread only).
    void apply(PresetStrip& strip);

private:
    struct Pending {
        std::array<std::optional<std::string>, kNumStoredPrograms> titles;
        std::optional<int32_t> selected;
        std::optional<std::string> name;
        // A name shown before any selection titles the entry that was current then.
        std::optional<std::string> currentTitle;
    };

    mutable std::mutex lock_;
    std::optional<std::thread::id> uiThread_;
    Pending pending_;
};

}  // namespace orv
