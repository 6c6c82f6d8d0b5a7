/*
 * Provides the half-open rectangle arithmetic used for clipping and update regions. Any rectangle
 * with no area counts as empty, and `intersection` returns the all-zero rectangle then.
 */
#pragma once

#include <algorithm>

#include "gui/PlatformWindow.h"

namespace orv {

inline bool isEmpty(const PixelRect& r) { return r.right <= r.left || r.bottom <= r.top; }

inline PixelRect intersection(const PixelRect& a, const PixelRect& b) {
    PixelRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
    if (isEmpty(r)) return PixelRect{};
    return r;
}

// The smallest rectangle holding both; an empty one adds nothing.
inline PixelRect unionOf(const PixelRect& a, const PixelRect& b) {
    if (isEmpty(a)) return b;
    if (isEmpty(b)) return a;
    return PixelRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                     std::max(a.bottom, b.bottom)};
}

// Rectangles that only share an edge do not overlap: {0,0,10,10} and {10,0,20,10} intersect at
// left = right = 10.
inline bool overlaps(const PixelRect& a, const PixelRect& b) { return !isEmpty(intersection(a, b)); }

}  // namespace orv
