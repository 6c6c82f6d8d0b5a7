#pragma once

#include <X11/Xlib.h>

namespace orv {

// While a trap lives, X protocol errors on its display are recorded instead of reaching the
// process's error handler (Xlib's default one ends the process, and it is the host's process).
// Errors on other connections go on to the handler installed before. Traps nest and may live on
// several threads at once; the last one to end puts the earlier handler back.
class XErrorTrap {
public:
    explicit XErrorTrap(Display* display);
    ~XErrorTrap();
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

    // Waits until the server has handled every request sent so far; true when any failed.
    bool syncFailed();
    bool failed() const { return errorCode_ != 0; }

private:
    Display* display_;
    int errorCode_ = 0;
};

}  // namespace orv
