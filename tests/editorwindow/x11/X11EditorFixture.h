// A Linux host's side of an open editor: the test's X11 windows, the loaded plug-in, and the idle
// calls such a host makes (its own X connection synced first, then effEditIdle).
#pragma once

#include "X11Fixture.h"

#include <chrono>
#include <thread>

#include "HostIdleLoop.h"
#include "support/VstHost.h"

namespace orvtest {

class X11EditorFixture : public X11Fixture {
protected:
    void idleOnce() {
        XSync(host, False);
        plugin.dispatch(effEditIdle);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    void idleFor(int milliseconds) { orvtest::idleFor([this] { idleOnce(); }, milliseconds); }
    template <class Done>
    bool idleUntil(Done done) {
        return orvtest::idleUntil([this] { idleOnce(); }, done);
    }

    TestHost plugin;
};

}  // namespace orvtest
