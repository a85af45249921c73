// Touch delivery through the real input path (GLView::handleTouches*): front-most drawn node
// first, fixed priorities around the scene graph, swallowing, claimed touches, and listeners
// that change while a touch is being delivered.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "stage.h"
#include "support/headless.h"

using namespace stage;

namespace {

using Journal = std::vector<std::string>;

// A square node that claims touches that begin inside it, and notes every call it gets.
struct Pad {
    Node* node = nullptr;
    EventListenerTouchOneByOne* listener = nullptr;
};

Pad makePad(Node* parent, const std::string& name, Rect rect, int z, Journal* journal, bool swallow = true) {
    Pad pad;
    pad.node = Node::create();
    pad.node->setName(name);
    pad.node->setContentSize(rect.size);
    pad.node->setPosition(rect.origin);
    parent->addChild(pad.node, z);
    pad.listener = EventListenerTouchOneByOne::create();
    pad.listener->setSwallowTouches(swallow);
    Node* n = pad.node;
    pad.listener->onTouchBegan = [n, name, journal](Touch* t, Event*) {
        const Vec2 p = n->convertTouchToNodeSpace(t);
        const bool inside =
            Rect(0, 0, n->getContentSize().width, n->getContentSize().height).containsPoint(p);
        journal->push_back(name + (inside ? " began" : " passed"));
        return inside;
    };
    pad.listener->onTouchMoved = [name, journal](Touch*, Event*) { journal->push_back(name + " moved"); };
    pad.listener->onTouchEnded = [name, journal](Touch*, Event*) { journal->push_back(name + " ended"); };
    pad.listener->onTouchCancelled = [name, journal](Touch*, Event*) {
        journal->push_back(name + " cancelled");
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(pad.listener, n);
    return pad;
}

class TouchDispatch : public test_support::HeadlessTest {
public:
    EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }
    Journal journal;
};

TEST_F(TouchDispatch, FrontMostDrawnNodeHearsFirstAndSwallows) {
    // Three overlapping pads; draw order is back, middle (same z, later), front (higher z),
    // and a child with negative z drawn under its parent.
    makePad(scene(), "back", Rect(100, 100, 200, 200), 0, &journal);
    Pad middle = makePad(scene(), "middle", Rect(150, 150, 200, 200), 0, &journal);
    makePad(scene(), "front", Rect(200, 200, 200, 200), 3, &journal);
    makePad(middle.node, "under-middle", Rect(0, 0, 50, 50), -1, &journal);

    tap(250, 250);  // inside all three large pads
    EXPECT_EQ(journal, (Journal{"front began", "front ended"}));

    journal.clear();
    tap(160, 160);  // outside front, inside middle and under-middle (drawn before middle)
    EXPECT_EQ(journal, (Journal{"front passed", "middle began", "middle ended"}));

    journal.clear();
    middle.listener->setSwallowTouches(false);
    tap(160, 160);
    EXPECT_EQ(journal, (Journal{"front passed", "middle began", "under-middle began", "middle ended",
                                "under-middle ended"}));
}

TEST_F(TouchDispatch, OrderFollowsTheTreeNotTheRegistration) {
    // Registered front to back, delivered front to back all the same; and after a reorder the
    // new front hears first.
    Pad a = makePad(scene(), "a", Rect(0, 0, 640, 960), 0, &journal, false);
    makePad(scene(), "b", Rect(0, 0, 640, 960), 0, &journal, false);
    tap(10, 10);
    EXPECT_EQ(journal, (Journal{"b began", "a began", "b ended", "a ended"}));
    journal.clear();
    a.node->setLocalZOrder(1);
    tap(10, 10);
    EXPECT_EQ(journal, (Journal{"a began", "b began", "a ended", "b ended"}));
}

TEST_F(TouchDispatch, FixedPrioritiesGoAroundTheSceneGraph) {
    makePad(scene(), "graph", Rect(0, 0, 640, 960), 0, &journal, false);
    auto fixed = [&](const std::string& name, int priority) {
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this, name](Touch*, Event*) {
            journal.push_back(name);
            return false;
        };
        dispatcher()->addEventListenerWithFixedPriority(l, priority);
        return l;
    };
    auto* plus2 = fixed("+2", 2);
    auto* minus1 = fixed("-1", -1);
    auto* plus1 = fixed("+1", 1);
    auto* minus5 = fixed("-5", -5);
    tap(5, 5);
    EXPECT_EQ(journal, (Journal{"-5", "-1", "graph began", "+1", "+2", "graph ended"}));
    for (auto* l : {plus2, minus1, plus1, minus5}) dispatcher()->removeEventListener(l);
}

TEST_F(TouchDispatch, AClaimedTouchGoesOnlyToItsClaimers) {
    Pad left = makePad(scene(), "left", Rect(0, 0, 100, 100), 0, &journal);
    makePad(scene(), "right", Rect(200, 0, 100, 100), 0, &journal);
    touchDown(50, 50);
    touchMove(250, 50);  // over the other pad: still only the claimer hears
    touchMove(400, 400);
    touchUp(250, 50);
    EXPECT_EQ(journal, (Journal{"right passed", "left began", "left moved", "left moved", "left ended"}));

    // The touch carries where it started and where it was last.
    Vec2 start, previous, location;
    left.listener->onTouchMoved = [&](Touch* t, Event*) {
        start = t->getStartLocation();
        previous = t->getPreviousLocation();
        location = t->getLocation();
    };
    touchDown(10, 20);
    touchMove(30, 40);
    touchMove(35, 45);
    EXPECT_NEAR(start.x, 10, 1e-3f);
    EXPECT_NEAR(start.y, 20, 1e-3f);
    EXPECT_NEAR(previous.x, 30, 1e-3f);
    EXPECT_NEAR(previous.y, 40, 1e-3f);
    EXPECT_NEAR(location.x, 35, 1e-3f);
    EXPECT_NEAR(location.y, 45, 1e-3f);
    touchCancel(35, 45);
}

TEST_F(TouchDispatch, TwoFingersAreRoutedSeparately) {
    makePad(scene(), "left", Rect(0, 0, 100, 100), 0, &journal);
    makePad(scene(), "right", Rect(200, 0, 100, 100), 0, &journal);
    touchDown(50, 50, 1);
    touchDown(250, 50, 2);
    touchMove(60, 60, 1);
    touchUp(250, 50, 2);
    touchUp(60, 60, 1);
    EXPECT_EQ(journal, (Journal{"right passed", "left began", "right began", "left moved", "right ended",
                                "left ended"}));
}

TEST_F(TouchDispatch, NodesOutsideTheRunningSceneOrNotRunningHearNothing) {
    RefPtr<Node> detached(Node::create());
    makePad(detached.get(), "detached", Rect(0, 0, 640, 960), 0, &journal);
    Pad hidden = makePad(scene(), "hidden", Rect(0, 0, 640, 960), 0, &journal);
    hidden.node->setVisible(false);  // the dispatcher does not check visibility; the listener does
    tap(5, 5);
    EXPECT_EQ(journal, (Journal{"hidden began", "hidden ended"}));

    journal.clear();
    RefPtr<Node> keep(hidden.node);
    hidden.node->removeFromParentAndCleanup(false);
    tap(5, 5);
    EXPECT_TRUE(journal.empty());
    scene()->addChild(hidden.node);  // back in the scene, it hears again
    tap(5, 5);
    EXPECT_EQ(journal, (Journal{"hidden began", "hidden ended"}));
}

TEST_F(TouchDispatch, AListenerRemovedInsideACallbackHearsNothingMore) {
    Pad top = makePad(scene(), "top", Rect(0, 0, 640, 960), 1, &journal, false);
    Pad bottom = makePad(scene(), "bottom", Rect(0, 0, 640, 960), 0, &journal, false);
    // The top one removes the bottom one's listener while the touch begins.
    top.listener->onTouchBegan = [&](Touch*, Event*) {
        journal.push_back("top began");
        dispatcher()->removeEventListener(bottom.listener);
        return true;
    };
    tap(5, 5);
    EXPECT_EQ(journal, (Journal{"top began", "top ended"}));
    EXPECT_FALSE(dispatcher()->hasListener(bottom.listener));
}

TEST_F(TouchDispatch, AClaimerRemovedDuringAMoveGetsNoEnd) {
    Pad first = makePad(scene(), "first", Rect(0, 0, 640, 960), 1, &journal, false);
    Pad second = makePad(scene(), "second", Rect(0, 0, 640, 960), 0, &journal, false);
    first.listener->onTouchMoved = [&](Touch*, Event*) {
        journal.push_back("first moved");
        dispatcher()->removeEventListener(second.listener);
    };
    touchDown(5, 5);
    touchMove(6, 6);
    touchUp(6, 6);
    EXPECT_EQ(journal, (Journal{"first began", "second began", "first moved", "first ended"}));
}

TEST_F(TouchDispatch, ANodeDestroyedInsideItsOwnCallbackIsSafe) {
    Pad doomed = makePad(scene(), "doomed", Rect(0, 0, 640, 960), 1, &journal, false);
    makePad(scene(), "survivor", Rect(0, 0, 640, 960), 0, &journal, false);
    doomed.listener->onTouchBegan = [&, node = doomed.node](Touch*, Event*) {
        journal.push_back("doomed began");
        node->removeFromParent();  // the scene held the only reference
        return true;
    };
    step();  // empties the autorelease pool, so the scene's reference is the only one
    tap(5, 5);
    // The doomed node is gone by the end; the survivor still hears the whole touch.
    EXPECT_EQ(journal, (Journal{"doomed began", "survivor began", "survivor ended"}));
    EXPECT_EQ(scene()->getChildByName("doomed"), nullptr);
}

TEST_F(TouchDispatch, AListenerAddedDuringATouchJoinsFromTheNextOne) {
    makePad(scene(), "old", Rect(0, 0, 640, 960), 0, &journal, false);
    bool added = false;
    auto* late = EventListenerTouchOneByOne::create();
    late->onTouchBegan = [&](Touch*, Event*) {
        journal.push_back("late began");
        return false;
    };
    auto* adder = EventListenerTouchOneByOne::create();
    adder->onTouchBegan = [&](Touch*, Event*) {
        if (!added) dispatcher()->addEventListenerWithFixedPriority(late, 5);
        added = true;
        return false;
    };
    dispatcher()->addEventListenerWithFixedPriority(adder, -1);
    tap(5, 5);
    EXPECT_EQ(journal, (Journal{"old began", "old ended"}));
    journal.clear();
    tap(5, 5);
    EXPECT_EQ(journal, (Journal{"old began", "late began", "old ended"}));
    dispatcher()->removeEventListener(adder);
    dispatcher()->removeEventListener(late);
}

TEST_F(TouchDispatch, ACoveredSceneHearsNothingAndACancelReachesClaimers) {
    makePad(scene(), "below", Rect(0, 0, 640, 960), 0, &journal);
    touchDown(5, 5);
    dispatcher()->cancelAllTouches();
    touchUp(5, 5);  // already over
    EXPECT_EQ(journal, (Journal{"below began", "below cancelled"}));

    journal.clear();
    Scene* top = Scene::create();
    director()->pushScene(top);
    step();
    tap(5, 5);
    EXPECT_TRUE(journal.empty());
    director()->popScene();
    step();
    tap(5, 5);
    EXPECT_EQ(journal, (Journal{"below began", "below ended"}));
}

TEST_F(TouchDispatch, KeysReachKeyboardListenersBackIsCodeSix) {
    std::vector<std::pair<int, bool>> keys;
    auto* keyboard = EventListenerKeyboard::create();
    keyboard->onKeyPressed = [&](KeyCode code, Event*) { keys.emplace_back(int(code), true); };
    keyboard->onKeyReleased = [&](KeyCode code, Event*) { keys.emplace_back(int(code), false); };
    dispatcher()->addEventListenerWithFixedPriority(keyboard, 1);
    pressBack();
    EXPECT_EQ(keys, (std::vector<std::pair<int, bool>>{{6, true}, {6, false}}));
    EXPECT_EQ(KeyCode::KEY_BACK, KeyCode::KEY_ESCAPE);
    dispatcher()->removeEventListener(keyboard);
}

// A larger, wider frame: touches given in world units still land on the right node.
class TouchDispatchOnAWideFrame : public TouchDispatch {
public:
    Size frameSize() const override { return Size(1080, 1920); }
};

TEST_F(TouchDispatchOnAWideFrame, WorldCoordinatesSurviveTheScale) {
    Pad pad = makePad(scene(), "pad", Rect(300, 400, 10, 10), 0, &journal);
    Vec2 seen;
    pad.listener->onTouchEnded = [&](Touch* t, Event*) { seen = t->getLocation(); };
    tap(305, 405);
    EXPECT_EQ(journal, (Journal{"pad began"}));
    EXPECT_NEAR(seen.x, 305, 1e-2f);
    EXPECT_NEAR(seen.y, 405, 1e-2f);
}

}  // namespace
