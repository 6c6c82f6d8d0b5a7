/*
 * Detects an input event that arrives a second time by the other road, using a ring of the last 16
 * time-stamped events. Each event is reduced to a signature of its type, time, position, state and
 * detail; a match from the other road is consumed, and anything else overwrites the oldest slot.
 */
#include "gui/x11/RecentInputEvents.h"

#include <algorithm>

namespace orv {

bool RecentInputEvents::seenBefore(const XEvent& event, Road road) {
    Signature signature;
    signature.type = event.type;
    switch (event.type) {
        case ButtonPress:
        case ButtonRelease:
            // For buttons the detail is the button, for keys the keycode, and for crossings the
            // mode; motion has none.
            signature = {event.type, event.xbutton.time, event.xbutton.x, event.xbutton.y, event.xbutton.state,
                         event.xbutton.button};
            break;
        case KeyPress:
        case KeyRelease:
            signature = {event.type, event.xkey.time, event.xkey.x, event.xkey.y, event.xkey.state,
                         event.xkey.keycode};
            break;
        case MotionNotify:
            signature = {event.type, event.xmotion.time, event.xmotion.x, event.xmotion.y, event.xmotion.state, 0};
            break;
        case EnterNotify:
        case LeaveNotify:
            signature = {event.type, event.xcrossing.time, event.xcrossing.x, event.xcrossing.y,
                         event.xcrossing.state, static_cast<unsigned int>(event.xcrossing.mode)};
            break;
        default:
            return false;
    }
    // Events a host made up itself may carry no time: nothing to tell them apart by.
    if (signature.time == CurrentTime) return false;
    auto copy = std::find_if(recent_.begin(), recent_.end(), [&](const Seen& seen) {
        // Only a copy from the other road matches, so two alike events by one road both count as
        // new.
        return seen.valid && seen.road != road && seen.signature == signature;
    });
    if (copy != recent_.end()) {
        // Clearing the slot makes sure a match is used only once: a third alike event is treated
        // as new.
        copy->valid = false;
        return true;
    }
    recent_[next_] = {signature, road, true};
    // Once 16 events are stored, the oldest slot is overwritten.
    next_ = (next_ + 1) % kRemembered;
    return false;
}

}  // namespace orv
