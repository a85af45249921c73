// Sprites on screen: placement through the node transform, batching, premultiplied blending,
// flat-colour layers and clipping.
#include "render_support.h"

using namespace stage;
using namespace render_test;

namespace {

const RGBA kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255},
    kBlack{0, 0, 0, 255};

// 64x64, one colour per quadrant: red top-left, green top-right, blue bottom-left, white
// bottom-right (picture rows run from the top).
Texture2D* quadrantTexture() {
    return makeTexture(64, 64, [](int x, int y) {
        if (y < 32) return x < 32 ? Color4B(255, 0, 0, 255) : Color4B(0, 255, 0, 255);
        return x < 32 ? Color4B(0, 0, 255, 255) : Color4B(255, 255, 255, 255);
    });
}

struct PlacementCase {
    const char* name;
    Vec2 anchor;
    float rotation;
    float scale;
    bool flipX, flipY;
    // World points 16 units from the centre, in picture directions, and what they should show.
    RGBA upLeft, upRight, downLeft, downRight;
    Vec2 centre;  // where the sprite's centre lands
};

class SpritePlacement : public RenderTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(SpritePlacement, LandsWhereItsTransformSays) {
    const PlacementCase& c = GetParam();
    Sprite* sprite = Sprite::createWithTexture(quadrantTexture());
    ASSERT_NE(sprite, nullptr);
    sprite->setAnchorPoint(c.anchor);
    sprite->setPosition(200, 300);
    sprite->setRotation(c.rotation);
    sprite->setScale(c.scale);
    sprite->setFlippedX(c.flipX);
    sprite->setFlippedY(c.flipY);
    scene()->addChild(sprite);
    ImageRef image(frame());
    ASSERT_NE(image.get(), nullptr);
    const float d = 16 * c.scale;
    EXPECT_TRUE(near(worldPixel(image.get(), c.centre.x - d, c.centre.y + d), c.upLeft)) << c.name;
    EXPECT_TRUE(near(worldPixel(image.get(), c.centre.x + d, c.centre.y + d), c.upRight)) << c.name;
    EXPECT_TRUE(near(worldPixel(image.get(), c.centre.x - d, c.centre.y - d), c.downLeft)) << c.name;
    EXPECT_TRUE(near(worldPixel(image.get(), c.centre.x + d, c.centre.y - d), c.downRight)) << c.name;
    // Just outside the sprite stays the clear colour.
    const float out = 32 * c.scale + 3;
    EXPECT_TRUE(near(worldPixel(image.get(), c.centre.x - out, c.centre.y), kBlack)) << c.name;
    EXPECT_TRUE(near(worldPixel(image.get(), c.centre.x, c.centre.y + out), kBlack)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpritePlacement,
    ::testing::Values(
        PlacementCase{"centred", {0.5f, 0.5f}, 0, 1, false, false, kRed, kGreen, kBlue, kWhite, {200, 300}},
        PlacementCase{
            "anchor bottom-left", {0, 0}, 0, 1, false, false, kRed, kGreen, kBlue, kWhite, {232, 332}},
        // Clockwise: the top-left quadrant turns to the top-right.
        PlacementCase{
            "rotated 90", {0.5f, 0.5f}, 90, 1, false, false, kBlue, kRed, kWhite, kGreen, {200, 300}},
        PlacementCase{"scaled 2", {0.5f, 0.5f}, 0, 2, false, false, kRed, kGreen, kBlue, kWhite, {200, 300}},
        PlacementCase{"flipped x", {0.5f, 0.5f}, 0, 1, true, false, kGreen, kRed, kWhite, kBlue, {200, 300}},
        PlacementCase{"flipped y", {0.5f, 0.5f}, 0, 1, false, true, kBlue, kWhite, kRed, kGreen, {200, 300}}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(RenderTest, ChildSpriteFollowsEveryAncestor) {
    Node* outer = Node::create();
    outer->setPosition(100, 100);
    outer->setScale(2);
    Node* inner = Node::create();
    inner->setPosition(50, 25);  // lands at 100 + 2*50, 100 + 2*25 = (200, 150)
    inner->setRotation(180);
    Sprite* sprite = Sprite::createWithTexture(quadrantTexture());
    inner->addChild(sprite);
    outer->addChild(inner);
    scene()->addChild(outer);
    ImageRef image(frame());
    // Scale 2 and half a turn: the white bottom-right quadrant now shows up-left.
    EXPECT_TRUE(near(worldPixel(image.get(), 200 - 32, 150 + 32), kWhite));
    EXPECT_TRUE(near(worldPixel(image.get(), 200 + 32, 150 - 32), kRed));
    EXPECT_TRUE(near(worldPixel(image.get(), 200 - 70, 150), kBlack));
}

// The same picture drawn as 200 sprites, once from one texture and once alternating between
// two textures with equal pixels (which must not share a draw).
TEST_F(RenderTest, BatchingCutsDrawCallsAndChangesNoPixel) {
    Texture2D* a =
        makeTexture(32, 32, [](int x, int y) { return Color4B(uint8_t(x * 8), uint8_t(y * 8), 200, 180); });
    Texture2D* b =
        makeTexture(32, 32, [](int x, int y) { return Color4B(uint8_t(x * 8), uint8_t(y * 8), 200, 180); });
    auto build = [&](bool alternate) {
        Node* group = Node::create();
        for (int i = 0; i < 200; ++i) {
            Sprite* sprite = Sprite::createWithTexture(alternate && (i % 2) ? b : a);
            sprite->setPosition(float(40 + (i * 37) % 560), float(40 + (i * 53) % 880));
            sprite->setRotation(float(i * 7));
            sprite->setOpacity(uint8_t(100 + i % 155));
            group->addChild(sprite);
        }
        scene()->addChild(group);
        return group;
    };
    Node* batched = build(false);
    Node* unbatched = build(true);
    unbatched->setVisible(false);
    renderer()->resetCounters();
    ImageRef one(frame());
    const unsigned batchedCalls = renderer()->getDrawCallCount();
    EXPECT_EQ(renderer()->getQuadCount(), 200u);

    batched->setVisible(false);
    unbatched->setVisible(true);
    renderer()->resetCounters();
    ImageRef two(frame());
    const unsigned unbatchedCalls = renderer()->getDrawCallCount();

    EXPECT_EQ(batchedCalls, 1u);
    EXPECT_EQ(unbatchedCalls, 200u);
    ASSERT_EQ(one->getDataLen(), two->getDataLen());
    int worst = 0;
    for (size_t i = 0; i < one->getDataLen(); ++i)
        worst = std::max(worst, std::abs(int(one->getData()[i]) - int(two->getData()[i])));
    EXPECT_LE(worst, 2);
}

TEST_F(RenderTest, ConsecutiveQuadsBatchOnlyWithEqualProgramAndBlend) {
    Texture2D* t = solidTexture(8, 8, Color4B(255, 255, 255, 255));
    GLProgram* other = GLProgram::createWithSources(GLProgram::standardVertexShaderNoMVP(),
                                                    GLProgram::standardFragmentShader(), "copy");
    ASSERT_NE(other, nullptr);
    for (int i = 0; i < 6; ++i) {
        Sprite* s = Sprite::createWithTexture(t);
        s->setPosition(float(20 + 20 * i), 20);
        if (i == 2) s->setBlendFunc(BlendFunc::ADDITIVE);  // breaks the run
        if (i >= 4) s->setGLProgram(other);                // a second run
        scene()->addChild(s);
    }
    frame()->release();
    director()->setSkipUnchangedFrames(false);  // the same frame again, drawn to be counted
    renderer()->resetCounters();
    frame()->release();
    // Runs: [0,1] [2] [3] [4,5].
    EXPECT_EQ(renderer()->getDrawCallCount(), 4u);
    EXPECT_EQ(renderer()->getQuadCount(), 6u);
}

struct BlendCase {
    const char* name;
    Color4B texel;    // straight alpha
    uint8_t opacity;  // node opacity
    Color4F clear;
    RGBA expected;
};

class PremultipliedBlend : public RenderTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(PremultipliedBlend, HalfTransparentSpriteOverBackground) {
    const BlendCase& c = GetParam();
    Director::getInstance()->setClearColor(c.clear);
    Sprite* sprite = Sprite::createWithTexture(solidTexture(32, 32, c.texel));
    sprite->setPosition(100, 100);
    sprite->setOpacity(c.opacity);
    scene()->addChild(sprite);
    ImageRef image(frame());
    EXPECT_TRUE(near(worldPixel(image.get(), 100, 100), c.expected)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PremultipliedBlend,
    ::testing::Values(
        // 50% red picture over blue: 128 red + (1 - 128/255) of the blue.
        BlendCase{"half_alpha_texel", {255, 0, 0, 128}, 255, {0, 0, 1, 1}, {128, 0, 127, 255}},
        // Opaque white at opacity 128 over black: vertex colour is premultiplied as well.
        BlendCase{"half_opacity_node", {255, 255, 255, 255}, 128, {0, 0, 0, 1}, {128, 128, 128, 255}},
        // Both halves: a quarter of the green over white.
        BlendCase{"both", {0, 255, 0, 128}, 128, {1, 1, 1, 1}, {191, 255, 191, 255}},
        BlendCase{"fully_transparent", {255, 0, 0, 0}, 255, {0, 1, 0, 1}, {0, 255, 0, 255}}),
    [](const ::testing::TestParamInfo<BlendCase>& info) { return std::string(info.param.name); });

TEST_F(RenderTest, LayerColorFillsItsRectangleWithOpacity) {
    LayerColor* layer = LayerColor::create(Color4B(255, 0, 0, 128), 100, 50);
    ASSERT_NE(layer, nullptr);
    layer->setPosition(10, 20);
    scene()->addChild(layer);
    ImageRef image(frame());
    EXPECT_TRUE(near(worldPixel(image.get(), 15, 25), {128, 0, 0, 255}));
    EXPECT_TRUE(near(worldPixel(image.get(), 105, 65), {128, 0, 0, 255}));
    EXPECT_TRUE(near(worldPixel(image.get(), 112, 25), kBlack));
    EXPECT_TRUE(near(worldPixel(image.get(), 15, 73), kBlack));
}

TEST_F(RenderTest, ScissorClipsQueuedDrawsAndNestedClipsIntersect) {
    Texture2D* t = solidTexture(200, 200, Color4B(255, 255, 255, 255));
    Renderer* r = renderer();
    Sprite* sprite = Sprite::createWithTexture(t);
    sprite->setPosition(200, 200);  // covers 100..300 both ways
    r->beginFrame(Color4F(0, 0, 0, 1));
    r->pushScissor(Rect(150, 150, 100, 100));
    r->pushScissor(Rect(200, 100, 200, 80));  // intersection: x 200..250, y 150..180
    sprite->visit(r);
    r->popScissor();
    r->popScissor();
    Sprite* after = Sprite::createWithTexture(solidTexture(10, 10, Color4B(0, 255, 0, 255)));
    after->setPosition(120, 120);  // unclipped once both are popped
    after->visit(r);
    r->render();
    ImageRef image(view()->captureFrame());
    EXPECT_TRUE(near(worldPixel(image.get(), 220, 165), kWhite));
    EXPECT_TRUE(near(worldPixel(image.get(), 190, 165), kBlack));
    EXPECT_TRUE(near(worldPixel(image.get(), 220, 190), kBlack));
    EXPECT_TRUE(near(worldPixel(image.get(), 260, 165), kBlack));
    EXPECT_TRUE(near(worldPixel(image.get(), 120, 120), kGreen));
}

TEST_F(RenderTest, SpriteShowsATextureRectAndFollowsItsFrame) {
    Texture2D* t = quadrantTexture();
    Sprite* sprite = Sprite::createWithTexture(t, Rect(32, 0, 32, 32));  // the green quadrant
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(32, 32));
    sprite->setPosition(100, 100);
    scene()->addChild(sprite);
    ImageRef first(frame());
    EXPECT_TRUE(near(worldPixel(first.get(), 100, 100), kGreen));

    SpriteFrame* blue = SpriteFrame::createWithTexture(t, Rect(0, 32, 16, 32));
    SpriteFrameCache::getInstance()->addSpriteFrame(blue, "blue");
    sprite->setSpriteFrame("blue");
    EXPECT_EQ(sprite->getContentSize(), Size(16, 32));
    EXPECT_TRUE(sprite->isFrameDisplayed(blue));
    ImageRef second(frame());
    EXPECT_TRUE(near(worldPixel(second.get(), 100, 100), kBlue));
    EXPECT_TRUE(near(worldPixel(second.get(), 112, 100), kBlack));
    SpriteFrameCache::getInstance()->removeAllSpriteFrames();
}

TEST_F(RenderTest, NineSliceKeepsCornersAndStretchesTheCentre) {
    // 30x30: 10-pixel red border, green centre.
    Image picture;
    std::vector<uint8_t> px(30 * 30 * 4);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            const bool border = x < 10 || x >= 20 || y < 10 || y >= 20;
            uint8_t* p = &px[size_t(y * 30 + x) * 4];
            p[0] = border ? 255 : 0;
            p[1] = border ? 0 : 255;
            p[2] = 0;
            p[3] = 255;
        }
    picture.initWithRawData(px.data(), 30, 30, false);
    const std::string file = scratchFile("panel.png");
    ASSERT_TRUE(picture.saveToFile(file));
    Scale9Sprite* panel = Scale9Sprite::create(file, Rect(10, 10, 10, 10));
    ASSERT_NE(panel, nullptr);
    panel->setPreferredSize(Size(200, 100));
    panel->setAnchorPoint(Vec2(0, 0));
    panel->setPosition(100, 100);
    scene()->addChild(panel);
    ImageRef image(frame());
    // The borders stay 10 units wide (stretched evenly, they would be 67 by 33). The centre's
    // ten texels cover 180 x 80 units, so linear filtering blends about 9 units into it.
    EXPECT_TRUE(near(worldPixel(image.get(), 105, 150), kRed));
    EXPECT_TRUE(near(worldPixel(image.get(), 125, 150), kGreen));
    EXPECT_TRUE(near(worldPixel(image.get(), 275, 150), kGreen));
    EXPECT_TRUE(near(worldPixel(image.get(), 295, 150), kRed));
    EXPECT_TRUE(near(worldPixel(image.get(), 200, 195), kRed));
    EXPECT_TRUE(near(worldPixel(image.get(), 200, 125), kGreen));
    EXPECT_TRUE(near(worldPixel(image.get(), 200, 104), kRed));

    // Without its centre the frame keeps its border and leaves the middle to what lies below.
    panel->setCentreDrawn(false);
    ImageRef hollow(frame());
    EXPECT_TRUE(near(worldPixel(hollow.get(), 105, 150), kRed));
    EXPECT_TRUE(near(worldPixel(hollow.get(), 200, 104), kRed));
    EXPECT_FALSE(near(worldPixel(hollow.get(), 200, 150), kGreen));
    EXPECT_FALSE(near(worldPixel(hollow.get(), 200, 150), kRed));
}

}  // namespace

namespace {

// A 720x1280 frame shows the 640x960 design area scaled by 4/3 and cut at the sides: the
// visible area is x 50..590 of the design.
class TallFrame : public RenderTest {
protected:
    stage::Size frameSize() const override { return stage::Size(720, 1280); }
};

TEST_F(TallFrame, DesignAreaCoversTheFrameAndAgreesWithTouchMapping) {
    LayerColor* left = LayerColor::create(Color4B(255, 0, 0, 255), 20, 20);
    left->setPosition(50, 0);  // the visible bottom-left corner
    LayerColor* right = LayerColor::create(Color4B(0, 0, 255, 255), 40, 20);
    right->setPosition(550, 940);  // the visible top-right corner
    scene()->addChild(left);
    scene()->addChild(right);
    ImageRef image(frame());
    ASSERT_EQ(image->getWidth(), 720);
    ASSERT_EQ(image->getHeight(), 1280);
    EXPECT_TRUE(near(image->pixelAt(1, 1278), {255, 0, 0, 255}));
    EXPECT_TRUE(near(image->pixelAt(25, 1254), {255, 0, 0, 255}));
    EXPECT_TRUE(near(image->pixelAt(29, 1278), {0, 0, 0, 255}));  // 20 units are 26.7 pixels
    EXPECT_TRUE(near(image->pixelAt(718, 1), {0, 0, 255, 255}));
    EXPECT_TRUE(near(image->pixelAt(665, 1), {0, 0, 0, 255}));
    // Drawing and input use one mapping: the world point under a window pixel is drawn there.
    test_support::expectColorNear(readPixel(55, 5), Color4B(255, 0, 0, 255));
    test_support::expectColorNear(readPixel(585, 955), Color4B(0, 0, 255, 255));
    test_support::expectColorNear(readPixel(300, 500), Color4B(0, 0, 0, 255));
}

TEST_F(TallFrame, CanvasStaysOneToOneWhateverTheScreenScale) {
    RenderTexture* canvas = RenderTexture::create(40, 40);
    canvas->begin();
    LayerColor* block = LayerColor::create(Color4B(0, 255, 0, 255), 10, 10);
    block->setPosition(30, 30);
    block->visit(renderer());
    canvas->end();
    test_support::expectColorNear(readRenderTexture(canvas, 30, 30), Color4B(0, 255, 0, 255));
    test_support::expectColorNear(readRenderTexture(canvas, 39, 39), Color4B(0, 255, 0, 255));
    test_support::expectColorNear(readRenderTexture(canvas, 29, 35), Color4B(0, 0, 0, 0));
}

}  // namespace
