/*
 * Sets the look-ahead window, and clears the window and followers together.
 */
#include "engine/ReleasePath.h"

namespace orv {

void ReleasePath::setWindow(int lookAhead) {
    window_.setWindow(lookAhead);
}

void ReleasePath::reset() {
    window_.reset();
    followers_.reset();
}

}  // namespace orv
