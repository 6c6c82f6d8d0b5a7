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
    const DoublePair own = pairOf(1.0 - linkAmount), link = pairOf(linkAmount);
    // At link 1 both channels follow the louder one, at 0 each follows itself.
    window_.run(magnitude, level, count, [own, link](DoublePair peak) {
        const DoublePair louder = larger(lefts(peak, peak), rights(peak, peak));  // left > right ? left : right
        return own * peak + louder * link;
    });
    followers_.run(level, release, count, banks, secondOrder);
}

}  // namespace orv
