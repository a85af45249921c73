// The even-odd point test that every touch sprite hit-tests with.
#include <gtest/gtest.h>

#include "Depends/util/Polygon.h"

using stage::Vec2;

namespace {

// One probe point; the text in what is used only to name the point when a check fails.
struct Case {
    const char* what;
    Vec2 point;
    bool inside;
};

// Uses EXPECT rather than ASSERT, so one wrong point does not hide the results of those after it.
void expectCases(const Polygon& polygon, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(ptInPolygon(c.point, polygon), c.inside)
            << c.what << " (" << c.point.x << ", " << c.point.y << ")";
    }
}

// Pins the half-open border rule: of two boxes sharing an edge, exactly one owns a point on it.
// Here x = 100 is outside, but it would be the left border of a box starting there. A corner
// counts as inside only when both its borders do, which leaves just the bottom-left one.
TEST(PtInPolygon, AxisAlignedBoxTakesLeftAndBottomBordersOnly) {
    const Polygon box{Vec2(0, 0), Vec2(100, 0), Vec2(100, 50), Vec2(0, 50)};
    expectCases(box, {
                         {"centre", Vec2(50, 25), true},
                         {"bottom-left corner", Vec2(0, 0), true},
                         {"left border", Vec2(0, 25), true},
                         {"bottom border", Vec2(50, 0), true},
                         {"just inside the top-right corner", Vec2(99.9f, 49.9f), true},
                         {"right border", Vec2(100, 25), false},
                         {"top border", Vec2(50, 50), false},
                         {"top-left corner", Vec2(0, 50), false},
                         {"bottom-right corner", Vec2(100, 0), false},
                         {"just left of the box", Vec2(-0.1f, 25), false},
                         {"just below the box", Vec2(50, -0.1f), false},
                         {"far right at a height inside", Vec2(500, 25), false},
                     });
}

// A point is inside when its x and y distances from (50, 50) add up to less than 50: (74, 74)
// gives 48, (76, 76) gives 52. The probes at height 50 are level with the two side tips, where a
// vertex shared by two edges must not be counted twice.
TEST(PtInPolygon, DiamondMissesTheCornersOfItsBoundingBox) {
    const Polygon diamond{Vec2(50, 0), Vec2(100, 50), Vec2(50, 100), Vec2(0, 50)};
    expectCases(diamond, {
                             {"centre", Vec2(50, 50), true},
                             {"near the right tip", Vec2(95, 50), true},
                             {"near the bottom tip", Vec2(50, 5), true},
                             {"just inside an edge", Vec2(74, 74), true},
                             {"just outside an edge", Vec2(76, 76), false},
                             {"bottom-left box corner", Vec2(5, 5), false},
                             {"bottom-right box corner", Vec2(95, 5), false},
                             {"top-right box corner", Vec2(95, 95), false},
                             {"top-left box corner", Vec2(5, 95), false},
                         });
}

// No edges means no crossings, an even count. The flat outline has only horizontal edges, which
// never pass from below a point's height to above it, so even a point lying on the line is
// outside.
TEST(PtInPolygon, EmptyAndFlatPolygonsContainNothing) {
    const std::vector<Case> probes = {
        {"origin", Vec2(0, 0), false}, {"on the line", Vec2(5, 0), false}, {"above", Vec2(5, 1), false}};
    expectCases(Polygon(), probes);
    expectCases(Polygon{Vec2(0, 0), Vec2(10, 0), Vec2(20, 0)}, probes);
    expectCases(Polygon{Vec2(3, 3)}, {{"the single point", Vec2(3, 3), false}});
}

TEST(PtInPolygon, ConcaveOutlineCountsCrossings) {
    // A "U": the notch between the arms is outside.
    const Polygon u{Vec2(0, 0),   Vec2(30, 0),  Vec2(30, 30), Vec2(20, 30),
                    Vec2(20, 10), Vec2(10, 10), Vec2(10, 30), Vec2(0, 30)};
    // At height 20 the outline is crossed at x = 0, 10, 20 and 30. To the right of the left arm's
    // point lie three crossings, of the notch's two, and of the right arm's one, so only the notch
    // is even. A bounding-box test would wrongly accept it.
    expectCases(u, {
                       {"left arm", Vec2(5, 20), true},
                       {"right arm", Vec2(25, 20), true},
                       {"base", Vec2(15, 5), true},
                       {"notch", Vec2(15, 20), false},
                   });
}

}  // namespace
