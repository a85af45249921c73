// Pictures with transparent margins are drawn only over the part that can show: a texture
// knows the box of its texels that are not fully transparent, and a quad of the standard
// program is trimmed to it (grown by a texel for linear filtering). The frame must stay the
// same to within one step per channel, however the picture is turned, scaled, flipped or
// tinted; quads whose transparent texels do change the target (a replacing blend, a program of
// their own) are drawn whole.

#include "render_support.h"

using namespace stage;
using namespace render_test;

namespace {

// 100x80 with a soft, uneven blob (straight alpha) in x 20..69, y 10..44, nothing around it.
Texture2D* marginTexture() {
    return makeTexture(100, 80, [](int x, int y) {
        if (x < 20 || x >= 70 || y < 10 || y >= 45) return Color4B(0, 0, 0, 0);
        return Color4B(uint8_t(x * 3), uint8_t(255 - y * 4), uint8_t(x * y % 256),
                       uint8_t(40 + (x + 2 * y) % 200));
    });
}

TEST(TexelBoxTest, HoldsEveryPixelWithANonZeroByte) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> lit;  // pixels with some non-zero byte of a 6x5 block
        TexelBox want;
    };
    const Case cases[] = {
        {"nothing", {}, TexelBox{}},
        {"one pixel", {{3, 2}}, TexelBox{3, 2, 1, 1}},
        {"corners", {{0, 0}, {5, 4}}, TexelBox{0, 0, 6, 5}},
        {"a left and a right pixel in different rows", {{1, 3}, {4, 1}}, TexelBox{1, 1, 4, 3}},
        {"a middle row only", {{2, 2}, {3, 2}}, TexelBox{2, 2, 2, 1}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> rgba(6 * 5 * 4, 0);
        // Any byte counts: colour with zero alpha is additive light, not nothing.
        for (const auto& p : c.lit) rgba[size_t(p.second * 6 + p.first) * 4 + size_t(p.first % 4)] = 7;
        EXPECT_EQ(visibleBox(rgba.data(), 6, 5), c.want) << c.name;
    }
}

class TrimTest : public RenderTest {};

TEST_F(TrimTest, TexturesKnowTheirVisibleBox) {
    Texture2D* texture = marginTexture();
    EXPECT_EQ(texture->getVisibleBox(), (TexelBox{20, 10, 50, 35}));
    // An update widens the box by what it brings (it cannot tell what it clears elsewhere).
    const std::vector<uint8_t> dot(4, 255), clear(4 * 4 * 4, 0);
    ASSERT_TRUE(texture->updateWithData(dot.data(), 90, 70, 1, 1));
    EXPECT_EQ(texture->getVisibleBox(), (TexelBox{20, 10, 71, 61}));
    ASSERT_TRUE(texture->updateWithData(clear.data(), 20, 10, 4, 4));
    EXPECT_EQ(texture->getVisibleBox(), (TexelBox{20, 10, 71, 61}));

    EXPECT_EQ(solidTexture(8, 6, Color4B(1, 2, 3, 255))->getVisibleBox(), (TexelBox{0, 0, 8, 6}));
    EXPECT_TRUE(solidTexture(8, 6, Color4B(0, 0, 0, 0))->getVisibleBox().empty());
    // A texture GL draws into could hold anything; a new canvas starts cleared to transparent.
    Texture2D* drawnInto = solidTexture(8, 6, Color4B(0, 0, 0, 0));
    drawnInto->markDrawnInto();
    EXPECT_EQ(drawnInto->getVisibleBox(), (TexelBox{0, 0, 8, 6}));
    EXPECT_FALSE(drawnInto->isOpaque());
    RenderTexture* canvas = RenderTexture::create(8, 6);
    EXPECT_TRUE(canvas->getTexture()->getVisibleBox().empty());
}

struct PoseCase {
    const char* name;
    Pose pose;
};

class TrimPose : public TrimTest, public ::testing::WithParamInterface<PoseCase> {
protected:
    Sprite* pose(Texture2D* texture, const PoseCase& c) {
        return posedSprite(texture, Vec2(301.3f, 402.7f), c.pose);
    }
};

// The untrimmed reference is the same picture in a texture that no longer knows its pixels
// (as if GL had drawn into it), which is drawn whole.
TEST_P(TrimPose, DrawsTheSamePixelsAsTheWholeQuad) {
    const PoseCase& c = GetParam();
    scene()->addChild(busyBackground());
    Sprite* trimmed = pose(marginTexture(), c);
    scene()->addChild(trimmed);
    renderer()->resetCounters();
    ImageRef got(frame());
    const double asked = renderer()->getPixelCount(), drawn = renderer()->getDrawnPixelCount();

    trimmed->removeFromParent();
    Texture2D* unknown = marginTexture();
    unknown->markDrawnInto();
    scene()->addChild(pose(unknown, c));
    renderer()->resetCounters();
    ImageRef want(frame());
    EXPECT_NEAR(renderer()->getPixelCount(), asked, 1) << "the scene asks for the same fill";
    EXPECT_NEAR(renderer()->getDrawnPixelCount(), asked, 1) << "the reference is drawn whole";
    // The blob is a fifth of the picture; with its margin and the background it is well under.
    EXPECT_LT(drawn, asked - 0.5 * (100 * 80) * c.pose.scaleX * c.pose.scaleY) << c.name;

    ASSERT_NE(got.get(), nullptr);
    ASSERT_NE(want.get(), nullptr);
    const int worst = compareFrames(got.get(), want.get()).worst;
    EXPECT_LE(worst, 1) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrimPose,
    ::testing::Values(PoseCase{"plain", {0, 1, 1, false, false, 255, Color3B::WHITE}},
                      PoseCase{"turned", {33, 1, 1, false, false, 255, Color3B::WHITE}},
                      PoseCase{"enlarged and squeezed", {0, 2.7f, 1.6f, false, false, 255, Color3B::WHITE}},
                      PoseCase{"shrunk and turned", {121, 0.8f, 0.9f, false, false, 255, Color3B::WHITE}},
                      PoseCase{"flipped both ways", {10, 1.5f, 1.5f, true, true, 255, Color3B::WHITE}},
                      PoseCase{"tinted and faded",
                               {270, 1.3f, 1.3f, false, true, 140, Color3B(90, 200, 30)}}),
    caseName<PoseCase>);

TEST_F(TrimTest, AnAllTransparentPictureFillsNothing) {
    scene()->addChild(busyBackground());
    Sprite* s = Sprite::createWithTexture(solidTexture(100, 100, Color4B(0, 0, 0, 0)));
    s->setPosition(300, 300);
    scene()->addChild(s);
    renderer()->resetCounters();
    ImageRef image(frame());
    EXPECT_NEAR(renderer()->getPixelCount(), 640 * 960 + 100 * 100, 1);
    EXPECT_NEAR(renderer()->getDrawnPixelCount(), 640 * 960, 1);
    EXPECT_TRUE(
        near(worldPixel(image.get(), 300, 300), RGBA{300 % 256, 659 % 256, (300 ^ 659) % 256, 255}, 1));
}

// A replacing blend writes transparent black where the picture is transparent: it must be
// drawn whole, margins and all.
TEST_F(TrimTest, AReplacingBlendIsDrawnWhole) {
    scene()->addChild(busyBackground());
    Sprite* s = Sprite::createWithTexture(marginTexture());
    s->setPosition(300, 300);
    s->setBlendFunc(BlendFunc::DISABLE);
    scene()->addChild(s);
    renderer()->resetCounters();
    ImageRef image(frame());
    EXPECT_NEAR(renderer()->getDrawnPixelCount(), renderer()->getPixelCount(), 1);
    // A transparent texel near the picture's top-left corner lands at (255, 335): the screen
    // keeps no alpha, so it reads black.
    EXPECT_TRUE(near(worldPixel(image.get(), 255, 335), RGBA{0, 0, 0, 255}, 0));
}

// A canvas's visible box follows what is queued for it: a clear to transparent black empties
// it, drawing widens it by what is drawn over, and a quad showing the canvas queued after the
// drawing is trimmed to all of it.
class CanvasTrimTest : public TrimTest {
protected:
    // A new 200x150 canvas at (300, 400) with a 30x20 dot painted at its pixels (40, 30).
    RenderTexture* paintedCanvas() {
        RenderTexture* canvas = RenderTexture::create(200, 150);
        canvas->setPosition(300, 400);
        paint(canvas, 40, 30);
        return canvas;
    }
    void paint(RenderTexture* canvas, float x, float y) {
        Sprite* dot = Sprite::createWithTexture(solidTexture(30, 20, Color4B(250, 40, 90, 200)));
        dot->setAnchorPoint(Vec2(0, 0));
        dot->setPosition(x, y);
        canvas->begin();
        dot->visit(renderer());
        canvas->end();
    }
};

TEST_F(CanvasTrimTest, ACanvasShowsOnlyWhatWasDrawnIntoItAndTheFrameIsTheSame) {
    scene()->addChild(busyBackground());
    RenderTexture* canvas = paintedCanvas();
    scene()->addChild(canvas);
    renderer()->resetCounters();
    ImageRef got(frame());
    const TexelBox box = canvas->getTexture()->getVisibleBox();
    EXPECT_TRUE(box.x <= 40 && box.y <= 30 && box.x + box.w >= 70 && box.y + box.h >= 50) << "holds the dot";
    EXPECT_LE(box.w * box.h, 34 * 24) << "and little more";
    EXPECT_LT(renderer()->getDrawnPixelCount(), 640 * 960 + 2 * 30 * 20 + 40 * 30);

    canvas->getTexture()->markDrawnInto();
    renderer()->resetCounters();
    ImageRef want(frame());
    EXPECT_NEAR(renderer()->getDrawnPixelCount(), 640 * 960 + 200 * 150, 1) << "now drawn whole";
    // The dot's middle: canvas pixel (55, 40) from its bottom-left corner at (200, 325).
    EXPECT_TRUE(near(worldPixel(got.get(), 255, 365), unpack(want->pixelAt(255, kHeight - 1 - 365)), 1));
    for (int y = 0; y < kHeight; y += 3)
        for (int x = 0; x < kWidth; x += 3)
            ASSERT_TRUE(near(got->pixelAt(x, y), unpack(want->pixelAt(x, y)), 1)) << x << "," << y;
}

TEST_F(CanvasTrimTest, PaintQueuedInTheSameFrameAsTheCanvasShows) {
    RenderTexture* canvas = paintedCanvas();
    scene()->addChild(canvas);
    ImageRef first(frame());
    // A second dot far from the first, queued just before the frame that shows the canvas.
    paint(canvas, 150, 110);
    ImageRef second(frame());
    EXPECT_TRUE(near(worldPixel(first.get(), 365, 445), RGBA{0, 0, 0, 255}));
    EXPECT_FALSE(near(worldPixel(second.get(), 365, 445), RGBA{0, 0, 0, 255}, 20)) << "the new dot shows";
}

TEST_F(CanvasTrimTest, ClearsAndDroppedDrawingKeepTheBoxOnTheSafeSide) {
    RenderTexture* canvas = paintedCanvas();
    Texture2D* texture = canvas->getTexture();
    canvas->clear(0, 0, 0, 0);
    EXPECT_TRUE(texture->getVisibleBox().empty());
    canvas->clear(0, 0, 0.5f, 0);
    EXPECT_EQ(texture->getVisibleBox(), (TexelBox{0, 0, 200, 150})) << "colour over all of it";

    canvas->clear(0, 0, 0, 0);
    // A transparent clear inside a clip empties only the clip: the box stays.
    paint(canvas, 10, 10);
    const TexelBox painted = texture->getVisibleBox();
    canvas->begin();
    renderer()->pushScissor(Rect(0, 0, 5, 5));
    renderer()->addClear(Color4F(0, 0, 0, 0));
    renderer()->popScissor();
    canvas->end();
    EXPECT_EQ(texture->getVisibleBox(), painted);

    // A copy brings the source's pixels into its rectangle.
    RenderTexture* copy = RenderTexture::create(200, 150);
    ASSERT_TRUE(copy->copyFrom(canvas, 20, 30, 40, 50));
    EXPECT_EQ(copy->getTexture()->getVisibleBox(), (TexelBox{20, 30, 40, 50}));

    // Commands dropped unrun: the clear they hold never happened.
    renderer()->render();
    canvas->clear(0, 0, 0, 0);
    renderer()->clearQueue();
    EXPECT_EQ(texture->getVisibleBox(), (TexelBox{0, 0, 200, 150}));
}

}  // namespace
