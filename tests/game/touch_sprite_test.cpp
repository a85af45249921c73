// Touch sprites: which touches a KDBaseSprite claims and what its delegates hear, and how a
// KDSprite drags, tells clicks from drags, glides back and reacts to the loss of focus.
#include <gtest/gtest.h>

#include <memory>

#include "Depends/extend/KDSprite.h"
#include "support/headless.h"
#include "touch_support.h"

using kids::KDBaseSprite;
using kids::KDSprite;
using stage::Vec2;
using touch_test::Recorder;

namespace {

// These tests put touch sprites into the headless scene, send touches at scene coordinates and
// compare the words a delegate collected. The addBase and addDraggable helpers register the shared
// recorder, so a report reaches it only when the sprite under test passes the touch on. Sprites
// made by hand get a recorder of their own when two of them must be told apart. Later tests also
// step or advance time, because pictures, glides and releases need frames to pass. Two small
// helper types near the end watch when a sprite is freed.
class TouchSpriteTest : public test_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        m_red = touch_test::makePicture(scratchDir(), "red", 100, 50);
        m_blue = touch_test::makePicture(scratchDir(), "blue", 100, 50, stage::Color4B(0, 0, 255, 255));
    }

    // A touchable 100 x 50 sprite whose bottom-left corner lies at `corner`.
    KDBaseSprite* addBase(Vec2 corner, stage::Node* parent = nullptr) {
        KDBaseSprite* s = KDBaseSprite::create(m_red);
        // With the anchor at the corner, a sprite placed at (100, 100) covers x from 100 to 200
        // and y from 100 to 150, the numbers the border tests count on.
        s->setAnchorPoint(Vec2(0, 0));
        s->setPosition(corner);
        s->setTouchable(true);
        s->addKDTouchDelegate(&rec);
        (parent ? parent : scene())->addChild(s);
        return s;
    }

    // A touchable 100 x 50 draggable sprite centred on `centre`.
    KDSprite* addDraggable(Vec2 centre) {
        KDSprite* s = KDSprite::create(m_red);
        // The anchor is left at its default, the middle, so the position is the picture's centre
        // and a touch at `centre` lands in its middle.
        s->setPosition(centre);
        s->setTouchable(true);
        s->setKDSpriteDelegate(&rec);
        scene()->addChild(s);
        return s;
    }

    // Sends one full touch without a move and judges it by the first report alone. The recorder is
    // emptied first, so earlier reports are lost and afterwards it holds this touch only. It suits
    // KDBaseSprite; a KDSprite with an action rectangle can report "began" for a touch it refuses.
    bool claims(float x, float y) {
        rec.events.clear();
        touchDown(x, y);
        touchUp(x, y);
        // Exactly one: a sprite that reported the same touch twice would fail here too.
        return rec.count("began") == 1;
    }

    // Full paths of the PNG files. Sprites are created from them, and the path in m_red also
    // appears in the out-of-range log line one test counts.
    std::string m_red, m_blue;
    Recorder rec;
};

// The left and bottom borders belong to the sprite, the right and top ones do not. For x that
// means 100 is a hit, while 200, which is 100 + 100, is a miss; for y, 100 hits and 150 misses.
TEST_F(TouchSpriteTest, HitsFollowTheBordersOfTheOutline) {
    addBase(Vec2(100, 100));
    struct Case {
        float x, y;
        bool hit;
    } cases[] = {
        {150, 125, true},  {100, 100, true},  {100, 125, true}, {150, 100, true},
        {200, 125, false}, {150, 150, false}, {99, 125, false}, {150, 99, false},
    };
    for (const Case& c : cases) EXPECT_EQ(claims(c.x, c.y), c.hit) << c.x << ", " << c.y;
}

TEST_F(TouchSpriteTest, TurnedSpriteIsHitInsideItsDiamondOnly) {
    KDBaseSprite* s = KDBaseSprite::create(touch_test::makePicture(scratchDir(), "square", 100, 100));
    s->setTouchable(true);
    s->addKDTouchDelegate(&rec);
    s->setPosition(Vec2(320, 480));  // centred: the anchor is the middle
    scene()->addChild(s);
    s->setRotation(45);
    // Half-diagonal of the turned square is 70.7.
    EXPECT_TRUE(claims(320, 480));
    // 65 units right of the centre: more than the unturned half-width of 50, less than 70.7.
    EXPECT_TRUE(claims(385, 480)) << "beyond the unturned square but inside the diamond";
    EXPECT_TRUE(claims(320, 545));
    // 60 units off on both axes. Each lies within 70.7, so the bounding box holds the point, but
    // inside the diamond the two offsets may add up to 70.7 at most, and here they make 120.
    EXPECT_FALSE(claims(380, 540)) << "corner of the bounding box";
    EXPECT_FALSE(claims(260, 420)) << "corner of the bounding box";
}

// Visibility is judged by the ancestors at any depth shown here, parent or grandparent, and not by
// the sprite's own flag.
TEST_F(TouchSpriteTest, HiddenAncestorsRefuseButAHiddenSpriteStillClaims) {
    struct Case {
        const char* what;
        bool grandparentVisible, parentVisible, selfVisible, claimed;
    } cases[] = {
        {"all visible", true, true, true, true},
        {"hidden self", true, true, false, true},
        {"hidden parent", true, false, true, false},
        {"hidden grandparent", false, true, true, false},
    };
    for (const Case& c : cases) {
        auto* grandparent = stage::Node::create();
        auto* parent = stage::Node::create();
        grandparent->addChild(parent);
        scene()->addChild(grandparent);
        KDBaseSprite* s = addBase(Vec2(100, 100), parent);
        grandparent->setVisible(c.grandparentVisible);
        parent->setVisible(c.parentVisible);
        s->setVisible(c.selfVisible);
        EXPECT_EQ(claims(150, 125), c.claimed) << c.what;
        // Takes the whole branch away, sprite included. Otherwise the next case would have two
        // sprites at the same place reporting to the same recorder.
        grandparent->removeFromParent();
    }
}

// The touchable flag is looked at when a touch begins and again at each move, but not at the end,
// so a delegate that heard "began" still hears "ended".
TEST_F(TouchSpriteTest, UntouchableSpriteClaimsNothingAndReportsNoMoves) {
    KDBaseSprite* s = addBase(Vec2(100, 100));
    s->setTouchable(false);
    touchDown(150, 125);
    touchMove(160, 125);
    touchUp(160, 125);
    EXPECT_TRUE(rec.events.empty());
    // Moves of a claimed touch stop when the sprite is made untouchable; its end still comes.
    s->setTouchable(true);
    touchDown(150, 125);
    s->setTouchable(false);
    touchMove(160, 125);
    touchUp(160, 125);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(TouchSpriteTest, SameDelegateTwiceHearsEachPhaseOnce) {
    KDBaseSprite* s = addBase(Vec2(100, 100));
    // addBase has already added this recorder, so this is the duplicate. If it were stored twice,
    // each word would appear twice in a row.
    s->addKDTouchDelegate(&rec);
    Recorder second;
    s->addKDTouchDelegate(&second);
    touchDown(150, 125);
    touchMove(155, 125);
    touchUp(155, 125);
    touchDown(150, 125);
    touchCancel(150, 125);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"began", "moved", "ended", "began", "cancel"}));
    EXPECT_EQ(second.events, rec.events) << "delegates are called in the order they were added";
}

// The back sprite covers x from 100 to 200 and the front one from 150 to 250. At 175 both are
// under the finger and the front one keeps the touch to itself; at 120 there is only the back one.
TEST_F(TouchSpriteTest, OnlyTheFrontSpriteOfTwoOverlappingOnesGetsTheTouch) {
    addBase(Vec2(100, 100));
    Recorder front;
    KDBaseSprite* top = KDBaseSprite::create(m_blue);
    top->setAnchorPoint(Vec2(0, 0));
    top->setPosition(Vec2(150, 100));
    top->setTouchable(true);
    top->addKDTouchDelegate(&front);
    scene()->addChild(top);

    tap(175, 125);  // both are hit
    EXPECT_EQ(front.events, (std::vector<std::string>{"began", "ended"}));
    EXPECT_TRUE(rec.events.empty());
    tap(120, 125);  // only the back one is hit
    EXPECT_EQ(rec.events, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(TouchSpriteTest, LeavingAndReenteringKeepsOneListenerAndTheSettings) {
    KDBaseSprite* s = addBase(Vec2(100, 100));
    ASSERT_NE(s->getTouchListener(), nullptr);
    // The scene's reference goes with removeFromParent, so this one keeps the sprite alive while
    // it is outside the tree.
    stage::RefPtr<KDBaseSprite> keep(s);
    s->removeFromParent();
    EXPECT_EQ(s->getTouchListener(), nullptr);
    EXPECT_FALSE(claims(150, 125));
    // Entering registers a listener and leaving drops it, so repeated rounds must not pile any up.
    // The exact list of reports at the end would show a surplus.
    for (int i = 0; i < 3; ++i) {
        scene()->addChild(s);
        s->removeFromParent();
    }
    scene()->addChild(s);
    s->registerTouchEvent();  // a second registration while one exists does nothing
    EXPECT_TRUE(s->getTouchable());
    EXPECT_TRUE(claims(150, 125));
    EXPECT_EQ(rec.events, (std::vector<std::string>{"began", "ended"}));
}

// Both sprites cover the same area, so only the order of asking decides. A negative priority puts
// the listener ahead of those in scene-graph order, whatever the drawing order is.
TEST_F(TouchSpriteTest, FixedPrioritySpriteIsAskedBeforeTheSceneGraph) {
    addBase(Vec2(100, 100));
    Recorder early;
    KDBaseSprite* back = KDBaseSprite::create(m_blue);
    back->setAnchorPoint(Vec2(0, 0));
    back->setPosition(Vec2(100, 100));
    back->setTouchable(true);
    back->addKDTouchDelegate(&early);
    back->setTouchPriority(-5);
    scene()->addChild(back, -1);  // drawn behind, but asked first
    tap(150, 125);
    EXPECT_EQ(early.events, (std::vector<std::string>{"began", "ended"}));
    EXPECT_TRUE(rec.events.empty());
    back->setTouchPriority(0);  // back to scene-graph order: the front sprite wins again
    tap(150, 125);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"began", "ended"}));
}

// --- dragging ---------------------------------------------------------------------------------

TEST_F(TouchSpriteTest, TapReportsBeganEndedThenClicked) {
    addDraggable(Vec2(200, 200));
    tap(200, 200);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"began", "ended", "clicked"}));
}

// The number of accepted moves decides, not the distance: four steps of 10 units carry the sprite
// 40 units and still make a click, while the fifth step rules it out. The count can still be read
// after the release.
TEST_F(TouchSpriteTest, FourAcceptedStepsAreAClickFiveAreNot) {
    struct Case {
        int steps;
        bool click;
    } cases[] = {{0, true}, {1, true}, {4, true}, {5, false}, {8, false}};
    for (const Case& c : cases) {
        KDSprite* s = addDraggable(Vec2(200, 200));
        rec.events.clear();
        touchDown(200, 200);
        for (int i = 1; i <= c.steps; ++i) touchMove(200 + 10.0f * i, 200);
        touchUp(200 + 10.0f * c.steps, 200);
        EXPECT_EQ(rec.count("clicked"), c.click ? 1 : 0) << c.steps << " steps";
        EXPECT_EQ(s->getMoveCount(), c.steps);
        EXPECT_EQ(s->getPosition(), Vec2(200 + 10.0f * c.steps, 200)) << "the sprite follows the finger";
        // Each case adds a sprite at the same spot, so the old one has to go before the next
        // touch.
        s->removeFromParent();
    }
}

TEST_F(TouchSpriteTest, RefusedStepsDoNotMoveCountOrPreventTheClick) {
    KDSprite* s = addDraggable(Vec2(200, 200));
    // Bounds the position, here the centre, to 150 through 250 on both axes. From 230, a further
    // step of 30 would reach 260 and is refused.
    s->setMovableRect(stage::Rect(150, 150, 100, 100));
    touchDown(200, 200);
    touchMove(230, 200);                                           // centre to 230: accepted
    for (int i = 1; i <= 6; ++i) touchMove(230 + 30.0f * i, 200);  // each would leave the rectangle
    touchUp(410, 200);
    EXPECT_EQ(s->getPosition(), Vec2(230, 200));
    // Only the first of seven moves counts, which keeps the touch below the five steps that would
    // rule out a click.
    EXPECT_EQ(s->getMoveCount(), 1);
    EXPECT_EQ(rec.count("clicked"), 1);
    EXPECT_EQ(rec.count("moved"), 7) << "refused steps are still reported to the delegates";
    EXPECT_EQ(countLogged("KDSprite " + m_red + " out of movable range."), 6);
}

TEST_F(TouchSpriteTest, MovableEdgesAreInside) {
    KDSprite* s = addDraggable(Vec2(200, 200));
    // The rectangle ends at 150 + 100 = 250 on both axes, and that value is still allowed, unlike
    // the right and top borders in the hit test.
    s->setMovableRect(stage::Rect(150, 150, 100, 100));
    touchDown(200, 200);
    touchMove(250, 250);  // exactly on the top-right corner
    touchUp(250, 250);
    EXPECT_EQ(s->getPosition(), Vec2(250, 250));
}

// With moving off, the ten moves are neither reported nor counted as steps, so the release is
// still a click however far the finger went.
TEST_F(TouchSpriteTest, MovableOffFreezesTheSpriteAndSilencesMoves) {
    KDSprite* s = addDraggable(Vec2(200, 200));
    s->setMovable(false);
    touchDown(200, 200);
    for (int i = 1; i <= 10; ++i) touchMove(200 + 20.0f * i, 200);
    touchUp(400, 200);
    EXPECT_EQ(s->getPosition(), Vec2(200, 200));
    EXPECT_EQ(rec.events, (std::vector<std::string>{"began", "ended", "clicked"}));
}

TEST_F(TouchSpriteTest, ReleasedSpriteGlidesBackAndShowsItsStillPicture) {
    KDSprite* s = addDraggable(Vec2(200, 200));
    // The glide's goal is set by hand; it is a setting of its own, next to the choice of what
    // happens at the release.
    s->setStartLocation(Vec2(200, 200));
    s->setTouchEndHandleType(kids::kTouchEndBackToStart);
    s->setMovingTexture(m_blue);
    touchDown(200, 200);
    for (int i = 1; i <= 10; ++i) touchMove(200, 200 + 20.0f * i);
    // Draws a frame, so that the pixel read next shows the picture used while moving.
    step();
    test_support::expectColorNear(readPixel(200, 400), stage::Color4B(0, 0, 255, 255));
    touchUp(200, 400);
    // The state changes at the release already, while the "back" report waits for the arrival.
    EXPECT_EQ(s->getMotionState(), KDSprite::kStateBacking);
    advance(0.1f);
    EXPECT_GT(s->getPositionY(), 200.0f);
    EXPECT_LT(s->getPositionY(), 400.0f);
    EXPECT_EQ(rec.count("back"), 0);
    // A quarter of a second in all, by which time the glide has ended. The position must then
    // equal the start exactly, not just nearly.
    advance(0.15f);
    EXPECT_EQ(s->getPosition(), Vec2(200, 200));
    EXPECT_EQ(rec.count("back"), 1);
    EXPECT_EQ(s->getMotionState(), KDSprite::kStateInitial);
    test_support::expectColorNear(readPixel(200, 200), stage::Color4B(255, 0, 0, 255));
    EXPECT_EQ(rec.without({"began", "moved", "ended"}), (std::vector<std::string>{"back"}))
        << "a drag of ten steps is no click";
}

// A new touch takes over from a running glide: the sprite stays under the finger, and the
// interrupted glide never reports "back". The one report counted at the end comes from the second
// glide.
TEST_F(TouchSpriteTest, TouchDuringTheGlideStopsItWhereItIs) {
    KDSprite* s = addDraggable(Vec2(200, 200));
    s->setStartLocation(Vec2(200, 200));
    s->setTouchEndHandleType(kids::kTouchEndBackToStart);
    touchDown(200, 200);
    for (int i = 1; i <= 10; ++i) touchMove(200, 200 + 20.0f * i);
    touchUp(200, 400);
    advance(0.1f);
    const Vec2 stopped = s->getPosition();
    touchDown(stopped.x, stopped.y);
    // Longer than a whole glide, so one that was still running would have finished and shown
    // itself.
    advance(0.5f);
    EXPECT_EQ(s->getPosition(), stopped);
    EXPECT_EQ(rec.count("back"), 0);
    touchUp(stopped.x, stopped.y);  // a click that glides back again from here
    advance(0.3f);
    EXPECT_EQ(s->getPosition(), Vec2(200, 200));
    EXPECT_EQ(rec.count("back"), 1);
}

TEST_F(TouchSpriteTest, BackToStartIsIgnoredWhileMoving) {
    KDSprite* s = addDraggable(Vec2(200, 200));
    touchDown(200, 200);
    touchMove(260, 200);
    // The call below is refused because of this state, so the test makes sure of it first.
    ASSERT_EQ(s->getMotionState(), KDSprite::kStateMoving);
    s->backToStartLocation();
    advance(0.3f);
    EXPECT_EQ(s->getPosition(), Vec2(260, 200));
    touchUp(260, 200);  // kTouchEndNone: stays, with the moving picture, in the backing state
    advance(0.3f);
    EXPECT_EQ(s->getPosition(), Vec2(260, 200));
    EXPECT_EQ(s->getMotionState(), KDSprite::kStateBacking);
}

// The action rectangle is given in the sprite's own coordinates: 0 to 30 there is 100 to 130 in
// the scene. Its right edge counts as inside, so the tap at 130 is claimed and the one at 170 is
// not.
TEST_F(TouchSpriteTest, ActionRectLimitsWhereTheSpriteCanBeGrabbed) {
    KDSprite* s = addDraggable(Vec2(0, 0));
    s->setAnchorPoint(Vec2(0, 0));
    s->setPosition(Vec2(100, 100));
    // One has no width, the other a negative height; either is enough for the setter to leave the
    // sprite without an action rectangle.
    for (const stage::Rect& ignored : {stage::Rect(0, 0, 0, 20), stage::Rect(0, 0, 20, -1)}) {
        s->setActionRect(ignored);
        EXPECT_FALSE(s->hasActionRect());
    }
    s->setActionRect(stage::Rect(0, 0, 30, 50));  // the left 30 units of the picture
    ASSERT_TRUE(s->hasActionRect());

    rec.events.clear();
    tap(170, 125);  // on the picture, outside the action rectangle
    // A delegate must therefore not count on an "ended" after each "began".
    EXPECT_EQ(rec.events, (std::vector<std::string>{"began"})) << "told of the touch, but it is not claimed";
    rec.events.clear();
    tap(130, 125);  // on the rectangle's right edge
    EXPECT_EQ(rec.events, (std::vector<std::string>{"began", "ended", "clicked"}));
}

TEST_F(TouchSpriteTest, LossOfFocusCancelsWithoutATouchThenReportsActive) {
    KDSprite* s = addDraggable(Vec2(200, 200));
    // The reports are checked straight after the call, so they have to arrive during the post and
    // not in a later frame.
    stage::NotificationCenter::getInstance()->postNotification(KDSprite::kNotifyLoseFocus);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"cancel:null", "active"}));

    rec.events.clear();
    s->setTouchable(false);
    // Posted by its literal name this time, which ties the constant used above to that exact text.
    stage::NotificationCenter::getInstance()->postNotification("NotifyGLViewWillLoseFocus");
    EXPECT_EQ(rec.events, (std::vector<std::string>{"active"})) << "an untouchable sprite reports no cancel";

    rec.events.clear();
    // Keeps the sprite alive after its removal, so that the silence comes from leaving the scene
    // and not from its destruction.
    stage::RefPtr<KDSprite> keep(s);
    s->removeFromParent();
    stage::NotificationCenter::getInstance()->postNotification("NotifyGLViewWillLoseFocus");
    EXPECT_TRUE(rec.events.empty()) << "only sprites in the running scene listen";
}

// A sprite whose destruction can be seen, so tests can tell when it is freed.
class ProbeSprite : public KDSprite {
public:
    static ProbeSprite* create(const std::string& file, bool* destroyed) {
        auto* s = new ProbeSprite();
        // Must be set before the file is loaded: if loading fails, release() destroys the sprite,
        // and the destructor writes through this pointer.
        s->m_destroyed = destroyed;
        if (s->initWithFile(file)) {
            s->autorelease();
            return s;
        }
        s->release();
        return nullptr;
    }
    ~ProbeSprite() override { *m_destroyed = true; }

private:
    // Borrowed from the test, so the flag has to outlive the sprite.
    bool* m_destroyed = nullptr;
};

// Takes the sprite out of the scene when the touch ends, as the decoration does.
class RemovingDelegate : public kids::KDSpriteDelegate {
public:
    // The same flag the probe sprite sets; the delegate reads it to learn whether the sprite is
    // still there.
    bool* destroyed = nullptr;
    // Starts as false, so the test also fails if no click is reported at all.
    bool aliveAtClick = false;
    // Drops the scene's reference while the sprite is still working through the release, with its
    // click report yet to come.
    void itemTouchDidEnded(KDBaseSprite* sprite, stage::Touch*) override { sprite->removeFromParent(); }
    void onItemClicked(KDSprite*) override { aliveAtClick = !*destroyed; }
};

// On a tap "ended" comes first and removes the sprite, then "clicked" is reported on that same
// sprite. It has to stay alive between the two and be freed by the next frame.
TEST_F(TouchSpriteTest, DelegateMayRemoveTheSpriteInsideAReport) {
    bool destroyed = false;
    RemovingDelegate remover;
    remover.destroyed = &destroyed;
    ProbeSprite* s = ProbeSprite::create(m_red, &destroyed);
    s->setPosition(Vec2(200, 200));
    s->setTouchable(true);
    s->setKDSpriteDelegate(&remover);
    scene()->addChild(s);
    step();  // the creation reference has gone: the scene holds the only one
    ASSERT_FALSE(destroyed);

    tap(200, 200);
    EXPECT_TRUE(remover.aliveAtClick) << "the sprite must outlive its own touch handler";
    step();
    EXPECT_TRUE(destroyed) << "and must not be kept alive after it";
}

}  // namespace
