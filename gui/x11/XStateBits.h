#pragma once

#include <cstdint>
#include <initializer_list>

namespace orv {

// The bits of an X event's state word turned into bits of ours, one pair of masks at a time.
struct StateBit {
    unsigned int x;
    uint32_t ours;
};

inline uint32_t translateStateBits(unsigned int state, std::initializer_list<StateBit> bits) {
    uint32_t translated = 0;
    for (const StateBit& bit : bits)
        if (state & bit.x) translated |= bit.ours;
    return translated;
}

}  // namespace orv
