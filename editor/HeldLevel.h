#pragma once

#include <cstdint>

namespace orv {

// A meter's held value in dB: it stays for a hold time, then moves at a fixed rate for the time
// past the hold. Time is whatever the caller's ticks say, so nothing here waits or reads a clock.
struct HeldLevel {
    // Longer gaps (the first draw after a start, a stalled window) count as this long: enough to
    // empty any bar, and never so large that a wrapped tick difference turns into a long hold.
    static constexpr uint32_t kLongestGapMs = 60000;

    float db;
    int32_t holdMs;

    // Ages the value by `elapsedMs`; past the hold it moves by `dbPerSecond` (negative: falls)
    // for each second beyond.
    void age(uint32_t elapsedMs, float dbPerSecond) {
        holdMs -= static_cast<int32_t>(elapsedMs < kLongestGapMs ? elapsedMs : kLongestGapMs);
        if (holdMs <= 0) {
            db -= static_cast<float>(holdMs) * dbPerSecond / 1000.0f;
            holdMs = 0;
        }
    }
    void hold(float newDb, int32_t forMs) {
        db = newDb;
        holdMs = forMs;
    }
};

}  // namespace orv
