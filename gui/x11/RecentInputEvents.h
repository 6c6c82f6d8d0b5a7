#pragma once

#include <X11/Xlib.h>

#include <array>
#include <cstddef>

namespace orv {

// A host that dispatches our window's events itself (_XEventProc) may hand us input that our own
// connection also read. The server stamps both copies alike, so the copy is recognised by its
// type, time, position, state and button or key, coming by the other road: each road brings every
// event at most once, and one event can look like another (the keyboard's own release and press
// pairs carry one time).
class RecentInputEvents {
public:
    enum class Road { ownConnection, host };

    // True when the event already came by the other road (and it is forgotten then); otherwise
    // remembers it. Events without a time stamp (exposures, focus changes) are never copies.
    bool seenBefore(const XEvent& event, Road road);

private:
    struct Signature {
        int type = 0;
        Time time = 0;
        int x = 0;
        int y = 0;
        unsigned int state = 0;
        unsigned int detail = 0;
        bool operator==(const Signature&) const = default;
    };
    struct Seen {
        Signature signature;
        Road road = Road::ownConnection;
        bool valid = false;
    };
    static constexpr size_t kRemembered = 16;
    std::array<Seen, kRemembered> recent_{};
    size_t next_ = 0;
};

}  // namespace orv
