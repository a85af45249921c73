// Shape-masked painting: the mask gates without fading, flat colour targets, the target laid
// from the shape's top-left corner, and switching between colour and picture targets.
#include <gtest/gtest.h>

#include "Depends/Scribble/ScribbleShapeNode.h"
#include "paint_pictures.h"

using namespace stage;
using namespace paint_test;
using test_support::colorNear;

namespace {

const Color4B kWhite(255, 255, 255, 255);
const Color4B kClear(0, 0, 0, 0);
const Color4B kRed(255, 0, 0, 255);
const Color4B kGreen(0, 255, 0, 255);
const Color4B kBlue(0, 0, 255, 255);

class ShapePaintTest : public test_support::HeadlessTest {
protected:
    static constexpr int kSize = 64;

    void SetUp() override {
        HeadlessTest::SetUp();
        node = ScribbleShapeNode::create(Size(kSize, kSize));
        ASSERT_NE(node, nullptr);
        node->setPosition(320, 480);
        scene()->addChild(node);
        // One dab of this brush at the canvas centre covers the whole canvas.
        useBrush(solidTexture(kSize, kSize, kWhite));
    }

    void useBrush(Texture2D* texture) {
        node->getScribble()->setBrush(texture);
        node->getScribble()->setBrushType(Scribble::kBrushPremultiplied);
    }
    void useShape(int w, int h, const PixelFn& fn) {
        Sprite* shape = makeSprite(w, h, fn);
        shape->setPosition(kSize / 2.0f, kSize / 2.0f);
        node->getScribble()->setShape(shape);
    }
    void dabAt(float x, float y) { node->paint(canvasToWorld(node->getCanvas(), x, y)); }

    ScribbleShapeNode* node = nullptr;
};

TEST_F(ShapePaintTest, AnyMaskAlphaPaintsAtFullStrengthAndZeroNotAtAll) {
    useShape(kSize, kSize, [](int x, int) {
        return x < 16 ? Color4B(255, 255, 255, 0) : x < 32 ? Color4B(255, 255, 255, 1) : kWhite;
    });
    node->useTargetColor(Color4F(0, 0, 1, 1));
    dabAt(32, 32);
    CanvasPixels canvas(node->getCanvas());
    for (int y : {0, 31, 63}) {
        EXPECT_TRUE(colorNear(canvas.at(8, y), kClear)) << "mask alpha 0, row " << y;
        EXPECT_TRUE(colorNear(canvas.at(16, y), kBlue)) << "mask alpha 1/255, row " << y;
        EXPECT_TRUE(colorNear(canvas.at(31, y), kBlue)) << "mask alpha 1/255, row " << y;
        EXPECT_TRUE(colorNear(canvas.at(40, y), kBlue)) << "mask alpha 1, row " << y;
    }
}

TEST_F(ShapePaintTest, FlatColourTargetIsWeightedByTheBrushAlpha) {
    useShape(kSize, kSize, [](int, int) { return kWhite; });
    useBrush(makeTexture(32, 32, [](int x, int) { return Color4B(255, 255, 255, x < 16 ? 128 : 255); }));
    node->useTargetColor(Color4F(1, 0.5f, 0, 1));
    dabAt(32, 32);  // the brush covers [16, 48)
    CanvasPixels canvas(node->getCanvas());
    EXPECT_TRUE(colorNear(canvas.at(40, 32), Color4B(255, 128, 0, 255)));
    EXPECT_TRUE(colorNear(canvas.at(20, 32), Color4B(128, 64, 0, 128)));  // premultiplied
    EXPECT_FALSE(canvas.painted(10, 32));
}

// The target picture's top-left corner lies on the shape's, whatever the target's own
// position, and its part beyond the shape is never painted.
TEST_F(ShapePaintTest, LargerTargetIsReadFromTheShapesTopLeftCorner) {
    // Covers the canvas's [16, 48); like a nail picture it has a transparent margin, which is
    // also what the mask reads beyond the picture's edges.
    useShape(32, 32, [](int x, int y) { return x > 0 && x < 31 && y > 0 && y < 31 ? kWhite : kClear; });
    Sprite* target = makeSprite(kSize, kSize, [](int x, int y) { return x < 32 && y < 32 ? kGreen : kRed; });
    node->useTarget(target, Vec2(5, 50));
    dabAt(32, 32);
    CanvasPixels canvas(node->getCanvas());
    int green = 0, other = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            if (!canvas.painted(x, y)) continue;
            const bool inShape = x >= 17 && x < 47 && y >= 17 && y < 47;
            if (inShape && colorNear(canvas.at(x, y), kGreen))
                ++green;
            else
                ++other;
        }
    EXPECT_EQ(green, 30 * 30);
    EXPECT_EQ(other, 0) << "painted pixels that are red or outside the shape";
}

TEST_F(ShapePaintTest, TargetSwitchesBetweenColourAndPicture) {
    useShape(kSize, kSize, [](int, int) { return kWhite; });
    useBrush(solidTexture(8, 8, kWhite));
    Sprite* green = makeSprite(kSize, kSize, [](int, int) { return kGreen; });
    struct Step {
        bool colour;
        Color4B expected;
    };
    const Step steps[] = {{true, kBlue}, {false, kGreen}, {true, kBlue}, {false, kGreen}};
    float x = 8;
    for (const Step& s : steps) {
        if (s.colour)
            node->useTargetColor(Color4F(0, 0, 1, 1));
        else
            node->useTarget(green);  // the same picture each time: only the type changes back
        dabAt(x, 32);
        EXPECT_TRUE(colorNear(readRenderTexture(node->getCanvas(), int(x), 32), s.expected))
            << "dab at " << x;
        x += 16;
    }
}

TEST_F(ShapePaintTest, ShapeWithTheSameTextureKeepsTheFirstOne) {
    Texture2D* picture = solidTexture(kSize, kSize, kWhite);
    Sprite* first = Sprite::createWithTexture(picture);
    first->setPosition(10, 10);
    Sprite* second = Sprite::createWithTexture(picture);
    second->setPosition(20, 20);
    node->getScribble()->setShape(first);
    node->getScribble()->setShape(second);
    EXPECT_EQ(node->getScribble()->getTarget(), first) << "dabs are laid out against the shape";
    EXPECT_EQ(first->getPosition(), Vec2(10, 10));
}

}  // namespace
