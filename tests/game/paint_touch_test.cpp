// Finger painting through real touch events: strokes stay inside the outline, a touch is
// claimed only when it begins on an enabled node under visible ancestors, and the listener
// never swallows.
#include <gtest/gtest.h>

#include "Depends/Scribble/ScrribbleTouchShapeNode.h"
#include "paint_pictures.h"

using namespace stage;
using namespace paint_test;
using test_support::colorNear;

namespace {

const Color4B kWhite(255, 255, 255, 255);
const Color4B kClear(0, 0, 0, 0);

class TouchPaintTest : public test_support::HeadlessTest {
protected:
    static constexpr int kSize = 120;  // canvas; its bottom-left lies at world (260, 420)

    void SetUp() override {
        HeadlessTest::SetUp();
        const std::string root = scratchDir() + "res";
        writePicture(root, "shapes/round.png", kSize, kSize,
                     [](int x, int y) { return insideEllipse(x, y, kSize, kSize) ? kWhite : kClear; });
        writePicture(root, "pen/square16.png", 16, 16, [](int, int) { return kWhite; });
        FileUtils::getInstance()->addSearchPath(root, true);

        parent = Node::create();
        parent->setPosition(320, 480);
        scene()->addChild(parent);
        node = ScrribbleTouchShapeNode::create(Size(kSize, kSize));
        ASSERT_NE(node, nullptr);
        ASSERT_TRUE(node->setShape("shapes/round.png"));
        ASSERT_TRUE(node->useBrush("pen/square16.png", Scribble::kBrushPremultiplied, 1.0f));
        node->useTargetColor(Color4F(1, 0, 1, 1));
        parent->addChild(node);
    }

    // A horizontal finger stroke across the whole canvas and beyond, at canvas row `row`.
    void strokeAcross(int row) {
        const float y = 420.0f + row;
        touchDown(250, y);
        for (float x = 260; x <= 390; x += 10) touchMove(x, y);
        touchUp(390, y);
    }

    int paintedPixels() const { return CanvasPixels(node->getCanvas()).countPainted(0, 0, kSize, kSize); }

    Node* parent = nullptr;
    ScrribbleTouchShapeNode* node = nullptr;
};

TEST_F(TouchPaintTest, NewNodeStartsDisabled) {
    EXPECT_FALSE(node->isEnabled());
    strokeAcross(60);
    EXPECT_EQ(paintedPixels(), 0);
}

TEST_F(TouchPaintTest, FingerStrokePaintsInsideTheOutlineAndNothingOutside) {
    node->enable();
    strokeAcross(100);  // the brush covers rows 92 to 107, where the outline is narrower
    CanvasPixels canvas(node->getCanvas());
    int inside = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            if (!canvas.painted(x, y)) continue;
            // Canvas rows count from the bottom, picture rows from the top.
            ASSERT_TRUE(insideEllipse(x, kSize - 1 - y, kSize, kSize))
                << "paint outside the outline at (" << x << ", " << y << ")";
            ASSERT_TRUE(colorNear(canvas.at(x, y), Color4B(255, 0, 255, 255))) << x << ", " << y;
            ++inside;
        }
    // The whole width of the outline along the stroke is covered, edge to edge.
    for (int x = 0; x < kSize; ++x)
        EXPECT_EQ(canvas.painted(x, 100), insideEllipse(x, kSize - 1 - 100, kSize, kSize)) << x;
    EXPECT_GT(inside, 16 * 60);
    EXPECT_FALSE(canvas.painted(60, 90)) << "rows beyond the brush stay clean";
}

TEST_F(TouchPaintTest, EnabledStateCountsOnlyWhenTheTouchBegins) {
    struct Case {
        bool enabledAtDown, enabledAfterDown, paints;
    };
    for (const Case& c : {Case{false, true, false}, Case{true, false, true}}) {
        node->resetCanvas();
        c.enabledAtDown ? node->enable() : node->disable();
        touchDown(320, 480);
        c.enabledAfterDown ? node->enable() : node->disable();
        touchMove(330, 480);
        touchMove(340, 480);
        touchUp(340, 480);
        CanvasPixels canvas(node->getCanvas());
        EXPECT_EQ(canvas.painted(60, 60), c.paints) << "where the touch began";
        EXPECT_EQ(canvas.painted(80, 60), c.paints) << "where it ended";
    }
}

TEST_F(TouchPaintTest, TapPaintsItsPointTwice) {
    node->useTargetColor(Color4F(0.5f, 0, 0, 0.5f));  // half-covering, so a second dab shows
    node->enable();
    tap(320, 480);
    // 0.5 over 0.5 with premultiplied blending: 0.5 + 0.5 * (1 - 0.5) = 0.75.
    EXPECT_TRUE(colorNear(readRenderTexture(node->getCanvas(), 60, 60), Color4B(191, 0, 0, 191)));
}

// The nail hides the touch node's parent; the node's own visibility is not looked at. Either
// way the touch goes on to the listeners behind.
TEST_F(TouchPaintTest, TouchUnderAHiddenParentIsNotClaimedAndStillReachesOthers) {
    int othersBegan = 0;
    auto* behind = EventListenerTouchOneByOne::create();
    behind->onTouchBegan = [&othersBegan](Touch*, Event*) {
        ++othersBegan;
        return true;
    };
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(behind, 1);

    struct Case {
        bool hideParent, hideNode, paints;
    };
    for (const Case& c : {Case{true, false, false}, Case{false, true, true}}) {
        node->resetCanvas();
        node->enable();
        parent->setVisible(!c.hideParent);
        node->setVisible(!c.hideNode);
        othersBegan = 0;
        touchDown(320, 480);
        touchMove(340, 480);
        touchUp(340, 480);
        EXPECT_EQ(paintedPixels() > 0, c.paints) << "hidden parent " << c.hideParent;
        EXPECT_EQ(othersBegan, 1) << "hidden parent " << c.hideParent;
    }
    director()->getEventDispatcher()->removeEventListener(behind);
}

}  // namespace
