// The brush painter: stroke points, dab placement against the target, the canvas bounds, the
// shader's alpha tests, the eraser, and per-painter uniform state.
#include <gtest/gtest.h>

#include <cmath>

#include "Depends/Scribble/ScribbleNode.h"
#include "paint_pictures.h"

using namespace stage;
using namespace paint_test;
using test_support::colorNear;

namespace {

const Color4B kWhite(255, 255, 255, 255);
const Color4B kClear(0, 0, 0, 0);
const Color4B kBlue(0, 0, 255, 255);

// A 32-unit brush with one opaque pixel, which lands exactly on the dab's point: columns map
// from the brush's left edge at p.x - 16, rows from its top edge at p.y + 16.
Texture2D* dotBrush() {
    return makeTexture(32, 32, [](int x, int y) { return x == 16 && y == 15 ? kWhite : kClear; });
}

class PainterTest : public test_support::HeadlessTest {
protected:
    static constexpr int kSize = 64;

    void SetUp() override {
        HeadlessTest::SetUp();
        node = ScribbleNode::create(Size(kSize, kSize));
        ASSERT_NE(node, nullptr);
        node->setPosition(200, 300);
        scene()->addChild(node);
    }

    // A canvas pixel position as a world point; the canvas picture is centred on the node.
    Vec2 world(float x, float y) const { return Vec2(200 - kSize / 2 + x, 300 - kSize / 2 + y); }

    void useBrush(Texture2D* texture, Scribble::BrushType type = Scribble::kBrushPremultiplied) {
        node->getScribble()->setBrush(texture);
        node->getScribble()->setBrushType(type);
    }

    // A target the size of the canvas, laid exactly under it.
    void useTarget(const PixelFn& fn) { node->useTarget(makeSprite(kSize, kSize, fn), Vec2(32, 32)); }

    ScribbleNode* node = nullptr;
};

TEST(ScribbleInterpolate, PointsOfAStrokeSegment) {
    struct Case {
        Vec2 a, b;
        float step;
        std::vector<Vec2> expected;
    };
    const Case cases[] = {
        {{0, 0}, {0.9f, 0}, 8, {}},                                 // under one unit: nothing
        {{0, 0}, {1, 0}, 8, {{0, 0}}},                              // starts with a
        {{0, 0}, {20, 0}, 8, {{0, 0}, {8, 0}, {16, 0}}},            // never b itself
        {{20, 5}, {0, 5}, 8, {{20, 5}, {12, 5}, {4, 5}}},           // runs from a towards b
        {{0, 0}, {6, 8}, 4, {{0, 0}, {2.4f, 3.2f}, {4.8f, 6.4f}}},  // along the diagonal
        {{0, 0}, {3, 0}, 0, {{0, 0}, {1, 0}, {2, 0}}},              // a zero step still ends
        {{0, 0}, {3, 0}, 0.5f, {{0, 0}, {1, 0}, {2, 0}}},
        {{0, 0}, {3, 0}, -4, {{0, 0}, {1, 0}, {2, 0}}},
    };
    for (const Case& c : cases) {
        const std::vector<Vec2> got = Scribble::interpolate(c.a, c.b, c.step);
        ASSERT_EQ(got.size(), c.expected.size())
            << "from (" << c.a.x << "," << c.a.y << ") to (" << c.b.x << "," << c.b.y << ") step " << c.step;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.expected[i].x, 1e-4) << "point " << i;
            EXPECT_NEAR(got[i].y, c.expected[i].y, 1e-4) << "point " << i;
        }
    }
}

// Every dab shows the target under its own place: the dabs of one segment must not all be
// drawn with the offset of the last one.
TEST_F(PainterTest, SegmentDabsAreAQuarterBrushApartEachShowingTheTargetUnderIt) {
    useBrush(dotBrush());
    useTarget([](int x, int) { return Color4B(uint8_t(4 * x), 0, 0, 255); });

    node->paint(world(10, 20), world(30, 20));
    node->paint(world(40, 40), world(40.5f, 40));  // less than one unit: no dab at all

    CanvasPixels canvas(node->getCanvas());
    ASSERT_TRUE(canvas.ok());
    for (int x : {10, 18, 26})
        EXPECT_TRUE(colorNear(canvas.at(x, 20), Color4B(uint8_t(4 * x), 0, 0, 255))) << "dab at " << x;
    EXPECT_EQ(canvas.countPainted(0, 0, kSize, kSize), 3) << "only the three dabs of the segment";
}

// Dabs wait in the renderer's queue and share one draw; a change of target in between executes
// the waiting ones first, so each keeps the colours it was painted with.
TEST_F(PainterTest, QueuedDabsShareADrawAndKeepTheirTargetWhenItChanges) {
    useBrush(dotBrush());
    useTarget([](int x, int) { return Color4B(uint8_t(4 * x), 0, 0, 255); });
    Renderer* renderer = Director::getInstance()->getRenderer();
    renderer->render();
    renderer->resetCounters();
    for (int x = 10; x <= 26; x += 8)
        node->paint(world(float(x), 20));  // three separate touches, one dab each
    renderer->render();
    EXPECT_EQ(renderer->getDrawCallCount(), 1u) << "the dabs of one target batch into one draw";

    node->paint(world(10, 40));
    useTarget([](int, int) { return kBlue; });
    node->paint(world(30, 40));
    CanvasPixels canvas(node->getCanvas());
    ASSERT_TRUE(canvas.ok());
    for (int x : {10, 18, 26})
        EXPECT_TRUE(colorNear(canvas.at(x, 20), Color4B(uint8_t(4 * x), 0, 0, 255))) << "dab at " << x;
    EXPECT_TRUE(colorNear(canvas.at(10, 40), Color4B(40, 0, 0, 255))) << "painted before the change";
    EXPECT_TRUE(colorNear(canvas.at(30, 40), kBlue)) << "painted after the change";
}

TEST_F(PainterTest, NarrowBrushPaintsEveryUnitAndEnds) {
    // Two units wide: a quarter of that is no whole step, so the step becomes one.
    useBrush(solidTexture(2, 2, kWhite));
    useTarget([](int, int) { return kBlue; });
    node->paint(world(10, 30), world(20, 30));
    CanvasPixels canvas(node->getCanvas());
    for (int x = 9; x < 20; ++x) EXPECT_TRUE(canvas.painted(x, 30)) << x;
    EXPECT_FALSE(canvas.painted(21, 30));
}

TEST_F(PainterTest, DabOnTheCanvasEdgePaintsOneUnitBeyondDoesNot) {
    useBrush(solidTexture(8, 8, kWhite));  // covers [p - 4, p + 4)
    useTarget([](int, int) { return kBlue; });
    struct Case {
        Vec2 dab;
        int probeX, probeY;  // a pixel the dab would reach if it were painted
        bool painted;
    };
    const Case cases[] = {
        {{0, 0}, 1, 1, true},     {{-1, 10}, 0, 10, false},  {{10, -1}, 10, 0, false},
        {{64, 64}, 62, 62, true}, {{65, 40}, 62, 40, false}, {{40, 65}, 40, 62, false},
    };
    for (const Case& c : cases) {
        node->resetCanvas();
        node->paint(world(c.dab.x, c.dab.y));
        CanvasPixels canvas(node->getCanvas());
        EXPECT_EQ(canvas.painted(c.probeX, c.probeY), c.painted)
            << "dab at (" << c.dab.x << ", " << c.dab.y << ")";
    }
}

// With the eraser a discarded pixel keeps the canvas and a passing one clears it, which makes
// both alpha tests visible: transparent brush pixels never pass, transparent target pixels pass
// a target threshold of 0 and fail a higher one.
TEST_F(PainterTest, EraserClearsWhatPassesTheAlphaTests) {
    // Brush: left half transparent. Target: top half transparent.
    useBrush(makeTexture(32, 32, [](int x, int) { return x < 16 ? kClear : kWhite; }),
             Scribble::kBrushEraser);
    useTarget([](int, int y) { return y < 32 ? kClear : Color4B(255, 0, 0, 255); });

    struct Case {
        float targetThreshold;
        bool clearedTopRight, clearedBottomRight;
    };
    for (const Case& c : {Case{0.0f, true, true}, Case{0.5f, false, true}}) {
        node->getCanvas()->clear(0, 0, 1, 1);
        node->getScribble()->setTargetAlphaTestValue(c.targetThreshold);
        node->paint(world(32, 32));  // the dab covers [16, 48) in both directions
        CanvasPixels canvas(node->getCanvas());
        const auto expectAt = [&](int x, int y, bool cleared) {
            EXPECT_TRUE(colorNear(canvas.at(x, y), cleared ? kClear : kBlue))
                << "(" << x << ", " << y << ") with target threshold " << c.targetThreshold;
        };
        expectAt(40, 40, c.clearedTopRight);
        expectAt(40, 24, c.clearedBottomRight);
        expectAt(24, 40, false);  // transparent brush pixels
        expectAt(24, 24, false);
        expectAt(8, 8, false);  // beyond the dab
    }
}

TEST_F(PainterTest, BrushTypeSetsTheBlendFunction) {
    Scribble* painter = node->getScribble();
    struct Case {
        int type;
        BlendFunc blend;
    };
    const Case cases[] = {
        {Scribble::kBrushNonPremultiplied, {blend::SRC_ALPHA, blend::ONE_MINUS_SRC_ALPHA}},
        {Scribble::kBrushEraser, {blend::ZERO, blend::ZERO}},
        {7, {blend::ZERO, blend::ZERO}},  // unknown: stored, blending left as it was
        {Scribble::kBrushPremultiplied, {blend::ONE, blend::ONE_MINUS_SRC_ALPHA}},
    };
    for (const Case& c : cases) {
        painter->setBrushType(Scribble::BrushType(c.type));
        EXPECT_EQ(painter->getBrushType(), c.type);
        EXPECT_TRUE(painter->getBrush()->getBlendFunc() == c.blend) << "type " << c.type;
    }
}

TEST_F(PainterTest, AlphaThresholdOutOfRangeIsLoggedAndStillSet) {
    useBrush(solidTexture(8, 8, kWhite));
    useTarget([](int, int) { return kBlue; });
    const char* message = "Apha value must in [0.0,1.0]";

    node->getScribble()->setBrushAlphaTestValue(1.0f);
    node->getScribble()->setTargetAlphaTestValue(0.0f);
    EXPECT_EQ(countLogged(message), 0);

    node->getScribble()->setTargetAlphaTestValue(-0.1f);
    node->getScribble()->setBrushAlphaTestValue(1.5f);
    EXPECT_EQ(countLogged(message), 2);
    // 1.5 is in force: no brush alpha exceeds it, so nothing paints.
    node->paint(world(32, 32));
    EXPECT_EQ(CanvasPixels(node->getCanvas()).countPainted(0, 0, kSize, kSize), 0);
}

TEST_F(PainterTest, EachPainterKeepsItsOwnProgramAndUniforms) {
    ScribbleNode* other = ScribbleNode::create(Size(kSize, kSize));
    ASSERT_NE(other, nullptr);
    other->setPosition(200, 300);  // over the first canvas, so the same points reach both
    scene()->addChild(other);

    GLProgram* mine = node->getScribble()->getBrush()->getGLProgram();
    GLProgram* theirs = other->getScribble()->getBrush()->getGLProgram();
    ASSERT_NE(mine, nullptr);
    EXPECT_NE(mine, theirs);
    EXPECT_EQ(GLProgramCache::getInstance()->getGLProgram("kScribbleShaderName"), theirs)
        << "the newest painter's program is registered under the key";

    useBrush(solidTexture(8, 8, kWhite));
    useTarget([](int, int) { return kBlue; });
    other->getScribble()->setBrush(solidTexture(8, 8, kWhite));
    other->getScribble()->setBrushType(Scribble::kBrushPremultiplied);
    other->useTarget(makeSprite(kSize, kSize, [](int, int) { return Color4B(0, 255, 0, 255); }),
                     Vec2(32, 32));

    node->paint(world(16, 16));
    other->paint(world(16, 16));
    node->paint(world(48, 48));  // after the other painter set its target
    CanvasPixels mineNow(node->getCanvas()), theirsNow(other->getCanvas());
    EXPECT_TRUE(colorNear(mineNow.at(16, 16), kBlue));
    EXPECT_TRUE(colorNear(mineNow.at(48, 48), kBlue));
    EXPECT_TRUE(colorNear(theirsNow.at(16, 16), Color4B(0, 255, 0, 255)));
    EXPECT_FALSE(theirsNow.painted(48, 48));
}

TEST_F(PainterTest, TargetWithTheSameTextureChangesNothing) {
    Texture2D* picture = solidTexture(kSize, kSize, kBlue);
    Sprite* first = Sprite::createWithTexture(picture);
    Sprite* second = Sprite::createWithTexture(picture);
    node->useTarget(first, Vec2(10, 10));
    node->getScribble()->setTarget(second);
    EXPECT_EQ(node->getScribble()->getTarget(), first);
    EXPECT_EQ(first->getPosition(), Vec2(10, 10));
}

}  // namespace
