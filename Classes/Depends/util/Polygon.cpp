/*
 * Decides whether a point lies inside an outline by counting the edges to its right.
 */
#include "Depends/util/Polygon.h"

#include <algorithm>

bool ptInPolygon(stage::Vec2 point, Polygon polygon) {
    const int n = polygon.getVecNum();
    int crossings = 0;
    for (int i = 0; i < n; ++i) {
        const stage::Vec2 a = polygon.getVectAt(i);
        // The modulo joins the last point to the first.
        const stage::Vec2 b = polygon.getVectAt((i + 1) % n);
        // A horizontal edge would divide by zero below.
        if (a.y == b.y) continue;
        if (point.y < std::min(a.y, b.y) || point.y >= std::max(a.y, b.y)) continue;
        const float x = (point.y - a.y) * (b.x - a.x) / (b.y - a.y) + a.x;
        if (point.x < x) ++crossings;
    }
    return (crossings & 1) == 1;
}
