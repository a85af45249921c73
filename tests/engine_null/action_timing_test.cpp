// Action and timer timing at 60 frames a second. The first frame after something starts is its
// time zero, so a delay of d started between frames completes on frame round(d * 60) + 1.
#include <gtest/gtest.h>

#include <vector>

#include "stage.h"
#include "support/headless.h"

using namespace stage;

namespace {

// Pins down on which frame actions and timers fire and what state they leave behind. A test starts
// work on the shared node, then steps the headless loop one frame at a time. Callbacks write down
// a local frame counter that is set before each step, so they record the frame they run in,
// counting from 1. These callbacks refer to locals of the test, so work that would go on forever
// is stopped before those locals go away.
class ActionTiming : public test_support::HeadlessTest {
public:
    // Steps until `done` or `limit` frames; returns the frame number (1-based) it became true.
    template <class F>
    int framesUntil(F done, int limit = 600) {
        for (int frame = 1; frame <= limit; ++frame) {
            step();
            if (done()) return frame;
        }
        return -1;
    }
    // Makes the node on the first call and puts it in the scene; later calls return the same one.
    // All actions and timers a test starts through it share one target, which is why stopping or
    // counting them there covers them all.
    Node* node() {
        if (!m_node) {
            m_node = Node::create();
            scene()->addChild(m_node);
        }
        return m_node;
    }

private:
    Node* m_node = nullptr;
};

struct DelayCase {
    float delay;
    int frame;  // the frame on which the call fires
};

// The fixture already has a base class, so the parameter comes in through gtest's separate
// interface instead of TestWithParam.
class DelayThenCall : public ActionTiming, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayThenCall, FiresExactlyOnceOnTheFirstFrameAtWhichTheDelayHasPassed) {
    const DelayCase c = GetParam();
    std::vector<int> firedOn;
    int frame = 0;
    node()->runAction(
        Sequence::create(DelayTime::create(c.delay), CallFunc::create([&] { firedOn.push_back(frame); })));
    // Runs 30 frames past the expected one, so a second firing would be seen. Comparing the whole
    // list then checks the frame and the count together.
    for (frame = 1; frame <= c.frame + 30; ++frame) step();
    EXPECT_EQ(firedOn, std::vector<int>{c.frame}) << "delay " << c.delay;
}

TEST_P(DelayThenCall, TimersKeepTheSameClock) {
    const DelayCase c = GetParam();
    std::vector<int> firedOn;
    int frame = 0;
    node()->scheduleOnce([&](float) { firedOn.push_back(frame); }, c.delay, "once");
    for (frame = 1; frame <= c.frame + 30; ++frame) step();
    EXPECT_EQ(firedOn, std::vector<int>{c.frame}) << "delay " << c.delay;
    // A timer that fires once must give up its key afterwards.
    EXPECT_FALSE(node()->isScheduled("once"));
}

// On frame n, (n - 1) / 60 s have passed, and the call comes on the first frame where that reaches
// the delay. For 0.02 s, frame 2 has only 0.0167 s and frame 3 has 0.0333 s. For 3.84 s, which is
// 230.4 steps, it takes 231 whole steps and so frame 232.
INSTANTIATE_TEST_SUITE_P(Delays, DelayThenCall,
                         ::testing::Values(DelayCase{0, 1}, DelayCase{1.0f / 60, 2}, DelayCase{0.02f, 3},
                                           DelayCase{0.05f, 4}, DelayCase{0.3f, 19}, DelayCase{1.0f, 61},
                                           DelayCase{3.84f, 232}));

TEST_F(ActionTiming, ChainsKeepTheirTotalLength) {
    // Four delays of 0.03 s: leftovers carry from one to the next, so the chain ends when
    // 0.12 s have passed (frame 9 with 1/60 s steps: 8 steps of time), not a frame later per link.
    int frame = 0, firedOn = -1;
    // Seven steps make 0.117 s, just short of the chain's 0.12 s, and the eighth makes 0.133 s.
    node()->runAction(Sequence::create(DelayTime::create(0.03f), DelayTime::create(0.03f),
                                       DelayTime::create(0.03f), DelayTime::create(0.03f),
                                       CallFunc::create([&] { firedOn = frame; })));
    for (frame = 1; frame <= 30; ++frame) step();
    EXPECT_EQ(firedOn, 9);
}

TEST_F(ActionTiming, CallsAfterAnInstantRunInTheSameFrame) {
    std::vector<std::string> order;
    node()->runAction(Sequence::create(CallFunc::create([&] { order.push_back("a"); }),
                                       CallFunc::create([&] { order.push_back("b"); })));
    // A single step has to run both calls, since neither uses up time.
    step();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
}

TEST_F(ActionTiming, TimedActionsEndExactlyOnTheirTarget) {
    Node* n = node();
    n->setPosition(0, 0);
    // The three actions run side by side, each on its own property, and have the same length, so
    // they end on the same frame.
    n->runAction(MoveTo::create(0.25f, Vec2(100, 50)));
    n->runAction(ScaleTo::create(0.25f, 2.0f, 3.0f));
    n->runAction(FadeTo::create(0.25f, 10));
    step(8);  // halfway: 7 steps of time
    // Seven steps are 0.117 s of 0.25 s, a little under half, so an even move is near x = 47. The
    // bounds are wide on purpose, as the exact place is not the point here.
    EXPECT_GT(n->getPositionX(), 30);
    EXPECT_LT(n->getPositionX(), 70);
    // Sixteen frames make 15 steps, exactly 0.25 s. The values must equal the targets with no
    // rounding left over, and finished actions must be gone from the node.
    step(8);
    EXPECT_EQ(n->getPosition(), Vec2(100, 50));
    EXPECT_FLOAT_EQ(n->getScaleX(), 2);
    EXPECT_FLOAT_EQ(n->getScaleY(), 3);
    EXPECT_EQ(n->getOpacity(), 10);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, MoveByAddsToMovesMadeMeanwhile) {
    Node* n = node();
    n->runAction(MoveBy::create(0.5f, Vec2(60, 0)));
    step(10);
    // The move has to add its share to wherever the node is. If it wrote start plus progress each
    // frame, y would jump back to 0 and the 40 would be lost.
    n->setPositionY(40);  // a drag while the move runs
    advance(1);
    EXPECT_NEAR(n->getPositionX(), 60, 1e-3f);
    EXPECT_NEAR(n->getPositionY(), 40, 1e-3f);
}

TEST_F(ActionTiming, RepeatForeverRestartsWithoutLosingTime) {
    int count = 0;
    node()->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++count; }))));
    // Each round takes 6 steps. If every restart spent a frame of its own at time zero, a round
    // would take 7 frames and only 8 would fit into 61.
    step(61);  // one second of time
    EXPECT_EQ(count, 10);
    // The action never ends by itself; the frames after this show that no further call comes.
    node()->stopAllActions();
    step(30);
    EXPECT_EQ(count, 10);
}

TEST_F(ActionTiming, TagsFindAndStopActions) {
    int fired = 0;
    Action* a =
        node()->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++fired; })));
    a->setTag(42);
    // Adds 10 where the first adds 1, so the total tells which of the two fired.
    Action* b =
        node()->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { fired += 10; })));
    b->setTag(42);
    EXPECT_EQ(node()->getActionByTag(42), a);
    node()->stopActionByTag(42);  // the first with the tag
    // Stopping by tag removes one action only, so the second with the same tag is now the one
    // found.
    EXPECT_EQ(node()->getActionByTag(42), b);
    advance(0.2f);
    EXPECT_EQ(fired, 10);
    EXPECT_EQ(node()->getActionByTag(42), nullptr);

    node()->runAction(DelayTime::create(1))->setTag(7);
    node()->runAction(DelayTime::create(1))->setTag(7);
    // Removes every action with the tag, and the count drops at once, without a step.
    node()->stopAllActionsByTag(7);
    EXPECT_EQ(node()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, AnActionStartedFromACallTakesItsFirstStepNextFrame) {
    int frame = 0, innerOn = -1;
    node()->runAction(CallFunc::create([&] {
        node()->runAction(Sequence::create(DelayTime::create(0), CallFunc::create([&] { innerOn = frame; })));
    }));
    // The outer call runs on frame 1. The action it starts is not stepped in that same frame, so
    // even a delay of 0 fires on frame 2.
    for (frame = 1; frame <= 5; ++frame) step();
    EXPECT_EQ(innerOn, 2);
}

TEST_F(ActionTiming, ACallThatRestartsItselfRunsOncePerFrame) {
    int count = 0;
    // Needs a named std::function, since a lambda cannot refer to itself. If a newly started
    // action ran in the same frame, this chain would never let the step return.
    std::function<void()> again = [&] {
        ++count;
        node()->runAction(CallFunc::create(again));
    };
    node()->runAction(CallFunc::create(again));
    step(5);
    EXPECT_EQ(count, 5);
    // The fifth call has already queued a sixth, which would refer to locals that end with the
    // test.
    node()->stopAllActions();
}

TEST_F(ActionTiming, RepeatingTimersAndReplacingFromInsideTheCallback) {
    std::vector<int> ticks;
    int frame = 0;
    node()->schedule([&](float) { ticks.push_back(frame); }, 0.1f, "tick");
    for (frame = 1; frame <= 25; ++frame) step();
    // An interval of 0.1 s is 6 steps, and the first frame is time zero, so the ticks come on 1 +
    // 6, 1 + 12 and so on.
    EXPECT_EQ(ticks, (std::vector<int>{7, 13, 19, 25}));

    // A callback that schedules its own key again replaces itself safely.
    int replaced = 0;
    node()->schedule([&](float) { node()->schedule([&](float) { ++replaced; }, 0, "tick"); }, 0, "tick");
    step(1);  // the first callback replaces itself; the replacement starts next frame
    EXPECT_EQ(replaced, 0);
    step(3);  // an interval of 0 fires every frame, its time-zero frame included
    EXPECT_EQ(replaced, 3);
}

TEST_F(ActionTiming, TimersAreHandedTheTimeSinceTheirLastFiring) {
    std::vector<float> everyFrame, everyTenth;
    node()->schedule([&](float dt) { everyFrame.push_back(dt); }, 0, "frame");
    node()->schedule([&](float dt) { everyTenth.push_back(dt); }, 0.1f, "tenth");
    step(13);
    ASSERT_EQ(everyFrame.size(), 13u);
    EXPECT_FLOAT_EQ(everyFrame[0], 0);  // the time-zero frame
    for (size_t i = 1; i < everyFrame.size(); ++i) EXPECT_NEAR(everyFrame[i], 1.0f / 60, 1e-6f) << i;
    // 13 frames are 12 steps, or 0.2 s, so the slower timer fires on frames 7 and 13. Each time it
    // gets the whole 0.1 s since its last firing, not the length of one frame.
    ASSERT_EQ(everyTenth.size(), 2u);
    for (float dt : everyTenth) EXPECT_NEAR(dt, 0.1f, 1e-4f);
}

TEST_F(ActionTiming, PerFrameUpdatesSeeEveryStep) {
    class Counter : public Node {
    public:
        static Counter* create() {
            // Follows the create convention: the pool takes over the reference from new, and
            // adding the node to the scene keeps it alive.
            auto* c = new Counter();
            c->autorelease();
            return c;
        }
        void update(float dt) override {
            total += dt;
            ++calls;
        }
        float total = 0;
        int calls = 0;
    };
    Counter* c = Counter::create();
    scene()->addChild(c);
    c->scheduleUpdate();
    step(30);
    EXPECT_EQ(c->calls, 30);
    // 30 frames add up to 30 / 60 = 0.5 s, so the first update already brings a full step, unlike
    // a timer, whose first frame counts as time zero.
    EXPECT_NEAR(c->total, 0.5f, 1e-4f);
    c->pause();
    step(5);
    EXPECT_EQ(c->calls, 30);
    c->resume();
    // Comes after resume, so the lack of calls below is due to unscheduling and not to the pause.
    c->unscheduleUpdate();
    step(5);
    EXPECT_EQ(c->calls, 30);
}

TEST_F(ActionTiming, DirectorPauseStopsTimeButNotDrawing) {
    int fired = 0;
    node()->runAction(Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] { ++fired; })));
    director()->pause();
    // Taken after the pause begins, so the 20 frames counted below are all paused ones.
    const unsigned int before = director()->getTotalFrames();
    // 20 frames are a third of a second, far longer than the delay, so the call would have come if
    // time had gone on.
    step(20);
    EXPECT_EQ(director()->getTotalFrames(), before + 20);
    EXPECT_EQ(fired, 0);
    director()->resume();
    // The action had not been stepped before the pause, so its time zero is the first frame from
    // here and 0.05 s is reached on the fourth.
    step(5);
    EXPECT_EQ(fired, 1);
}

TEST_F(ActionTiming, FrameAnimationShowsEachFrameForItsSliceAndCanRestore) {
    auto* texture = new Texture2D();
    std::vector<uint8_t> pixels(120 * 40 * 4, 255);
    ASSERT_TRUE(texture->initWithData(pixels.data(), 120, 40));
    texture->autorelease();
    std::vector<SpriteFrame*> frames;
    std::vector<RefPtr<SpriteFrame>> held;  // the frames outlive the animations that use them
    for (int i = 0; i < 3; ++i) {
        // The three pictures lie side by side in the texture, starting at x = 0, 40 and 80.
        frames.push_back(SpriteFrame::createWithTexture(texture, Rect(40.0f * i, 0, 40, 40)));
        held.emplace_back(frames.back());
    }
    // Its 10 x 10 area matches none of the 40 x 40 frames, so none of them counts as shown before
    // the animation starts.
    Sprite* sprite = Sprite::createWithTexture(texture, Rect(0, 0, 10, 10));
    ASSERT_NE(sprite, nullptr);
    scene()->addChild(sprite);

    std::vector<int> shownOn;  // the frame number at which each picture first showed
    int frame = 0, doneOn = -1;
    sprite->runAction(Sequence::create(Animate::create(Animation::create(frames, 0.1f)),
                                       CallFunc::create([&] { doneOn = frame; })));
    for (frame = 1; frame <= 30; ++frame) {
        step();
        for (int i = 0; i < 3; ++i) {
            // Notes a picture only when all before it have been noted, so each is recorded once
            // and in order.
            if (sprite->isFrameDisplayed(frames[size_t(i)]) && int(shownOn.size()) == i)
                shownOn.push_back(frame);
        }
    }
    EXPECT_EQ(shownOn, (std::vector<int>{1, 7, 13}));
    // Three slices of 6 steps end after 18 steps, on frame 19: the last picture gets its full time
    // before the sequence goes on.
    EXPECT_EQ(doneOn, 19);
    EXPECT_TRUE(sprite->isFrameDisplayed(frames[2]));  // the last picture stays

    // With restoring on, the picture the sprite had before comes back at the end.
    Animation* restoring = Animation::create(frames, 0.05f, 2);
    restoring->setRestoreOriginalFrame(true);
    // The sprite still shows the last picture, so it gets back the small area, which is then what
    // there is to restore.
    sprite->setTextureRect(Rect(0, 0, 10, 10));
    sprite->runAction(Animate::create(restoring));
    // One loop is 3 x 0.05 = 0.15 s, and 10 steps make 0.167 s, which is in the first slice of the
    // second loop.
    step(11);  // 10 steps of time: the second loop's first picture
    EXPECT_TRUE(sprite->isFrameDisplayed(frames[0]));
    advance(0.2f);
    // A width of 10 can only be the restored area, since every frame is 40 wide.
    EXPECT_EQ(sprite->getTextureRect().size.width, 10);
}

}  // namespace
