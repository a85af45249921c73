// The colour wheel as a child uses it: a tapped colour turns to the marker and is chosen, the
// colour painted is the colour the wheel shows (also when painting while it still turns), and
// the whole drawn dial takes the finger.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "Depends/Scribble/Scribble.h"
#include "Depends/Scribble/ScrribbleTouchShapeNode.h"
#include "child_play_support.h"
#include "layer/ItemCatalogue.h"

using stage::Vec2;
using test_support::colorNear;

namespace {

class WheelPlayTest : public child_play::CloseUpTest {
public:
    void SetUp() override {
        CloseUpTest::SetUp();
        if (HasFatalFailure()) return;
        press("nail_polish1");
        ASSERT_NE(pan(), nullptr);
    }
    Vec2 centre() const { return onScreen(pan()); }
    // The world place of the item `steps` entries counter-clockwise from the marker.
    Vec2 itemOnScreen(int steps) const {
        const float a = float(steps) * SingleFingerBase::kPanStep * 0.017453292f;
        return centre() + Vec2(std::cos(a), std::sin(a)) * SingleFingerBase::kPanRadius;
    }
    std::string target() const {
        return item_test::pictureOf(nail()->getPolishNode()->getScribble()->Scribble::getTarget());
    }
    std::string swatch() const { return item_test::pictureOf(ws->getPolish1Swatch()); }
    // One horizontal stroke across the nail at height y (world), with finger `id`.
    void stroke(float y, int id) {
        const stage::Rect drop = nail()->getDropRect();
        touchDown(drop.getMinX() + 40, y, id);
        for (int i = 1; i <= 6; ++i) touchMove(drop.getMinX() + 40 + 20.0f * i, y, id);
        touchUp(drop.getMinX() + 160, y, id);
    }
    stage::Color4B paintAt(float y) {
        const stage::Rect drop = nail()->getDropRect();
        const Vec2 local = nail()->convertToNodeSpace(Vec2(drop.getMinX() + 100, y));
        return readRenderTexture(nail()->getPolishNode()->getCanvas(), int(local.x), int(local.y));
    }
};

TEST_F(WheelPlayTest, ATappedColourTurnsToTheMarkerAndIsChosen) {
    // Entries counter-clockwise of the marker have the higher numbers on a wheel that starts at
    // entry 0; clockwise ones wrap round to the end.
    struct Case {
        int steps;
        int entry;
    } cases[] = {{1, 1}, {2, 2}, {-1, 32}, {-2, 31}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        press("nail_polish1");  // a fresh wheel at entry 0
        ASSERT_EQ(pan()->getSelectedIndex(), 0);
        tapAt(itemOnScreen(c.steps));
        EXPECT_TRUE(pan()->isTurning()) << "the wheel turns to the tapped colour";
        advance(1.0f);
        EXPECT_FALSE(pan()->isTurning());
        EXPECT_EQ(pan()->getSelectedIndex(), c.entry);
        const float rest = std::fmod(pan()->getWheel()->getRotation(), SingleFingerBase::kPanStep);
        EXPECT_NEAR(rest, 0, 1e-3) << "an entry sits exactly on the marker";
        EXPECT_TRUE(
            item_test::endsWith(target(), ItemCatalogue::picturePath(ItemCatalogue::kPolish, c.entry)));
        EXPECT_TRUE(item_test::endsWith(swatch(), ItemCatalogue::iconPath(ItemCatalogue::kPolish, c.entry)));
    }
}

TEST_F(WheelPlayTest, PaintingWhileTheWheelCoastsKeepsTheChosenColourUntilItRests) {
    // Every stroke goes over the same place, so only its colour can change what is there.
    const float y0 = nail()->getDropRect().getMidY();
    stroke(y0, 1);  // the first colour
    const stage::Color4B first = paintAt(y0);
    ASSERT_GT(first.a, 200);

    // A flick, and at once a stroke with another finger while the wheel coasts.
    const Vec2 c = centre();
    touchDown(c.x + 150, c.y - 60);
    touchMove(c.x + 150, c.y + 60);
    touchUp(c.x + 150, c.y + 60);
    step(3);
    ASSERT_TRUE(pan()->isTurning());
    const std::string bottleBefore = swatch();
    stroke(y0, 1);
    EXPECT_TRUE(colorNear(paintAt(y0), first)) << "painted in the colour chosen before the flick";
    step(5);
    stroke(y0, 1);
    EXPECT_TRUE(colorNear(paintAt(y0), first));
    EXPECT_EQ(swatch(), bottleBefore) << "the bottle keeps showing the colour that paints";

    advance(1.5f);
    ASSERT_FALSE(pan()->isTurning());
    const int rest = pan()->getSelectedIndex();
    ASSERT_NE(rest, 0) << "the flick turned the wheel to another colour";
    EXPECT_TRUE(item_test::endsWith(target(), ItemCatalogue::picturePath(ItemCatalogue::kPolish, rest)))
        << "the brush takes the colour the wheel rests on";
    EXPECT_TRUE(item_test::endsWith(swatch(), ItemCatalogue::iconPath(ItemCatalogue::kPolish, rest)))
        << "and the bottle shows it";
    stroke(y0, 1);
    EXPECT_FALSE(colorNear(paintAt(y0), first, 8)) << "the next stroke paints the new colour";
}

TEST_F(WheelPlayTest, TheWholeDrawnDialTurnsTheWheel) {
    struct Case {
        float fromCentre;
        bool turns;
    } cases[] = {{100, true},
                 {200, true},
                 {SingleFingerBase::kPanTouchRadius - 2, true},
                 {SingleFingerBase::kPanTouchRadius + 8, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.fromCentre);
        press("nail_polish1");
        const Vec2 c = centre();
        const float before = pan()->getWheel()->getRotation();
        touchDown(c.x + k.fromCentre, c.y, 2);
        for (int i = 1; i <= 6; ++i) touchMove(c.x + k.fromCentre, c.y + 10.0f * i, 2);
        EXPECT_EQ(pan()->getWheel()->getRotation() != before, k.turns);
        touchUp(c.x + k.fromCentre, c.y + 60, 2);
    }
}

}  // namespace

namespace {

using PaintFirstTest = child_play::CloseUpTest;

TEST_F(PaintFirstTest, PaintingBeforeChoosingAnythingBouncesTheCategoriesAndAsksOnceInAWhile) {
    stage::Node* polish = ws->getUIChildByName("nail_polish1");
    ASSERT_NE(polish, nullptr);
    const Vec2 onNail(nail()->getDropRect().getMidX(), nail()->getDropRect().getMidY());
    struct Case {
        const char* what;
        float waitBefore;
        int voices;  // heard so far
    } cases[] = {{"the first touch", 0, 1}, {"again at once", 0.5f, 1}, {"a while later", 4.5f, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        advance(c.waitBefore);
        touchDown(onNail.x, onNail.y);
        touchMove(onNail.x + 30, onNail.y);
        touchUp(onNail.x + 30, onNail.y);
        step(6);
        EXPECT_GT(polish->getScale(), 1.05f) << "the category buttons bounce";
        EXPECT_EQ(soundCount(SingleFingerBase::kChooseVoice), c.voices);
        advance(0.4f);
        EXPECT_FLOAT_EQ(polish->getScale(), 1.0f) << "once";
    }
    press("nail_polish1");
    touchDown(onNail.x, onNail.y);
    touchUp(onNail.x, onNail.y);
    step(6);
    EXPECT_FLOAT_EQ(polish->getScale(), 1.0f) << "with a polish chosen the touch paints";
}

}  // namespace
