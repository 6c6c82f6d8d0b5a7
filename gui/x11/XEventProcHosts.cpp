/*
 * Keeps a process-wide list of window ids paired with their X11Window objects, guarded by one
 * mutex, and stores the address of dispatch in each registered window's _XEventProc property so
 * that a host can hand events straight to it. add registers the pair and then writes the property;
 * remove drops every entry for an id. dispatch and withWindow look entries up under the same lock.
 */
#include "gui/x11/XEventProcHosts.h"

#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include "gui/x11/X11Window.h"

namespace orv::XEventProcHosts {
namespace {

struct Windows {
    std::mutex mutex;
    std::vector<std::pair<Window, X11Window*>> byId;
};

Windows& windows() {
    // A function-local static, so the list is built on its first use.
    static Windows all;
    return all;
}

}  // namespace

void add(Display* display, Window window, X11Window& target) {
    {
        Windows& all = windows();
        std::lock_guard<std::mutex> lock(all.mutex);
        all.byId.emplace_back(window, &target);
    }
    const Atom property = XInternAtom(display, "_XEventProc", False);
    const uint64_t address = reinterpret_cast<uintptr_t>(&dispatch);
    // Example: address 0x00007f1234567890 gives the items 0x34567890 and 0x7f12. The item count
    // sizeof(void*) / 4 writes only the first item in a 32-bit process.
    const long halves[2] = {static_cast<long>(address & 0xffffffffu), static_cast<long>(address >> 32)};
    XChangeProperty(display, window, property, property, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(halves), sizeof(void*) / 4);
}

void remove(Window window) {
    Windows& all = windows();
    std::lock_guard<std::mutex> lock(all.mutex);
    std::erase_if(all.byId, [window](const auto& entry) { return entry.first == window; });
}

void dispatch(XEvent* event) {
    if (!event) return;
    X11Window* target = nullptr;
    {
        Windows& all = windows();
        std::lock_guard<std::mutex> lock(all.mutex);
        // There is no break, so when an id was added twice the last entry wins.
        for (const auto& [window, object] : all.byId)
            if (window == event->xany.window) target = object;
    }
    if (target) target->dispatchHostEvent(*event);
}

bool withWindow(Window window, const std::function<void(X11Window&)>& use) {
    Windows& all = windows();
    std::lock_guard<std::mutex> lock(all.mutex);
    for (const auto& [id, object] : all.byId) {
        if (id == window) {
            // The lock is still held while use runs, so a remove of this window waits until use
            // returns.
            use(*object);
            return true;
        }
    }
    return false;
}

}  // namespace orv::XEventProcHosts
