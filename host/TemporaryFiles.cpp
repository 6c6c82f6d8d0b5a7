#include "host/TemporaryFiles.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "host/RenderError.h"

namespace orvrender {

namespace {

// One slot per file being written at once: a few per render job.
constexpr int kSlots = 512;

enum SlotState : int { kFree, kFilling, kListed };

// The handler may run on any thread at any moment, so the list is fixed storage read through
// atomics: it sees a slot's path only once the path is complete.
struct Slot {
    std::atomic<int> state{kFree};
    char path[PATH_MAX];
};

Slot slots[kSlots];

extern "C" void removeListedAndEnd(int signal) {
    for (Slot& slot : slots)
        if (slot.state.load(std::memory_order_acquire) == kListed) unlink(slot.path);
    // End as the signal would have ended us, so the caller sees the interruption.
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    sigaction(signal, &plain, nullptr);
    raise(signal);
}

}  // namespace

void removeTemporariesOnSignals() {
    struct sigaction action {};
    action.sa_handler = removeListedAndEnd;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    for (const int signal : {SIGINT, SIGTERM}) sigaction(signal, &action, nullptr);
}

ListedTemporary::ListedTemporary(const std::string& path) {
    if (path.size() >= PATH_MAX) throw RenderError("path too long: " + path);
    for (int i = 0; i < kSlots; ++i) {
        int expected = kFree;
        if (!slots[i].state.compare_exchange_strong(expected, kFilling, std::memory_order_acq_rel)) continue;
        std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
        slots[i].state.store(kListed, std::memory_order_release);
        slot_ = i;
        return;
    }
    throw RenderError("too many files open for writing at once");
}

ListedTemporary::~ListedTemporary() { slots[slot_].state.store(kFree, std::memory_order_release); }

}  // namespace orvrender
