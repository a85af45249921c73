// The nail-length slider: where the thumb can rest, what it reports, the hint, and how it
// leaves the screen after every touch.
#include <string>
#include <vector>

#include "item_pictures.h"
#include "layer/WholeControSlider.h"
#include "stage.h"
#include "support/headless.h"

using stage::Vec2;

namespace {

// The thumb's rests are 400, 300, 200 and 100, for the values 0 to 3; height 0 is never a rest.
constexpr float kHeight = 400;  // with 5 pieces, one step is 100

// Keeps one five-piece slider ready and records what it reports and how often its click sounds.
// Tests read thumb positions in the slider's own coordinates but send touches in world
// coordinates, so heights go through worldY() first.
class SliderTest : public test_support::HeadlessTest {
public:
    void SetUp() override {
        HeadlessTest::SetUp();
        item_test::searchFirst(scratchDir());
        item_test::writePicture(scratchDir(), "s/track.png", 60, int(kHeight));
        item_test::writePicture(scratchDir(), "s/thumb.png", 40, 40);
        item_test::writePicture(scratchDir(), "hand.png", 50, 60);
        // Counts only the slider's own sound, so other effects cannot disturb the click totals.
        stage::AudioEngine::getInstance()->setPlayObserver([this](const std::string& file, bool) {
            if (file == "ui/select_length.mp3") ++clicks;
        });
        slider = WholeControSlider::create("s/track.png", "s/track.png", "s/thumb.png");
        ASSERT_NE(slider, nullptr);
        holder = slider;                      // the owner keeps it across its trips on and off the screen
        slider->setPosition(Vec2(320, 480));  // its bottom-left corner at (290, 280)
        slider->setPiece(5);
        slider->setValueListener([this](int v) { reports.push_back(v); });
    }
    void TearDown() override {
        // The observer captures this fixture and the audio engine is shared, so it must be cleared
        // before the fixture is destroyed.
        stage::AudioEngine::getInstance()->setPlayObserver(nullptr);
        holder = nullptr;
        HeadlessTest::TearDown();
    }
    // The thumb's centre on screen.
    Vec2 thumb() const { return slider->getThumb()->convertToWorldSpace(Vec2(20, 20)); }
    float thumbY() const { return slider->getThumb()->getPositionY(); }
    // World height of a point at slider height y.
    static float worldY(float y) { return 280 + y; }
    // The hint exists only as a child named "hand", so looking up that name tells whether it is
    // showing.
    bool hinting() const { return slider->getChildByName("hand") != nullptr; }

    WholeControSlider* slider = nullptr;
    stage::RefPtr<WholeControSlider> holder;
    std::vector<int> reports;
    int clicks = 0;
};

}  // namespace

TEST_F(SliderTest, TheThumbRestsOnFourStepsOfAFivePieceSlider) {
    struct Case {
        float dragTo;  // slider height the finger is dragged to
        int step;
        float rest;
    };
    // Each height settles on the nearest rest: 310 goes to 300 (step 1), 190 to 200 (step 2), 120
    // to 100 (step 3). Heights outside the track are held to the end rests, so 420 gives 400 and
    // -50 gives 100.
    const Case cases[] = {
        {420, 0, kHeight},     {310, 1, kHeight * 3 / 4}, {190, 2, kHeight / 2},
        {120, 3, kHeight / 4}, {-50, 3, kHeight / 4},  // the very bottom stops one step above it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "drag to " << c.dragTo);
        slider->show(scene());
        // Cleared after show(), because show() itself reports 0 when the previous round ended on
        // another step.
        reports.clear();
        clicks = 0;
        const Vec2 start = thumb();
        touchDown(start.x, start.y);
        touchMove(start.x, worldY(c.dragTo));
        // The value already changes during the drag; lifting the finger only starts the snap to
        // the exact rest.
        EXPECT_EQ(slider->getValue(), c.step);
        touchUp(start.x, worldY(c.dragTo));
        advance(WholeControSlider::kSnapTime);
        EXPECT_FLOAT_EQ(thumbY(), c.rest);
        // Step 0 is where show() put the thumb, so ending there is no change: no report and no
        // click.
        EXPECT_EQ(reports, c.step == 0 ? std::vector<int>{} : std::vector<int>{c.step});
        EXPECT_EQ(clicks, c.step == 0 ? 0 : 1);
        EXPECT_EQ(slider->getParent(), nullptr) << "the slider stays after the touch ended";
    }
}

TEST_F(SliderTest, AJumpAcrossTwoStepsReportsOnlyWhereItEnds) {
    slider->show(scene());
    const Vec2 start = thumb();
    touchDown(start.x, start.y);
    touchMove(start.x, worldY(190));
    // 190 and 180 are both nearest to the rest at 200, so the second move adds no report, and step
    // 1, which was passed over, is never reported.
    touchMove(start.x, worldY(180));
    EXPECT_EQ(reports, std::vector<int>{2});
    EXPECT_EQ(clicks, 1);
    // 260 is 40 away from the rest at 300 and 60 away from the one at 200, so the value goes back
    // to 1.
    touchMove(start.x, worldY(260));
    EXPECT_EQ(reports, (std::vector<int>{2, 1}));
    touchUp(start.x, worldY(260));
}

TEST_F(SliderTest, ATapAnywhereSnapsTheThumbAndTakesTheSliderAway) {
    slider->show(scene());
    slider->setvalue(2);
    // The point is far outside the track, which covers x 290 to 350 and y 280 to 680, yet the
    // slider still reacts. With no move in between, the value stays 2.
    tap(40, 900);
    EXPECT_EQ(slider->getParent(), scene()) << "it leaves only after the snap";
    advance(WholeControSlider::kSnapTime);
    EXPECT_EQ(slider->getParent(), nullptr);
    EXPECT_FLOAT_EQ(thumbY(), kHeight / 2);
    EXPECT_EQ(slider->getValue(), 2);
    EXPECT_FALSE(hinting()) << "the hint goes with the slider";
}

TEST_F(SliderTest, AFingerOffTheThumbLeavesTheHintButStillDrivesTheThumb) {
    slider->show(scene());
    ASSERT_TRUE(hinting());
    // Level with the thumb but well to the left of it, so the touch does not grab it.
    touchDown(100, worldY(400));
    EXPECT_TRUE(hinting());
    touchMove(100, worldY(300));
    EXPECT_FLOAT_EQ(thumbY(), 300);
    EXPECT_EQ(reports, std::vector<int>{1});
    touchUp(100, worldY(300));
    advance(WholeControSlider::kSnapTime);

    slider->show(scene());
    const Vec2 start = thumb();
    touchDown(start.x, start.y);
    EXPECT_FALSE(hinting()) << "grabbing the thumb ends the hint";
    touchUp(start.x, start.y);
}

TEST_F(SliderTest, TheHintMovesUpAndDownUntilTheThumbIsGrabbed) {
    slider->show(scene());
    stage::Node* hint = slider->getChildByName("hand");
    ASSERT_NE(hint, nullptr);
    const float top = hint->getPositionY();
    EXPECT_FLOAT_EQ(top, kHeight - 30);
    // The first frame is the hint's time zero; 48 frames are 0.8 s.
    step(1 + 48);
    // Half a cycle takes 48 frames: the hint is at its lowest here, halfway back after 24 more,
    // and at the top again after another 24.
    EXPECT_NEAR(hint->getPositionY(), top - WholeControSlider::kHintTravel, 0.01f);
    step(24);
    EXPECT_NEAR(hint->getPositionY(), top - WholeControSlider::kHintTravel / 2, 0.01f);
    step(24);
    EXPECT_NEAR(hint->getPositionY(), top, 0.01f);
}

TEST_F(SliderTest, ShowingReportsOnlyALengthThatWasNotZero) {
    slider->show(scene());
    EXPECT_TRUE(reports.empty());
    EXPECT_FLOAT_EQ(thumbY(), kHeight);
    slider->setvalue(3);
    slider->show(scene());
    slider->show(scene());
    // setvalue(3) reports 3 and the next show() reports the reset to 0. The last show() finds 0
    // already and stays silent, like the very first one.
    EXPECT_EQ(reports, (std::vector<int>{3, 0}));
    EXPECT_EQ(slider->getValue(), 0);
    // Showing a slider that is already on screen must not add a second hand.
    int hints = 0;
    for (stage::Node* child : slider->getChildren()) hints += child->getName() == "hand";
    EXPECT_EQ(hints, 1);
}

TEST_F(SliderTest, TheSliderDoesNotSwallowWhatItTouches) {
    int below = 0;
    auto* probe = stage::EventListenerTouchOneByOne::create();
    // The count is at least 1 after the increment, so the probe always claims the touch. It hears
    // the tap only if the slider lets it through.
    probe->onTouchBegan = [&below](stage::Touch*, stage::Event*) { return ++below > 0; };
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(probe, 1);
    slider->show(scene());
    const Vec2 start = thumb();
    tap(start.x, start.y);
    // The callback refers to a local variable, so the listener must go before the test returns.
    director()->getEventDispatcher()->removeEventListener(probe);
    EXPECT_EQ(below, 1);
}

TEST_F(SliderTest, MissingPicturesGiveNoSlider) {
    // Only the middle picture is missing; one failure is enough for create() to return null, and
    // the log names the file.
    EXPECT_EQ(WholeControSlider::create("s/track.png", "s/none.png", "s/thumb.png"), nullptr);
    EXPECT_TRUE(logged("s/none.png"));
}
