// Drop-target sprites: which target a dragged sprite reports while it moves and where it was
// dropped, with the movement statistics of each target.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Depends/extend/KDTargetRectSprite.h"
#include "support/headless.h"
#include "touch_support.h"

using kids::KDTargetRectSprite;
using stage::Rect;
using stage::Vec2;
using touch_test::Recorder;
using Words = std::vector<std::string>;

namespace {

// These tests drag a small sprite over target rectangles and compare the reports about entering,
// leaving and dropping with the words expected. The sprite's corner, not the finger, meets the
// targets unless a collision rectangle is set. Touches start in the middle of the picture, so the
// corner stays 20 units left of and below the finger. Moves update the current target and its
// statistics, and the release turns the final place into a drop report. A cancel or a loss of
// focus takes the sprite back instead.
class TargetSpriteTest : public test_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        m_picture = touch_test::makePicture(scratchDir(), "piece", 40, 40);
    }

    // A 40 x 40 sprite with its bottom-left corner (and so its default, zero-size collision
    // rectangle) at `corner`.
    KDTargetRectSprite* addSprite(Vec2 corner, bool withTargetDelegate = true) {
        KDTargetRectSprite* s = KDTargetRectSprite::create(m_picture);
        s->setAnchorPoint(Vec2(0, 0));
        s->setPosition(corner);
        s->setTouchable(true);
        if (withTargetDelegate) {
            // The recorder can serve as either kind of delegate. Set this way it hears touch
            // phases, clicks and target reports alike.
            s->setKDTargetRectSpriteDelegate(&rec);
        } else {
            // Set as a plain sprite delegate, it hears the phases and clicks but nothing about
            // targets.
            s->setKDSpriteDelegate(&rec);
        }
        scene()->addChild(s);
        return s;
    }

    // Reports other than the touch phases.
    Words reports() const { return rec.without({"began", "moved", "ended", "cancel", "cancel:null"}); }

    std::string m_picture;
    Recorder rec;
};

// The corner goes from x = 120 to 130 and 140, both in target 0, then to 340 in target 1, then up
// to (340, 420), outside both. Each move inside a target reports "in" again, while "out" comes
// once, ahead of the "in" of the next target.
TEST_F(TargetSpriteTest, ReportsEnteringLeavingAndTheDrop) {
    KDTargetRectSprite* s = addSprite(Vec2(120, 120));
    s->addTargetRect(Rect(100, 100, 100, 100));
    s->addTargetRect(Rect(300, 100, 100, 100));
    touchDown(140, 140);
    touchMove(150, 140);  // still in target 0
    touchMove(160, 140);
    touchMove(360, 140);  // straight into target 1
    touchMove(360, 440);  // into empty space
    touchMove(370, 440);
    touchUp(370, 440);
    EXPECT_EQ(reports(), (Words{"in:0", "in:0", "out:0", "in:1", "out:1", "endedInNone"}))
        << "five steps: no click";
    EXPECT_EQ(s->getCurrentTarget(), KDTargetRectSprite::kNoTarget);
}

// The finger moves 80 units, taking the corner from 120 to 200, which is the target's right edge
// at 100 + 100. A single step also leaves the touch a click.
TEST_F(TargetSpriteTest, DropOnATargetEdgeCountsAsInside) {
    KDTargetRectSprite* s = addSprite(Vec2(120, 120));
    s->addTargetRect(Rect(100, 100, 100, 100));
    touchDown(140, 140);
    touchMove(220, 140);  // the corner lands on the target's right edge
    touchUp(220, 140);
    EXPECT_EQ(s->getPosition(), Vec2(200, 120));
    EXPECT_EQ(reports(), (Words{"in:0", "clicked", "endedIn:0"})) << "the click comes before the drop";
}

// Even a tap that moves nothing counts as a drop, and its report follows the click.
TEST_F(TargetSpriteTest, WithoutTargetsEveryDropIsInNone) {
    addSprite(Vec2(120, 120));
    tap(140, 140);
    EXPECT_EQ(rec.events, (Words{"began", "ended", "clicked", "endedInNone"}));
}

TEST_F(TargetSpriteTest, WithoutATargetDelegateOnlyClicksAndPhasesArrive) {
    KDTargetRectSprite* s = addSprite(Vec2(120, 120), false);
    s->addTargetRect(Rect(100, 100, 100, 100));
    touchDown(140, 140);
    touchMove(150, 140);
    touchUp(150, 140);
    EXPECT_EQ(rec.events, (Words{"began", "moved", "ended", "clicked"}));
    EXPECT_EQ(s->getCurrentTarget(), 0) << "the sprite still tracks its target";
}

// The second target lies wholly inside the first, so the corner is in both all the time. The one
// added first wins, however much larger it is.
TEST_F(TargetSpriteTest, OverlappingTargetsReportOnlyTheFirst) {
    KDTargetRectSprite* s = addSprite(Vec2(120, 120));
    s->addTargetRect(Rect(100, 100, 200, 200));
    s->addTargetRect(Rect(100, 100, 100, 100));
    touchDown(140, 140);
    touchMove(150, 150);
    touchMove(160, 160);
    touchUp(160, 160);
    EXPECT_EQ(reports(), (Words{"in:0", "in:0", "clicked", "endedIn:0"}));
}

// The collision rectangle is given relative to the sprite and replaces the bare corner in the test
// against the targets. A rectangle with a zero width or height is ignored and leaves the earlier
// value, here the zero default.
TEST_F(TargetSpriteTest, CollisionRectDecidesWhatMustMeetTheTarget) {
    KDTargetRectSprite* s = addSprite(Vec2(50, 120));
    s->addTargetRect(Rect(100, 100, 100, 100));
    for (const Rect& ignored : {Rect(0, 0, 0, 10), Rect(0, 0, 10, 0)}) {
        s->setCollisionRect(ignored);
        EXPECT_TRUE(s->getCollisionRect().equals(Rect::ZERO));
    }
    s->setCollisionRect(Rect(0, 0, -10, 10));
    EXPECT_TRUE(s->getCollisionRect().equals(Rect(0, 0, -10, 10))) << "a negative width is accepted";

    tap(70, 140);
    EXPECT_EQ(reports().back(), "endedInNone") << "the corner (50, 120) is off the target";
    rec.events.clear();
    // The world x is 50 + 40 = 90, and the right side at 100 just touches the target's left side,
    // which is enough.
    s->setCollisionRect(Rect(40, 0, 10, 10));  // world (90, 120), 10 wide: reaches x = 100
    tap(70, 140);
    EXPECT_EQ(reports().back(), "endedIn:0");
    EXPECT_TRUE(s->_getActionRectWorld().equals(Rect(90, 120, 10, 10)));
    // Scaling about the corner moves the offset of 40 to 120, so x becomes 50 + 120 = 170, while
    // the size stays 10 by 10.
    s->setScale(3);  // the size is not scaled with the sprite, only the origin moves
    EXPECT_TRUE(s->_getActionRectWorld().equals(Rect(170, 120, 10, 10)));
}

TEST_F(TargetSpriteTest, ParametersAccumulateOverTouches) {
    KDTargetRectSprite* s = addSprite(Vec2(120, 120));
    s->addTargetRect(Rect(100, 100, 100, 100));
    for (int touch = 0; touch < 2; ++touch) {
        // The second touch starts at 160, where the first one left the middle of the sprite.
        const float x = 140 + 20.0f * touch;
        touchDown(x, 140);
        touchMove(x + 10, 140);
        touchMove(x + 20, 140);
        touchUp(x + 20, 140);
    }
    // Two touches of two moves each, and one record per move. The check stops the test before
    // back() could be called on an empty list.
    ASSERT_EQ(rec.params.size(), 4u);
    const kids::KDTargetRectSpriteParam& last = rec.params.back();
    EXPECT_FLOAT_EQ(last.deltaDistance, 10);
    // Four moves of 10 units: the total runs on across the release and is not reset by the next
    // touch.
    EXPECT_FLOAT_EQ(last.totalDistance, 40);
    EXPECT_FLOAT_EQ(s->getTargetParam(0).totalDistance, 40) << "the report is a copy of the record";
    float sum = 0;
    for (const auto& p : rec.params) sum += p.deltaTime;
    // The total time is the sum of the reported steps, so the pause between two touches is not in
    // it.
    EXPECT_NEAR(last.totalTime, sum, 1e-4);
}

TEST_F(TargetSpriteTest, MoveTimesAreMeasuredToTheMillisecond) {
    KDTargetRectSprite* s = addSprite(Vec2(120, 120));
    s->addTargetRect(Rect(100, 100, 100, 100));
    touchDown(140, 140);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    touchMove(150, 140);
    touchUp(150, 140);
    ASSERT_EQ(rec.params.size(), 1u);
    // A float of a wall-clock millisecond count cannot tell 30 ms from 0 or 128 ms.
    EXPECT_GE(rec.params[0].deltaTime, 0.029f);
    EXPECT_LT(rec.params[0].deltaTime, 0.120f);
    EXPECT_TRUE(logged("deltaTime"));
}

// Targets are known by their index, so a removal must keep the current index right: it is
// forgotten when its own target goes and lowered by one when an earlier target goes.
TEST_F(TargetSpriteTest, RemovingTheCurrentTargetForgetsIt) {
    KDTargetRectSprite* s = addSprite(Vec2(120, 120));
    s->addTargetRect(Rect(100, 100, 100, 100));
    s->addTargetRect(Rect(300, 100, 100, 100));
    touchDown(140, 140);
    touchMove(150, 140);
    ASSERT_EQ(s->getCurrentTarget(), 0);
    s->removeTargetRect(0);
    EXPECT_EQ(s->getCurrentTarget(), KDTargetRectSprite::kNoTarget);
    rec.events.clear();
    touchMove(350, 140);  // into the old target 1, now 0
    EXPECT_EQ(reports(), (Words{"in:0"})) << "no out report for the removed target";
    touchUp(350, 140);

    // Becomes index 1, behind the rectangle at x = 300 that moved down to index 0.
    s->addTargetRect(Rect(500, 100, 100, 100));
    touchDown(350, 140);
    touchMove(550, 140);
    // The corner is at x = 530, within 500 to 600.
    ASSERT_EQ(s->getCurrentTarget(), 1);
    s->removeTargetRect(0);  // a target before the current one
    EXPECT_EQ(s->getCurrentTarget(), 0) << "still names the same rectangle";
    s->removeTargetRect(7);  // no such target: logged, nothing changes
    EXPECT_EQ(s->getTargetRectCount(), 1);
    s->removeAllTargetRects();
    EXPECT_EQ(s->getCurrentTarget(), KDTargetRectSprite::kNoTarget);
    // The corner has not left the spot where the target was, but with the list empty the drop
    // falls in none.
    touchUp(550, 140);
    EXPECT_EQ(reports().back(), "endedInNone");
}

// A cancel puts the sprite back at once, with no glide to wait for, and brings neither a click nor
// a drop report.
TEST_F(TargetSpriteTest, CancelledDragGoesBackAndDropsNothing) {
    KDTargetRectSprite* s = addSprite(Vec2(120, 120));
    s->addTargetRect(Rect(100, 100, 100, 100));
    const Vec2 start = s->getPosition();
    touchDown(140, 140);
    touchMove(400, 140);
    ASSERT_NE(s->getPosition(), start);
    touchCancel(400, 140);
    EXPECT_EQ(s->getPosition(), start) << "back where the touch began";
    EXPECT_EQ(rec.events.back(), "cancel") << "no drop, no click on a cancel";

    // Focus lost in the middle of a drag: back, no drop, and the rest of that touch is ignored.
    touchDown(140, 140);
    touchMove(400, 140);
    rec.events.clear();
    // The system has sent no end for this touch, so the sprite must let go of it by itself.
    // Otherwise the move and release below would drag it away and report a drop.
    stage::NotificationCenter::getInstance()->postNotification(kids::KDSprite::kNotifyLoseFocus);
    EXPECT_EQ(rec.events, (Words{"cancel:null", "active"}));
    EXPECT_EQ(s->getPosition(), start);
    touchMove(500, 140);
    touchUp(500, 140);
    EXPECT_EQ(s->getPosition(), start);
    EXPECT_EQ(rec.events, (Words{"cancel:null", "active"})) << "the old touch ends nothing";

    rec.events.clear();
    s->setTouchable(false);
    stage::NotificationCenter::getInstance()->postNotification(kids::KDSprite::kNotifyLoseFocus);
    EXPECT_EQ(rec.events, (Words{"active"}));
}

// The target is a copy of the node's place made at the call, so moving the node later changes
// nothing.
TEST_F(TargetSpriteTest, NodeTargetIsTakenAsItLiesAtTheCall) {
    KDTargetRectSprite* s = addSprite(Vec2(120, 120));
    auto* parent = stage::Node::create();
    parent->setPosition(Vec2(50, 60));
    scene()->addChild(parent);
    auto* a = stage::Node::create();
    a->setContentSize(stage::Size(100, 80));
    a->setPosition(Vec2(10, 20));
    a->setScale(2);  // the size is taken unscaled
    auto* b = stage::Node::create();
    b->setContentSize(stage::Size(5, 5));
    parent->addChild(a);
    parent->addChild(b);
    s->addTargetRects({a, b});
    a->setPosition(Vec2(300, 300));
    ASSERT_EQ(s->getTargetRectCount(), 2);
    // The parent's (50, 60) plus the node's (10, 20) gives the origin. The size stays 100 by 80 in
    // spite of the scale of 2.
    EXPECT_TRUE(s->getTargetRect(0).equals(Rect(60, 80, 100, 80)));
    // This node was given no position, so its origin is that of the parent.
    EXPECT_TRUE(s->getTargetRect(1).equals(Rect(50, 60, 5, 5)));
}

}  // namespace
