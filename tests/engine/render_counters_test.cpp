// The renderer's pixel counter: the fill a frame asks of GL, which the frame benchmarks turn into
// a number of full-screen layers. It must follow the quads' real size on their target, count
// only what lies on the target, and count canvases in their own pixels.
#include "render_support.h"

using namespace stage;
using namespace render_test;

namespace {

class PixelCountTest : public RenderTest {
protected:
    // Pixels one frame with just this node drew (the frame's clear is no quad).
    double pixelsOf(Node* node) {
        scene()->addChild(node);
        renderer()->resetCounters();
        step(1);
        const double pixels = renderer()->getPixelCount();
        node->removeFromParent();
        return pixels;
    }
};

struct PixelCase {
    const char* name;
    Vec2 position;
    float rotation;
    float scaleX, scaleY;
    double expected;
};

class PixelCountCases : public PixelCountTest, public ::testing::WithParamInterface<PixelCase> {};

TEST_P(PixelCountCases, FollowsTheQuadOnTheScreen) {
    const PixelCase& c = GetParam();
    Sprite* sprite = Sprite::createWithTexture(solidTexture(100, 40, Color4B(255, 255, 255, 255)));
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(c.position);
    sprite->setRotation(c.rotation);
    sprite->setScaleX(c.scaleX);
    sprite->setScaleY(c.scaleY);
    EXPECT_NEAR(pixelsOf(sprite), c.expected, c.expected * 0.01 + 1) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PixelCountCases,
    ::testing::Values(PixelCase{"plain", Vec2(320, 480), 0, 1, 1, 4000},
                      PixelCase{"scaled", Vec2(320, 480), 0, 2, 1.5f, 12000},
                      PixelCase{"turned a quarter", Vec2(320, 480), 90, 1, 1, 4000},
                      PixelCase{"turned an eighth", Vec2(320, 480), 45, 1, 1, 4000},
                      PixelCase{"mirrored", Vec2(320, 480), 0, -1, 1, 4000},
                      PixelCase{"half off the left edge", Vec2(0, 480), 0, 1, 1, 2000},
                      PixelCase{"a quarter on in the top right corner", Vec2(640, 960), 0, 1, 1, 1000},
                      PixelCase{"off the screen", Vec2(-200, 480), 0, 1, 1, 0}),
    [](const ::testing::TestParamInfo<PixelCase>& info) { return std::to_string(info.index); });

TEST_F(PixelCountTest, EveryQuadOfABatchCountsAndResetStartsOver) {
    Texture2D* texture = solidTexture(10, 10, Color4B(255, 0, 0, 255));
    Node* group = Node::create();
    for (int i = 0; i < 5; ++i) {
        Sprite* s = Sprite::createWithTexture(texture);
        s->setPosition(Vec2(50.0f + 20 * i, 50));
        group->addChild(s);
    }
    EXPECT_NEAR(pixelsOf(group), 500, 1);
    renderer()->resetCounters();
    EXPECT_EQ(renderer()->getPixelCount(), 0);
}

TEST_F(PixelCountTest, ACanvasCountsInItsOwnPixelsAndClipsToItsSize) {
    RenderTexture* canvas = RenderTexture::create(50, 50);
    ASSERT_NE(canvas, nullptr);
    Sprite* inside = Sprite::createWithTexture(solidTexture(20, 20, Color4B(0, 255, 0, 255)));
    inside->setPosition(Vec2(25, 25));
    Sprite* straddling = Sprite::createWithTexture(solidTexture(20, 20, Color4B(0, 0, 255, 255)));
    straddling->setPosition(Vec2(50, 25));  // half of it lies beyond the right edge
    renderer()->resetCounters();
    canvas->begin();
    inside->visit(renderer());
    straddling->visit(renderer());
    canvas->end();
    renderer()->render();
    EXPECT_NEAR(renderer()->getPixelCount(), 400 + 200, 1);
}

TEST_F(PixelCountTest, AScissorLimitsWhatCounts) {
    Sprite* sprite = Sprite::createWithTexture(solidTexture(100, 100, Color4B(255, 255, 255, 255)));
    sprite->setPosition(Vec2(300, 300));
    renderer()->resetCounters();
    renderer()->pushScissor(Rect(250, 250, 50, 100));  // the left half of the sprite
    sprite->visit(renderer());
    renderer()->popScissor();
    renderer()->render();
    EXPECT_NEAR(renderer()->getPixelCount(), 5000, 1);
}

}  // namespace
