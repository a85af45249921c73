// The hand: where its five nails lie, which finger a tap reports, and how a rendered nail
// is shown on it.
#include <gtest/gtest.h>

#include "framework/DisplayMetrics.h"
#include "layer/PalmLayer.h"
#include "support/headless.h"
#include "touch_support.h"

using stage::Vec2;

namespace {

// DESIGN_OFFSET and RESOLUTION_TYPE are globals that outlive a test, so SetUp saves them and sets
// a zero offset and the normal type, and TearDown puts the old values back. Tests can then state
// positions as plain design numbers, and one that sets its own offset does not disturb the next.
class PalmTest : public test_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        m_savedOffset = pavoFramework::DESIGN_OFFSET;
        m_savedType = pavoFramework::RESOLUTION_TYPE;
        pavoFramework::DESIGN_OFFSET = stage::Size(0, 0);
        pavoFramework::RESOLUTION_TYPE = pavoFramework::kResolutionNormal;
        auto* files = stage::FileUtils::getInstance();
        if (!files->isFileExist(PalmLayer::kNailPicture)) {
            // Without the game's pictures the nails get a plain picture of our own.
            files->createDirectory(scratchDir() + "gelnail/nail");
            touch_test::makePicture(scratchDir(), "gelnail/nail/0", 200, 300,
                                    stage::Color4B(255, 255, 255, 255));
            files->addSearchPath(scratchDir());
        }
    }
    void TearDown() override {
        pavoFramework::DESIGN_OFFSET = m_savedOffset;
        pavoFramework::RESOLUTION_TYPE = m_savedType;
        HeadlessTest::TearDown();
    }

    PalmLayer* addPalm() {
        PalmLayer* palm = PalmLayer::create();
        scene()->addChild(palm);
        return palm;
    }

    // A point of finger f's nail picture, given as fractions of its size, on screen.
    static Vec2 onNail(PalmLayer* palm, int finger, float fx, float fy) {
        stage::MenuItemSprite* button = palm->getNailByType(finger);
        const stage::Size& size = button->getContentSize();
        // The conversion takes in the nail's own turn, scale and place in the menu, so the
        // fractions hold for a tilted nail too: (0.5, 0.5) is its middle, and a larger fy is
        // nearer the top of the picture.
        return button->convertToWorldSpace(Vec2(size.width * fx, size.height * fy));
    }

    // A canvas of the nail's size, its top half `top` and its bottom half `bottom`.
    stage::RenderTexture* twoColourCanvas(PalmLayer* palm, stage::Color4B top, stage::Color4B bottom) {
        // Finger one gives the size even for a canvas meant for another finger, which relies on
        // the nails sharing one content size and differing by scale.
        const stage::Size size = palm->getNailByType(kFingerOne)->getContentSize();
        auto* canvas = stage::RenderTexture::create(int(size.width), int(size.height));
        auto* lower = stage::LayerColor::create(bottom, size.width, size.height / 2);
        auto* upper = stage::LayerColor::create(top, size.width, size.height / 2);
        upper->setPosition(Vec2(0, size.height / 2));
        // The layers are never added to a scene; visiting them between begin() and end() draws
        // them into the canvas instead of the screen.
        canvas->begin();
        lower->visit(director()->getRenderer());
        upper->visit(director()->getRenderer());
        canvas->end();
        return canvas;
    }

    stage::Size m_savedOffset;
    int m_savedType = 0;
};

TEST_F(PalmTest, NailsLieInTheDesignFrameCentredOnTheScreen) {
    // Set before the palm is made, so that the nails are placed with it. Finger one, at design
    // (86, 392.63), is then expected at (96, 412.63), with its turn and scale unaffected.
    pavoFramework::DESIGN_OFFSET = stage::Size(10, 20);  // a taller or wider screen
    PalmLayer* palm = addPalm();
    struct Case {
        int finger;
        float x, y, rotation, scale;
    } table[] = {
        {kFingerOne, 86, 392.63f, -57, 0.19f},      {kFingerTwo, 201.71f, 679.97f, -9, 0.19f},
        {kFingerThree, 318, 719, 0, 0.19f},         {kFingerFour, 411.62f, 694.8f, 4, 0.18f},
        {kFingerFive, 532.08f, 579.59f, 22, 0.14f},
    };
    for (const Case& c : table) {
        stage::MenuItemSprite* nail = palm->getNailByType(c.finger);
        EXPECT_EQ(nail->getParent(), palm->getNailMenu()) << c.finger;
        EXPECT_EQ(nail->getTag(), c.finger);
        EXPECT_FLOAT_EQ(nail->getPositionX(), c.x + 10) << c.finger;
        EXPECT_FLOAT_EQ(nail->getPositionY(), c.y + 20) << c.finger;
        EXPECT_FLOAT_EQ(nail->getRotation(), c.rotation) << c.finger;
        EXPECT_FLOAT_EQ(nail->getScaleX(), c.scale) << c.finger;
        EXPECT_FLOAT_EQ(nail->getScaleY(), c.scale) << c.finger;
    }
    EXPECT_EQ(palm->getNailMenu()->getChildrenCount(), 5u);
    EXPECT_EQ(palm->getNailMenu()->getLocalZOrder(), 200);
}

TEST_F(PalmTest, OtherIdsGetAThrowawayButtonAndNoPlace) {
    PalmLayer* palm = addPalm();
    EXPECT_EQ(palm->getNailByType(3), palm->getNailByType(3));
    // Finger 3 gives the same button twice, but 6, one past the last finger, gives a button
    // without a parent that is made anew on the next call.
    stage::MenuItemSprite* stray = palm->getNailByType(6);
    ASSERT_NE(stray, nullptr);
    EXPECT_EQ(stray->getParent(), nullptr);
    EXPECT_NE(palm->getNailByType(6), stray) << "never stored";

    auto* node = stage::Node::create();
    node->setPosition(Vec2(7, 8));
    // 0 and 6 lie just outside the finger ids 1 to 5. The odd position (7, 8) would show up a
    // write to the node.
    for (int id : {0, 6, -1}) palm->initNailStatusByType(id, node);
    EXPECT_EQ(node->getPosition(), Vec2(7, 8));
    EXPECT_FLOAT_EQ(node->getScale(), 1);
    EXPECT_FLOAT_EQ(node->getRotation(), 0);
}

TEST_F(PalmTest, TappingANailReportsItsFinger) {
    PalmLayer* palm = addPalm();
    std::vector<int> reported;
    // The listener holds reported by reference, so it has to be dropped before the vector goes;
    // setNailListener(nullptr) below does that.
    palm->m_nailListener = [&](int finger) { reported.push_back(finger); };
    for (int finger = kFingerOne; finger <= kFingerFive; ++finger) {
        const Vec2 p = onNail(palm, finger, 0.5f, 0.5f);
        tap(p.x, p.y);
    }
    tap(320, 100);  // off every nail
    EXPECT_EQ(reported, (std::vector<int>{1, 2, 3, 4, 5}));

    reported.clear();
    // With the plain 200 by 300 picture, finger five at scale 0.14 measures 28 by 42, about 25
    // from centre to corner, so a move of 100 ends well off it.
    const Vec2 fifth = onNail(palm, kFingerFive, 0.5f, 0.5f);
    touchDown(fifth.x, fifth.y);
    touchMove(fifth.x + 100, fifth.y);
    touchUp(fifth.x + 100, fifth.y);
    EXPECT_TRUE(reported.empty()) << "a touch that ends off the nail is no tap";

    palm->setNailListener(nullptr);
    tap(fifth.x, fifth.y);  // an empty listener: nothing happens
    EXPECT_TRUE(reported.empty());
}

TEST_F(PalmTest, RenderedNailShowsUprightAndANewerOneReplacesIt) {
    PalmLayer* palm = addPalm();
    const stage::Color4B red(255, 0, 0, 255), blue(0, 0, 255, 255), green(0, 255, 0, 255);
    palm->appNailToPalm(twoColourCanvas(palm, red, blue), kFingerThree);
    step(2);  // the canvas itself has gone; the nail keeps its picture
    // Sampled at 0.8 and 0.2 of the height to stay clear of the seam at 0.5. The same two points
    // serve again for the second canvas, as the nail neither moves nor changes size.
    const Vec2 top = onNail(palm, kFingerThree, 0.5f, 0.8f);
    const Vec2 bottom = onNail(palm, kFingerThree, 0.5f, 0.2f);
    test_support::expectColorNear(readPixel(top.x, top.y), red);
    test_support::expectColorNear(readPixel(bottom.x, bottom.y), blue);

    palm->appNailToPalm(twoColourCanvas(palm, green, green), kFingerThree);
    step();
    test_support::expectColorNear(readPixel(top.x, top.y), green);
    test_support::expectColorNear(readPixel(bottom.x, bottom.y), green);
    EXPECT_EQ(palm->getNailByType(kFingerThree)->getContentSize(),
              palm->getNailByType(kFingerOne)->getContentSize())
        << "the nail keeps its size";

    // No check follows these two calls: an unknown finger and a null canvas just have to return
    // without a crash.
    palm->appNailToPalm(twoColourCanvas(palm, green, green), 9);  // no such finger: nothing on screen
    palm->appNailToPalm(nullptr, kFingerTwo);
}

}  // namespace
