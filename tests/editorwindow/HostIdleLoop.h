// A host's side while the editor is open: its idle calls (with its own event or message loop in
// `idleOnce`), and what it heard of the editor's automation.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

#include "support/VstHost.h"

namespace orvtest {

template <class IdleOnce>
void idleFor(IdleOnce idleOnce, int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) idleOnce();
}

// False when `done` never holds (after a generous bound, so a slow machine fails no good test).
template <class IdleOnce, class Done>
bool idleUntil(IdleOnce idleOnce, Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        idleOnce();
    }
    return true;
}

// How many audioMasterAutomate of `parameter` the host received.
inline size_t automationsOf(TestHost& host, int32_t parameter) {
    size_t n = 0;
    for (const auto& r : host.requests()) n += r.opcode == audioMasterAutomate && r.index == parameter;
    return n;
}

}  // namespace orvtest
