// The shared fixture itself: what readPixel reports is what the frame showed at that world
// point, on the default frame and on a scaled one, and every test starts from a clean state.
#include <gtest/gtest.h>

#include "stage.h"
#include "support/headless.h"

using namespace stage;
using test_support::colorNear;

namespace {

class FixturePixels : public test_support::HeadlessTest {
public:
    // A red square at (100, 200)-(150, 260) on a blue background.
    void paint() {
        scene()->addChild(LayerColor::create(Color4B(0, 0, 255, 255), 640, 960));
        LayerColor* square = LayerColor::create(Color4B(255, 0, 0, 255), 50, 60);
        square->setPosition(100, 200);
        scene()->addChild(square);
        step();
    }
};

TEST_F(FixturePixels, ReadsTheLastFrameAtAWorldPoint) {
    paint();
    EXPECT_TRUE(colorNear(readPixel(125, 230), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(colorNear(readPixel(100.5f, 200.5f), Color4B(255, 0, 0, 255)));  // the corner pixels
    EXPECT_TRUE(colorNear(readPixel(149.5f, 259.5f), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(colorNear(readPixel(99.5f, 230), Color4B(0, 0, 255, 255)));  // just outside
    EXPECT_TRUE(colorNear(readPixel(125, 260.5f), Color4B(0, 0, 255, 255)));
    EXPECT_TRUE(colorNear(readPixel(0, 0), Color4B(0, 0, 255, 255)));
    EXPECT_TRUE(colorNear(readPixel(639.9f, 959.9f), Color4B(0, 0, 255, 255)));
    // A later frame is read again, not taken from the earlier capture.
    scene()->removeAllChildren();
    step();
    EXPECT_TRUE(colorNear(readPixel(125, 230), Color4B(0, 0, 0, 255)));
}

TEST_F(FixturePixels, TheToleranceIsTwoPerChannel) {
    EXPECT_TRUE(colorNear(Color4B(10, 20, 30, 255), Color4B(12, 18, 30, 253)));
    EXPECT_FALSE(colorNear(Color4B(10, 20, 30, 255), Color4B(13, 20, 30, 255)));
    EXPECT_FALSE(colorNear(Color4B(10, 20, 30, 255), Color4B(10, 20, 30, 251)));
}

TEST_F(FixturePixels, EveryTestStartsClean) {
    // What the previous tests left behind is gone: one fresh, empty, running scene.
    EXPECT_EQ(director()->getRunningScene(), scene());
    EXPECT_EQ(director()->getSceneCount(), 1u);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
    EXPECT_TRUE(scene()->isRunning());
    EXPECT_FLOAT_EQ(director()->getFixedDeltaTime(), test_support::kFrameTime);
    EXPECT_EQ(FileUtils::getInstance()->getSearchPaths(),
              (std::vector<std::string>{"res-normal", "audio", "fonts"}));
    EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), scratchDir());
    EXPECT_EQ(UserDefault::getFilePath(), scratchDir() + "UserDefault.json");
    stage::log("a line for this test");
    EXPECT_TRUE(logged("a line for"));
    EXPECT_EQ(countLogged("a line for"), 1);
}

class FixturePixelsOnAScaledFrame : public FixturePixels {
public:
    // Twice the design in each direction: every design unit is a 2 x 2 block of pixels.
    Size frameSize() const override { return Size(1280, 1920); }
};

TEST_F(FixturePixelsOnAScaledFrame, MapsWorldPointsThroughTheScale) {
    ASSERT_FLOAT_EQ(view()->getScaleX(), 2);
    paint();
    EXPECT_TRUE(colorNear(readPixel(125, 230), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(colorNear(readPixel(100.25f, 200.25f), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(colorNear(readPixel(99.75f, 230), Color4B(0, 0, 255, 255)));
    EXPECT_TRUE(colorNear(readPixel(125, 260.25f), Color4B(0, 0, 255, 255)));
}

}  // namespace
