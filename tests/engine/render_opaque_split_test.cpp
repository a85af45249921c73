// Pictures with an opaque middle draw that middle without blending: a texture knows a box of
// texels that all have full alpha, and an upright quad of the standard program at full opacity
// is split into the middle (shrunk by a texel, for linear filtering) and the parts around it.
// The frame must stay the same to within one step per channel however the picture is scaled,
// flipped, tinted or placed; quads that are turned, faded or drawn with a program or blend of
// their own are drawn as before.

#include "render_support.h"

using namespace stage;
using namespace render_test;

namespace {

// 120x100: transparent margin, then a soft ring, then an opaque middle in x 32..87, y 28..71
// (on the opaque box's grid of 4x4 blocks) whose edge texels are a colour of their own. The
// texels right outside the middle are fully transparent on the left and top, so a middle drawn
// a texel too far shows black where the background should show; on the right and bottom they
// are half transparent.
Texture2D* middleTexture() {
    return makeTexture(120, 100, [](int x, int y) {
        if (x >= 32 && x < 88 && y >= 28 && y < 72) {
            const bool edge = x == 32 || x == 87 || y == 28 || y == 71;
            return edge ? Color4B(250, 250, 20, 255) : Color4B(uint8_t(x * 2), uint8_t(y * 2), 200, 255);
        }
        if (x < 10 || x >= 110 || y < 8 || y >= 92 || x == 31 || y == 27) return Color4B(0, 0, 0, 0);
        return Color4B(uint8_t(200 - x), 60, uint8_t(y * 2), uint8_t(60 + (x + y) % 120));
    });
}

TEST(OpaqueBoxTest, FindsTheLargestBoxOfOpaqueBlocks) {
    struct Case {
        const char* name;
        int w, h;
        std::vector<TexelBox> opaque;  // boxes of alpha 255 in a picture of alpha 200 elsewhere
        TexelBox want;
    };
    const Case cases[] = {
        {"nothing opaque", 16, 12, {}, TexelBox{}},
        {"a box not on the block grid keeps its whole blocks",
         20,
         20,
         {{3, 2, 11, 13}},
         TexelBox{4, 4, 8, 8}},
        {"smaller than a block", 20, 20, {{5, 5, 3, 3}}, TexelBox{}},
        {"the larger of two arms", 40, 40, {{0, 0, 8, 40}, {0, 28, 40, 12}}, TexelBox{0, 28, 40, 12}},
        {"short blocks at the right and bottom edges count",
         22,
         18,
         {{12, 8, 10, 10}},
         TexelBox{12, 8, 10, 10}},
        {"all but one texel", 16, 16, {{0, 0, 16, 15}, {0, 15, 15, 1}}, TexelBox{0, 0, 16, 12}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> rgba(size_t(c.w * c.h) * 4, 200);
        for (const TexelBox& b : c.opaque)
            for (int y = b.y; y < b.y + b.h; ++y)
                for (int x = b.x; x < b.x + b.w; ++x) rgba[size_t(y * c.w + x) * 4 + 3] = 255;
        EXPECT_EQ(opaqueBox(rgba.data(), c.w, c.h), c.want) << c.name;
    }
}

class OpaqueSplitTest : public RenderTest {};

TEST_F(OpaqueSplitTest, TexturesKnowTheirOpaqueBoxUntilTransparencyComesIntoIt) {
    Texture2D* texture = middleTexture();
    EXPECT_EQ(texture->getOpaqueBox(), (TexelBox{32, 28, 56, 44}));
    const std::vector<uint8_t> solid(4 * 4 * 4, 255), clear(4 * 4 * 4, 0);
    ASSERT_TRUE(texture->updateWithData(solid.data(), 40, 40, 4, 4));
    ASSERT_TRUE(texture->updateWithData(clear.data(), 0, 0, 4, 4));
    EXPECT_EQ(texture->getOpaqueBox(), (TexelBox{32, 28, 56, 44})) << "opaque, or outside the box";
    ASSERT_TRUE(texture->updateWithData(clear.data(), 86, 70, 4, 4));
    EXPECT_TRUE(texture->getOpaqueBox().empty()) << "transparency reaching into the box";

    EXPECT_TRUE(solidTexture(80, 80, Color4B(1, 2, 3, 255))->getOpaqueBox().empty()) << "drawn opaque whole";
    Texture2D* drawnInto = middleTexture();
    drawnInto->markDrawnInto();
    EXPECT_TRUE(drawnInto->getOpaqueBox().empty());
}

struct PlaceCase {
    const char* name;
    Vec2 at;
    Pose pose;
    bool split;  // whether the middle gets a draw of its own
};

class OpaqueSplitPlace : public OpaqueSplitTest, public ::testing::WithParamInterface<PlaceCase> {
protected:
    // The frame with two copies of the picture (their batch is split around each middle), and
    // the draw calls it took.
    Image* frameOf(Texture2D* texture, const PlaceCase& c, unsigned int& draws) {
        scene()->removeAllChildren();
        scene()->addChild(busyBackground());
        scene()->addChild(posedSprite(texture, c.at, c.pose));
        scene()->addChild(posedSprite(texture, c.at + Vec2(37.3f, -21.6f), c.pose));
        renderer()->resetCounters();
        Image* image = frame();
        draws = renderer()->getDrawCallCount();
        return image;
    }
};

// The reference is the same picture in a texture that no longer knows its pixels (as if GL had
// drawn into it): drawn whole and blended.
TEST_P(OpaqueSplitPlace, DrawsTheSamePixelsAsTheBlendedQuad) {
    const PlaceCase& c = GetParam();
    unsigned int splitDraws = 0, wholeDraws = 0;
    ImageRef got(frameOf(middleTexture(), c, splitDraws));
    const double asked = renderer()->getPixelCount(), drawn = renderer()->getDrawnPixelCount();
    Texture2D* unknown = middleTexture();
    unknown->markDrawnInto();
    ImageRef want(frameOf(unknown, c, wholeDraws));
    EXPECT_NEAR(renderer()->getPixelCount(), asked, 1) << "the scene asks for the same fill";
    if (c.split) {
        EXPECT_EQ(splitDraws, wholeDraws + 3)
            << "each middle drawn on its own, the second copy's rim after it";
        EXPECT_LT(drawn, asked) << "and the margins still trimmed";
    } else {
        EXPECT_EQ(splitDraws, wholeDraws);
    }

    ASSERT_NE(got.get(), nullptr);
    ASSERT_NE(want.get(), nullptr);
    const FrameDifference d = compareFrames(got.get(), want.get());
    EXPECT_LE(d.worst, 1) << c.name << ": at pixel " << d.x << "," << d.y;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpaqueSplitPlace,
    ::testing::Values(
        PlaceCase{"plain", Vec2(301, 402), {0, 1, 1, false, false, 255, Color3B::WHITE}, false},
        PlaceCase{"enlarged between pixels",
                  Vec2(301.3f, 402.7f),
                  {0, 2.7f, 3.1f, false, false, 255, Color3B::WHITE},
                  true},
        PlaceCase{"enlarged and flipped",
                  Vec2(290.6f, 415.2f),
                  {0, 2.3f, 2.2f, true, true, 255, Color3B::WHITE},
                  true},
        PlaceCase{
            "tinted", Vec2(310.5f, 390.25f), {0, 1.9f, 2.6f, false, true, 255, Color3B(90, 200, 30)}, true},
        PlaceCase{"partly off the screen",
                  Vec2(20.4f, 930.7f),
                  {0, 3.3f, 3.3f, false, false, 255, Color3B::WHITE},
                  true},
        PlaceCase{"turned", Vec2(301.3f, 402.7f), {33, 2.5f, 2.5f, false, false, 255, Color3B::WHITE}, false},
        PlaceCase{"faded", Vec2(301.3f, 402.7f), {0, 2.5f, 2.5f, false, false, 200, Color3B::WHITE}, false}),
    caseName<PlaceCase>);

// Replacing blends and programs of their own are drawn as they were: one draw, whole.
TEST_F(OpaqueSplitTest, OtherBlendsAndProgramsAreNotSplit) {
    for (const BlendFunc& blend : {BlendFunc::DISABLE, BlendFunc::ADDITIVE}) {
        scene()->removeAllChildren();
        scene()->addChild(busyBackground());
        Sprite* s = Sprite::createWithTexture(middleTexture());
        s->setPosition(300, 400);
        s->setScale(2.5f);
        s->setBlendFunc(blend);
        scene()->addChild(s);
        renderer()->resetCounters();
        ImageRef image(frame());
        EXPECT_EQ(renderer()->getDrawCallCount(), 2u) << blend.src << "/" << blend.dst;
    }
}

}  // namespace
