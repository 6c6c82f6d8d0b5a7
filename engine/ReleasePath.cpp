#include "engine/ReleasePath.h"

namespace orv {

void ReleasePath::setWindow(int lookAhead) {
    window_.setWindow(lookAhead);
}

void ReleasePath::reset() {
    window_.reset();
    followers_.reset();
}

void ReleasePath::run(const StereoPair* magnitude, StereoPair* release, int count, double linkAmount,
                      const FollowerBanks& banks, bool secondOrder) {
    StereoPair level[kMaxRun];
    window_.run(magnitude, level, count);
    const DoublePair own = pairOf(1.0 - linkAmount);
    for (int i = 0; i < count; ++i) {
        const DoublePair peak = load(level[i]);
        // At link 1 both channels follow the louder one, at 0 each follows itself.
        const double peakL = left(peak), peakR = right(peak);
        const double shared = (peakL > peakR ? peakL : peakR) * linkAmount;
        store(level[i], own * peak + pairOf(shared));
    }
    followers_.run(level, release, count, banks, secondOrder);
}

}  // namespace orv
