// The view's design-resolution maths under the no-border policy, and the mapping between window
// pixels (y down) and world coordinates (y up).
#include <gtest/gtest.h>

#include "stage.h"
#include "support/headless.h"

using namespace stage;

namespace {

struct MetricsCase {
    Size frame;
    Size design;
    float scale;
    Size visible;
    Vec2 origin;
};

class NoBorderMetrics : public test_support::HeadlessTest, public ::testing::WithParamInterface<MetricsCase> {
public:
    Size frameSize() const override { return GetParam().frame; }
};

TEST_P(NoBorderMetrics, FillTheFrameAndCentreTheDesign) {
    const MetricsCase& c = GetParam();
    GLView* v = view();
    ASSERT_EQ(v->getFrameSize(), c.frame);
    v->setDesignResolutionSize(c.design.width, c.design.height, ResolutionPolicy::NO_BORDER);
    EXPECT_NEAR(v->getScaleX(), c.scale, 1e-4f);
    EXPECT_NEAR(v->getScaleY(), c.scale, 1e-4f);
    EXPECT_NEAR(director()->getVisibleSize().width, c.visible.width, 1e-2f);
    EXPECT_NEAR(director()->getVisibleSize().height, c.visible.height, 1e-2f);
    EXPECT_NEAR(director()->getVisibleOrigin().x, c.origin.x, 1e-2f);
    EXPECT_NEAR(director()->getVisibleOrigin().y, c.origin.y, 1e-2f);
    EXPECT_EQ(director()->getWinSize(), c.design);

    // The corners of the window are the corners of the visible area.
    const Vec2 topLeft = v->windowToWorld(Vec2(0, 0));
    const Vec2 bottomRight = v->windowToWorld(Vec2(c.frame.width, c.frame.height));
    EXPECT_NEAR(topLeft.x, c.origin.x, 1e-2f);
    EXPECT_NEAR(topLeft.y, c.origin.y + c.visible.height, 1e-2f);
    EXPECT_NEAR(bottomRight.x, c.origin.x + c.visible.width, 1e-2f);
    EXPECT_NEAR(bottomRight.y, c.origin.y, 1e-2f);
    // And back.
    for (Vec2 world : {Vec2(0, 0), Vec2(320, 480), Vec2(c.design.width, c.design.height), Vec2(12.5f, 900)}) {
        const Vec2 round = v->windowToWorld(v->worldToWindow(world));
        EXPECT_NEAR(round.x, world.x, 1e-2f);
        EXPECT_NEAR(round.y, world.y, 1e-2f);
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, NoBorderMetrics,
                         ::testing::Values(
                             // The game's own setting: a design of the frame's aspect, nothing cropped.
                             MetricsCase{{720, 1280}, {640, 1137.7778f}, 1.125f, {640, 1137.7778f}, {0, 0}},
                             MetricsCase{{640, 960}, {640, 960}, 1, {640, 960}, {0, 0}},
                             // A taller frame than the design: the sides are cut off.
                             MetricsCase{{720, 1280}, {640, 960}, 1.3333f, {540, 960}, {50, 0}},
                             // A wider one: top and bottom are cut off.
                             MetricsCase{{1536, 2048}, {640, 960}, 2.4f, {640, 853.3333f}, {0, 53.3333f}}),
                         [](const ::testing::TestParamInfo<MetricsCase>& info) {
                             return "frame" + std::to_string(info.index);
                         });

}  // namespace
