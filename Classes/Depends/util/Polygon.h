// A closed outline of 2-D points and the even-odd point test the touch sprites hit-test with.
// Global on purpose: the sprites of the kit and the game share it.
#ifndef KIDS_POLYGON_H
#define KIDS_POLYGON_H

#include <initializer_list>
#include <vector>

#include "stage/base/types.h"

class Polygon {
public:
    Polygon() = default;
    Polygon(std::initializer_list<stage::Vec2> points) : m_vPoints(points) {}
    explicit Polygon(const std::vector<stage::Vec2>& points) : m_vPoints(points) {}

    void addVec(const stage::Vec2& point) { m_vPoints.push_back(point); }
    // i must lie in 0 .. getVecNum() - 1.
    stage::Vec2 getVectAt(int i) const { return m_vPoints.at(size_t(i)); }
    int getVecNum() const { return int(m_vPoints.size()); }

private:
    std::vector<stage::Vec2> m_vPoints;
};

// Even-odd rule. Each non-horizontal edge counts when the point's height lies in
// [lower end, upper end) and the point is strictly left of the edge, so of a box's borders the
// left and bottom ones are inside and the right and top ones outside: neighbouring sprites
// never both claim a touch on their shared border.
bool ptInPolygon(stage::Vec2 point, Polygon polygon);

#endif
