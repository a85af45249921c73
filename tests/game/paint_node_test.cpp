// The canvas node: brush loading and baking, the target cache, wiping, filtering, drawing a
// whole picture, and what happens when a named picture is missing.
#include <gtest/gtest.h>

#include "Depends/Scribble/ScribbleNode.h"
#include "paint_pictures.h"

using namespace stage;
using namespace paint_test;
using test_support::colorNear;

namespace {

// The tests work a small canvas node directly: they choose a brush and a target picture, dab at
// points given in canvas units, and read the canvas back. A dab takes its shape from the brush and
// its colour from the target, so both have to be chosen before anything is painted. The fixture
// writes the pictures it needs, puts their folder first in the search order and then creates a 64
// x 64 node in the scene. Several tests count log lines as well, to tell which path a call took.
const Color4B kWhite(255, 255, 255, 255);
const Color4B kClear(0, 0, 0, 0);
const Color4B kBlue(0, 0, 255, 255);
const Color4B kGreen(0, 255, 0, 255);
// This text has to match the logged line. It appears once for each useBrush call, failed ones
// included, so counting it counts the calls.
const char* const kLoadWarning = "Warning: Dot use this function frequently";

class CanvasNodeTest : public test_support::HeadlessTest {
protected:
    static constexpr int kSize = 64;

    void SetUp() override {
        HeadlessTest::SetUp();
        m_root = scratchDir() + "res";
        // An 8 x 8 brush whose top half is opaque: a baked copy must keep it on top.
        writePicture(m_root, "pen/top_half.png", 8, 8, [](int, int y) { return y < 4 ? kWhite : kClear; });
        writePicture(m_root, "pen/square.png", 8, 8, [](int, int) { return kWhite; });
        writePicture(m_root, "targets/blue.png", kSize, kSize, [](int, int) { return kBlue; });
        writePicture(m_root, "targets/green.png", kSize, kSize, [](int, int) { return kGreen; });
        // 16 x 8, left half red: shows where a picture's corner lands.
        writePicture(m_root, "pictures/flag.png", 16, 8,
                     [](int x, int) { return x < 8 ? Color4B(255, 0, 0, 255) : kBlue; });
        FileUtils::getInstance()->addSearchPath(m_root, true);

        node = ScribbleNode::create(Size(kSize, kSize));
        ASSERT_NE(node, nullptr);
        node->setPosition(320, 480);
        scene()->addChild(node);
    }

    // Takes a point in canvas units and gives the world point that paint expects, so a test can
    // dab and read back at the same numbers.
    Vec2 world(float x, float y) const { return canvasToWorld(node->getCanvas(), x, y); }
    Sprite* target() const { return node->getScribble()->getTarget(); }

    ScribbleNode* node = nullptr;

private:
    std::string m_root;
};

TEST_F(CanvasNodeTest, TargetCacheKeepsOneSpritePerNameWithItsPosition) {
    const std::string polish = "targets/blue.png";
    ASSERT_TRUE(node->addTarget(polish, Vec2(1, 2)));
    ASSERT_TRUE(node->useTarget(polish, Vec2(5, 6)));
    Sprite* cached = target();
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->getPosition(), Vec2(5, 6)) << "useTarget with a position moves the cached sprite";

    ASSERT_TRUE(node->useTarget(polish));
    // The same sprite pointer shows that the name was found in the cache and no second sprite was
    // made for it.
    EXPECT_EQ(target(), cached);
    EXPECT_EQ(cached->getPosition(), Vec2(5, 6)) << "useTarget without one keeps it";

    ASSERT_TRUE(node->addTarget(polish, Vec2(9, 9)));
    EXPECT_EQ(cached->getPosition(), Vec2(5, 6)) << "a second addTarget changes nothing";

    // The first position given to a name stays; without one it is the canvas centre.
    node->addTarget("targets/green.png", Vec2(3, 4));
    node->addTarget("targets/green.png", Vec2(7, 8));
    node->useTarget("targets/green.png");
    EXPECT_EQ(target()->getPosition(), Vec2(3, 4));
    // A second node that was never given a position for this name. It gets the centre, 64 / 2 =
    // 32, and not the first node's (3, 4), so positions are kept per node and not per picture.
    ScribbleNode* other = ScribbleNode::create(Size(kSize, kSize));
    other->useTarget("targets/green.png");
    EXPECT_EQ(other->getScribble()->getTarget()->getPosition(), Vec2(32, 32));
}

TEST_F(CanvasNodeTest, UseBrushBakesAScaledCopyOnlyBeyondAThousandth) {
    Texture2D* picture = director()->getTextureCache()->addImage("pen/top_half.png");
    ASSERT_NE(picture, nullptr);
    struct Case {
        float scale;
        bool baked;
        float size;
    };
    // A scale of 1.0005 is off by 0.0005 and uses the picture as it is. At 1.002 the difference is
    // 0.002, so a copy is made, though 8 x 1.002 = 8.016 still comes to 8 whole pixels. Keep 2.0
    // last: the painting below uses the brush the loop leaves behind.
    const Case cases[] = {{1.0f, false, 8}, {1.0005f, false, 8}, {1.002f, true, 8}, {2.0f, true, 16}};
    for (const Case& c : cases) {
        ASSERT_TRUE(node->useBrush("pen/top_half.png", Scribble::kBrushPremultiplied, c.scale));
        Sprite* brush = node->getScribble()->getBrush();
        // The cache holds the picture under its name, so a brush with a different texture must be
        // showing a copy.
        EXPECT_EQ(brush->getTexture() != picture, c.baked) << "scale " << c.scale;
        EXPECT_EQ(brush->getContentSize(), Size(c.size, c.size)) << "scale " << c.scale;
        EXPECT_EQ(brush->getScale(), 1.0f) << "the brush sprite itself is never scaled";
    }
    EXPECT_EQ(countLogged(kLoadWarning), 4);

    // The baked brush (scale 2, 16 units) paints its opaque half on top, as the picture has it.
    node->useTarget("targets/blue.png");
    node->paint(world(32, 32));  // covers [24, 40) both ways
    CanvasPixels canvas(node->getCanvas());
    // The 16-wide brush centred on 32 starts at 24, and its opaque half fills rows 32 to 39: 16
    // columns by 8 rows, 128 pixels.
    EXPECT_EQ(canvas.countPainted(24, 32, 40, 40), 16 * 8);
    EXPECT_EQ(canvas.countPainted(0, 40, kSize, kSize), 0);
    // Scaling filters the picture, so the row under the opaque half is faintly covered.
    EXPECT_LT(canvas.at(32, 31).a, 128);
    EXPECT_EQ(canvas.countPainted(0, 0, kSize, 31), 0);
}

TEST_F(CanvasNodeTest, UseBrushWithoutAPictureKeepsTheBrushItHad) {
    ASSERT_TRUE(node->useBrush("pen/square.png", Scribble::kBrushPremultiplied, 1.0f));
    Texture2D* square = node->getScribble()->getBrush()->getTexture();
    clearLog();

    // The eraser type is asked for in each failing call, while the brush in use is of the
    // premultiplied type. A call that changed the type before finding no picture would be caught
    // by the type check further down.
    EXPECT_FALSE(node->useBrush("", Scribble::kBrushEraser, 1.0f));
    EXPECT_EQ(countLogged("brush is null"), 0);
    // Both scales are tried because they take different ways: 1.0 uses the picture itself, 2.0
    // needs a scaled copy of it.
    for (float scale : {1.0f, 2.0f}) {
        EXPECT_FALSE(node->useBrush("pen/missing.png", Scribble::kBrushEraser, scale));
        EXPECT_EQ(node->getScribble()->getBrush()->getTexture(), square);
    }
    EXPECT_EQ(countLogged("brush is null"), 2);
    // Three calls were made, yet only two logged a null brush: an empty name is turned down
    // without that message.
    EXPECT_EQ(countLogged(kLoadWarning), 3);
    EXPECT_EQ(node->getScribble()->getBrushType(), Scribble::kBrushPremultiplied);

    node->useTarget("targets/blue.png");
    // A blue pixel shows that the old brush still paints; had the eraser type slipped in, the
    // canvas would stay empty.
    node->paint(world(20, 20));
    EXPECT_TRUE(colorNear(readRenderTexture(node->getCanvas(), 20, 20), kBlue));
}

TEST_F(CanvasNodeTest, OnlyTheTargetInUseKeepsItsPicture) {
    TextureCache* cache = Director::getInstance()->getTextureCache();
    ASSERT_TRUE(node->useTarget("targets/blue.png"));
    ASSERT_TRUE(node->useTarget("targets/green.png"));
    // The frame has to end first so that sprites waiting for release let go of their textures.
    // Only then does the clean-up below find the blue picture unused; one still held by the node
    // would stay in the cache.
    step(1);
    cache->removeUnusedTextures();
    // A nail painted in colour after colour holds the one it paints with, not every one tried.
    EXPECT_EQ(cache->getTextureForKey("targets/blue.png"), nullptr);
    ASSERT_NE(cache->getTextureForKey("targets/green.png"), nullptr);
    EXPECT_EQ(target()->getTexture(), cache->getTextureForKey("targets/green.png"));

    // Going back to a colour gives a fresh sprite that paints it.
    ASSERT_TRUE(node->useTarget("targets/blue.png"));
    node->useBrush("pen/square.png", Scribble::kBrushPremultiplied, 1.0f);
    node->paint(world(20, 20));
    EXPECT_TRUE(colorNear(readRenderTexture(node->getCanvas(), 20, 20), kBlue));
}

TEST_F(CanvasNodeTest, MissingTargetPictureKeepsTheCurrentTarget) {
    ASSERT_TRUE(node->useTarget("targets/blue.png"));
    Sprite* blue = target();
    clearLog();
    EXPECT_FALSE(node->useTarget("targets/missing.png"));
    EXPECT_FALSE(node->addTarget("targets/missing.png"));
    // Both calls failed, and the sprite in use must still be the very same one, not an empty
    // replacement.
    EXPECT_EQ(target(), blue);
    // Two calls asked for the missing picture but it is logged once, so trying the same name again
    // adds no further line.
    EXPECT_EQ(countLogged("targets/missing.png"), 1) << "one line for the missing picture";

    node->useBrush("pen/square.png", Scribble::kBrushPremultiplied, 1.0f);
    node->paint(world(20, 20));
    EXPECT_TRUE(colorNear(readRenderTexture(node->getCanvas(), 20, 20), kBlue));
}

TEST_F(CanvasNodeTest, ResetCanvasWipesPaintAndShowsLaterDabsInTrueColour) {
    node->useBrush("pen/square.png", Scribble::kBrushPremultiplied, 1.0f);
    node->useTarget("targets/green.png");
    node->paint(world(10, 10));
    Sprite* picture = node->getCanvas()->getSprite();
    // Leaves the canvas's picture faded and tinted, as if an effect had been cut short. Wiping the
    // pixels alone would not undo this, and later dabs would show up dim and reddish.
    picture->setOpacity(60);
    picture->setColor(Color3B(255, 0, 0));

    ASSERT_TRUE(node->resetCanvas());
    EXPECT_EQ(CanvasPixels(node->getCanvas()).countPainted(0, 0, kSize, kSize), 0);
    EXPECT_EQ(picture->getOpacity(), 255);
    EXPECT_TRUE(picture->getColor() == Color3B::WHITE);

    // The brush and target survive the wipe, and the screen shows the dab untinted.
    node->paint(world(40, 40));
    step();
    // Read from the screen and not from the canvas, because opacity and tint act only when the
    // picture is drawn. The frame stepped just before puts the dab there.
    EXPECT_TRUE(colorNear(readPixel(world(40, 40).x, world(40, 40).y), kGreen));
}

TEST_F(CanvasNodeTest, FilteringSwitchesTheCanvasTexture) {
    node->disAntiAliasing();
    EXPECT_FALSE(node->getCanvas()->getTexture()->isAntiAliased());
    node->antiAliasing();
    EXPECT_TRUE(node->getCanvas()->getTexture()->isAntiAliased());
}

TEST_F(CanvasNodeTest, PaintingAPictureLaysItOnTheBottomLeftCorner) {
    // The explicit string picks the form of paint that draws a whole picture; with a point it
    // would dab with the brush. Neither a brush nor a target has been chosen here, and none is
    // needed.
    node->paint(std::string("pictures/flag.png"));
    node->paint(std::string("pictures/missing.png"));  // nothing, and no crash
    CanvasPixels canvas(node->getCanvas());
    EXPECT_TRUE(colorNear(canvas.at(0, 0), Color4B(255, 0, 0, 255)));
    // The picture is 16 x 8, so (12, 7) lies in its top row on the blue half. The next two checks
    // look at the first column and the first row beyond it, which shows that it is drawn at its
    // own size.
    EXPECT_TRUE(colorNear(canvas.at(12, 7), kBlue));
    EXPECT_FALSE(canvas.painted(16, 0));
    EXPECT_FALSE(canvas.painted(0, 8));
}

}  // namespace
