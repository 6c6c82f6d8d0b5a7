#pragma once

#include <atomic>
#include <cstdint>

namespace orv {

// Parameter values on their way from any thread (a host's audio thread automates) to the window's
// controls, which only the user-interface thread touches. A writer stores the value, then flags
// its index; the user-interface thread takes all flags at once and reads the values, so it always
// sees a value at least as new as the flag it took, and a value written later flags itself again.
class ParameterMirror {
public:
    static constexpr int32_t kCount = 32;

    void publish(int32_t index, float value) {
        if (index < 0 || index >= kCount) return;
        values_[index].store(value, std::memory_order_relaxed);
        pending_.fetch_or(1u << index, std::memory_order_release);
    }

    // Calls apply(index, value) for each index published since the last call, lowest first.
    template <typename Apply>
    void drain(Apply&& apply) {
        uint32_t mask = pending_.exchange(0, std::memory_order_acquire);
        for (int32_t index = 0; mask != 0; ++index, mask >>= 1)
            if (mask & 1u) apply(index, values_[index].load(std::memory_order_relaxed));
    }

    // Forgets what is pending (the window is about to read every value afresh).
    void clear() { pending_.store(0, std::memory_order_relaxed); }

private:
    std::atomic<float> values_[kCount] = {};
    std::atomic<uint32_t> pending_{0};
};

}  // namespace orv
