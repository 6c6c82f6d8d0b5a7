/*
 * A point of two double coordinates compared for exact equality; offset shifts it in place and
 * returns it, so shifts chain.
 */
#pragma once

namespace orv {

using CCoord = double;

struct CPoint {
    CCoord x = 0.0;
    CCoord y = 0.0;

    CPoint() = default;
    CPoint(CCoord px, CCoord py) : x(px), y(py) {}
    bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
    bool operator!=(const CPoint& o) const { return !(*this == o); }
    CPoint& offset(CCoord dx, CCoord dy) {
        x += dx;
        y += dy;
        return *this;
    }
};

}  // namespace orv
