// The tip bubble: its picture, its pulse, and the opacity it passes on so that the make screen
// can blink it. (How many bubbles the make screen shows, and when, is tested with the make
// screen.)
#include "item_pictures.h"
#include "layer/ToeTipNode.h"
#include "stage.h"
#include "support/headless.h"

namespace {

class TipTest : public test_support::HeadlessTest {
public:
    void SetUp() override {
        HeadlessTest::SetUp();
        item_test::searchFirst(scratchDir());
        item_test::writePicture(scratchDir(), ToeTipNode::kPicture, 80, 60);
    }
};

}  // namespace

TEST_F(TipTest, ABubbleShowsTheHintPictureAtItsOrigin) {
    ToeTipNode* tip = ToeTipNode::create();
    ASSERT_NE(tip, nullptr);
    ASSERT_EQ(tip->getChildrenCount(), 1u);
    stage::Node* picture = tip->getChildren()[0];
    EXPECT_TRUE(item_test::endsWith(item_test::pictureOf(picture), ToeTipNode::kPicture));
    EXPECT_EQ(picture->getPosition(), stage::Vec2(0, 0));
}

TEST_F(TipTest, TheBubblePulsesEveryTwoSeconds) {
    ToeTipNode* tip = ToeTipNode::create();
    scene()->addChild(tip);
    // The first frame after the bubble enters the scene is the pulse's time zero.
    step(1);
    struct Mark {
        int frames;  // since the previous mark
        float scale;
    };
    for (const Mark& m : {Mark{30, 1.05f}, Mark{60, 0.95f}, Mark{30, 1.0f}, Mark{30, 1.05f}}) {
        step(m.frames);
        EXPECT_NEAR(tip->getScale(), m.scale, 0.002f);
    }
}

TEST_F(TipTest, FadingTheBubbleFadesItsPicture) {
    ToeTipNode* tip = ToeTipNode::create();
    scene()->addChild(tip);
    tip->setOpacity(100);
    EXPECT_EQ(tip->getChildren()[0]->getDisplayedOpacity(), 100);
}

TEST_F(TipTest, AMissingPictureLeavesAnEmptyPulsingBubble) {
    stage::FileUtils::getInstance()->setSearchPaths({scratchDir() + "nothing-here"});
    ToeTipNode* tip = ToeTipNode::create();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getChildrenCount(), 0u);
    EXPECT_EQ(tip->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(tip->getTag(), stage::kInvalidTag) << "the make screen tags it";
}
