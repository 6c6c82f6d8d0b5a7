/*
 * Routes X protocol errors on displays that have an open trap away from the handler otherwise in
 * place and records their codes. A single process-wide list holds each open trap as its display
 * and the place its code goes, under a mutex. The first trap to open installs recordError and
 * keeps the previous handler; the last to close restores it. syncFailed forces a round trip so
 * errors from earlier requests have arrived before the check.
 */
#include "gui/x11/XErrorTrap.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace orv {
namespace {

struct ActiveTraps {
    std::mutex mutex;
    XErrorHandler previous = nullptr;
    std::vector<std::pair<Display*, int*>> traps;  // display, where its error code goes
};

ActiveTraps& activeTraps() {
    static ActiveTraps active;
    return active;
}

// An error on a trapped display sets the code of every trap open on it; errors of other displays
// go to the previous handler, or are dropped when there was none.
int recordError(Display* display, XErrorEvent* error) {
    XErrorHandler forward = nullptr;
    {
        ActiveTraps& active = activeTraps();
        std::lock_guard<std::mutex> lock(active.mutex);
        bool ours = false;
        for (auto& [trapped, code] : active.traps) {
            if (trapped == display) {
                *code = error->error_code;
                ours = true;
            }
        }
        if (!ours) forward = active.previous;
    }
    return forward ? forward(display, error) : 0;
}

}  // namespace

XErrorTrap::XErrorTrap(Display* display) : display_(display) {
    ActiveTraps& active = activeTraps();
    std::lock_guard<std::mutex> lock(active.mutex);
    // Only the first trap installs the handler, so nested traps share it.
    if (active.traps.empty()) active.previous = XSetErrorHandler(recordError);
    active.traps.emplace_back(display_, &errorCode_);
}

XErrorTrap::~XErrorTrap() {
    ActiveTraps& active = activeTraps();
    std::lock_guard<std::mutex> lock(active.mutex);
    // Each trap's entry is found by its display and the address of its own code, so traps on one
    // display close independently.
    auto mine = std::find(active.traps.begin(), active.traps.end(), std::make_pair(display_, &errorCode_));
    if (mine != active.traps.end()) active.traps.erase(mine);
    if (active.traps.empty()) {
        XErrorHandler current = XSetErrorHandler(active.previous);
        // Someone installed a handler of their own meanwhile: theirs stays.
        if (current != recordError) XSetErrorHandler(current);
        active.previous = nullptr;
    }
}

bool XErrorTrap::syncFailed() {
    XSync(display_, False);
    return failed();
}

}  // namespace orv
