#pragma once

#include <algorithm>
#include <cmath>

#include "gui/CPoint.h"
#include "gui/PlatformWindow.h"

namespace orv {

// Left, top, right, bottom in window pixels; a point is inside when left <= x < right and
// top <= y < bottom.
struct CRect {
    CCoord left = 0.0;
    CCoord top = 0.0;
    CCoord right = 0.0;
    CCoord bottom = 0.0;

    CRect() = default;
    CRect(CCoord l, CCoord t, CCoord r, CCoord b) : left(l), top(t), right(r), bottom(b) {}

    CCoord getWidth() const { return right - left; }
    CCoord getHeight() const { return bottom - top; }
    bool isEmpty() const { return right <= left || bottom <= top; }
    CPoint getTopLeft() const { return CPoint(left, top); }
    bool operator==(const CRect& o) const { return left == o.left && top == o.top && right == o.right && bottom == o.bottom; }
    bool operator!=(const CRect& o) const { return !(*this == o); }

    bool pointInside(const CPoint& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    // True when the two share any point, edges included.
    bool touches(const CRect& o) const { return left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom; }
    bool rectOverlap(const CRect& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
    CRect& offset(CCoord dx, CCoord dy) {
        left += dx, right += dx, top += dy, bottom += dy;
        return *this;
    }
    // Intersection with o (empty rectangles stay where they are).
    CRect& bound(const CRect& o) {
        left = std::max(left, o.left), top = std::max(top, o.top);
        right = std::max(left, std::min(right, o.right)), bottom = std::max(top, std::min(bottom, o.bottom));
        return *this;
    }
    CRect& unite(const CRect& o) {
        if (o.isEmpty()) return *this;
        if (isEmpty()) return *this = o;
        left = std::min(left, o.left), top = std::min(top, o.top);
        right = std::max(right, o.right), bottom = std::max(bottom, o.bottom);
        return *this;
    }
    // The whole pixels this rectangle touches.
    PixelRect pixels() const {
        return PixelRect{static_cast<int32_t>(std::floor(left)), static_cast<int32_t>(std::floor(top)),
                         static_cast<int32_t>(std::ceil(right)), static_cast<int32_t>(std::ceil(bottom))};
    }
    static CRect of(const PixelRect& r) { return CRect(r.left, r.top, r.right, r.bottom); }
};

}  // namespace orv
