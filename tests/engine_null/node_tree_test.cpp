// The node tree: draw order by local z with ties in arrival order, look-ups, cascading opacity
// and colour, and the enter / exit / clean-up life cycle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stage.h"
#include "support/headless.h"

using namespace stage;

namespace {

// Records its name when drawn, and its life-cycle calls.
class Probe : public Node {
public:
    // Returns an autoreleased probe, so a caller that needs it beyond the pool's next clearing
    // must hold it in a RefPtr or add it to a parent.
    static Probe* create(const std::string& name, std::vector<std::string>* journal) {
        auto* p = new Probe();
        p->setName(name);
        p->m_journal = journal;
        p->autorelease();
        return p;
    }
    // Does not touch the renderer, which is what lets the tests below call visit with a null one.
    void draw(Renderer*, const AffineTransform&) override { m_journal->push_back("draw " + getName()); }
    // Writes its line before calling the base, because Node::onEnter passes the call on to the
    // children; the other order would list children ahead of their parent.
    void onEnter() override {
        m_journal->push_back("enter " + getName());
        Node::onEnter();
    }
    // Same order as onEnter: the parent's line goes in before the base call reaches the children.
    void onExit() override {
        m_journal->push_back("exit " + getName());
        Node::onExit();
    }

private:
    // Borrowed, not owned: the vector must outlive the last draw, enter or exit of the probe. The
    // tests declare it before the nodes for that reason.
    std::vector<std::string>* m_journal = nullptr;
};

// Children with negative z are drawn before the node itself and the others after it, and the same
// rule holds inside each subtree. So b-1 and e-1 come before root, and f1.child-2 comes just
// before f1, after the z 0 children.
TEST(NodeTree, DrawsByZOrderWithTiesInArrivalOrder) {
    std::vector<std::string> journal;
    RefPtr<Probe> root(Probe::create("root", &journal));
    root->addChild(Probe::create("a0", &journal), 0);
    root->addChild(Probe::create("b-1", &journal), -1);
    root->addChild(Probe::create("c0", &journal), 0);
    root->addChild(Probe::create("d5", &journal), 5);
    root->addChild(Probe::create("e-1", &journal), -1);
    Node* nested = Probe::create("f1", &journal);
    root->addChild(nested, 1);
    nested->addChild(Probe::create("f1.child-2", &journal), -2);

    root->visit(nullptr);
    const std::vector<std::string> expected = {"draw b-1", "draw e-1",        "draw root", "draw a0",
                                               "draw c0",  "draw f1.child-2", "draw f1",   "draw d5"};
    EXPECT_EQ(journal, expected);

    // Reordering to an equal z makes the child the last of its z.
    journal.clear();
    root->getChildByName("a0")->setLocalZOrder(0);  // unchanged z: keeps its place
    // Unlike setLocalZOrder with an unchanged z, reorderChild counts as a new arrival, so a0 moves
    // behind c0.
    root->reorderChild(root->getChildByName("a0"), 0);
    root->visit(nullptr);
    const std::vector<std::string> reordered = {"draw b-1", "draw e-1",        "draw root", "draw c0",
                                                "draw a0",  "draw f1.child-2", "draw f1",   "draw d5"};
    EXPECT_EQ(journal, reordered);
}

TEST(NodeTree, HiddenSubtreesAreNotDrawn) {
    std::vector<std::string> journal;
    RefPtr<Probe> root(Probe::create("root", &journal));
    Node* hidden = Probe::create("hidden", &journal);
    // This child is itself visible; it is skipped only because the walk does not go below a hidden
    // node.
    hidden->addChild(Probe::create("inside", &journal));
    hidden->setVisible(false);
    root->addChild(hidden);
    root->visit(nullptr);
    EXPECT_EQ(journal, std::vector<std::string>{"draw root"});
}

TEST(NodeTree, LooksUpChildrenByTagAndName) {
    RefPtr<Node> root(Node::create());
    Node* a = Node::create();
    Node* b = Node::create();
    root->addChild(a, 0, 7);
    root->addChild(b, 0, std::string("bee"));
    EXPECT_EQ(root->getChildByTag(7), a);
    EXPECT_EQ(root->getChildByName("bee"), b);
    // A look-up that finds nothing returns null, so callers have to check before using the result.
    EXPECT_EQ(root->getChildByTag(8), nullptr);
    EXPECT_EQ(root->getChildByName("none"), nullptr);
    root->removeChildByTag(7);
    root->removeChildByName("bee");
    root->removeChildByTag(99);  // nothing there: no effect
    EXPECT_EQ(root->getChildrenCount(), 0u);
}

TEST(NodeTree, RefusesToFormCycles) {
    RefPtr<Node> a(Node::create());
    Node* b = Node::create();
    a->addChild(b);
    // This would make a its own ancestor, and a walk down or up the tree would never end. The call
    // has to leave both nodes as they were.
    b->addChild(a.get());
    a->addChild(a.get());
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(b->getChildrenCount(), 0u);
    RefPtr<Node> other(Node::create());
    // A node has one parent at a time. Adding it elsewhere does not move it; it must be removed
    // from the first parent before that.
    other->addChild(b);  // b already has a parent
    EXPECT_EQ(b->getParent(), a.get());
}

TEST(NodeTree, OpacityAndColourCascadeOnlyWhenEnabled) {
    RefPtr<Node> parent(Node::create());
    Node* child = Node::create();
    parent->addChild(child);
    child->setOpacity(128);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);  // no cascade yet

    parent->setCascadeOpacityEnabled(true);
    // The displayed value is the product over 255: 128 * 128 / 255 is about 64.25, stored as 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    parent->setOpacity(0);
    EXPECT_EQ(child->getDisplayedOpacity(), 0);
    // Cascading changes only the displayed value; the child's own opacity is kept, so it can be
    // restored later.
    EXPECT_EQ(child->getOpacity(), 128);

    parent->setColor(Color3B(255, 0, 128));
    parent->setCascadeColorEnabled(true);
    child->setColor(Color3B(255, 255, 255));
    // Colour multiplies channel by channel, so a white child shows exactly the parent's colour.
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 128));
    // A child added later takes the parent's displayed values at once.
    Node* late = Node::create();
    late->setOpacity(255);
    parent->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 0);
    EXPECT_EQ(late->getDisplayedColor(), Color3B(255, 0, 128));

    parent->setCascadeOpacityEnabled(false);
    // With the cascade off the child shows its own 128 again, although the parent's opacity is
    // still 0.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
}

// HeadlessTest supplies the scene and the step and advance calls that run frames by hand, so
// timing here does not depend on a clock.
class NodeLifeCycle : public test_support::HeadlessTest {};

TEST_F(NodeLifeCycle, EnterAndExitReachTheWholeSubtreeAndSetTheRunningFlag) {
    std::vector<std::string> journal;
    Node* parent = Probe::create("parent", &journal);
    parent->addChild(Probe::create("child", &journal));
    EXPECT_FALSE(parent->isRunning());
    // The scene is already running, so addChild enters the whole subtree during the call; no frame
    // has to pass.
    scene()->addChild(parent);
    EXPECT_EQ(journal, (std::vector<std::string>{"enter parent", "enter child"}));
    EXPECT_TRUE(parent->isRunning());
    EXPECT_TRUE(parent->getChildren()[0]->isRunning());
    EXPECT_EQ(parent->getScene(), scene());

    journal.clear();
    // Holds a reference, so the node can still be examined after the scene has let go of it.
    RefPtr<Node> keep(parent);
    // Even without clean-up, leaving a running scene sends the exit calls and clears the running
    // flag.
    parent->removeFromParentAndCleanup(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"exit parent", "exit child"}));
    EXPECT_FALSE(parent->isRunning());
    EXPECT_EQ(parent->getScene(), nullptr);
}

TEST_F(NodeLifeCycle, RemovingWithCleanUpStopsActionsAndTimers) {
    int actionCalls = 0, timerCalls = 0;
    RefPtr<Node> node(Node::create());
    scene()->addChild(node.get());
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++actionCalls; })));
    node->scheduleOnce([&](float) { ++timerCalls; }, 0.1f, "later");
    // Removes with clean-up, which drops the action and the timer altogether. Neither has fired
    // yet, as no time has passed since they were started.
    node->removeFromParent();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(node->isScheduled("later"));
    // Even back in the scene, nothing that was cleaned up comes back.
    scene()->addChild(node.get());
    // Half a second is well past both 0.1 second delays, so anything that survived would have
    // fired by now.
    advance(0.5f);
    EXPECT_EQ(actionCalls, 0);
    EXPECT_EQ(timerCalls, 0);
}

TEST_F(NodeLifeCycle, RemovingWithoutCleanUpPausesAndReaddingResumes) {
    int calls = 0;
    RefPtr<Node> node(Node::create());
    scene()->addChild(node.get());
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })));
    // Passing false keeps the action, merely paused, in contrast to the removal in the test above.
    node->removeFromParentAndCleanup(false);
    advance(0.5f);
    EXPECT_EQ(calls, 0);  // paused while out of the scene
    scene()->addChild(node.get());
    // The time spent outside the scene did not count towards the delay, so the full 0.1 second
    // still has to run; 0.2 covers it.
    advance(0.2f);
    EXPECT_EQ(calls, 1);
}

// RemoveSelf cleans up the node that is running the sequence, and that ends the sequence itself. A
// step placed after it does not run, so a closing callback has to come before RemoveSelf.
TEST_F(NodeLifeCycle, ADialogThatRemovesItselfReportsNothingMore) {
    bool reported = false;
    Node* dialog = Node::create();
    scene()->addChild(dialog);
    dialog->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(),
                                       CallFunc::create([&] { reported = true; })));
    advance(0.3f);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
    EXPECT_FALSE(reported);
}

TEST_F(NodeLifeCycle, ActionsOfANodeBuiltBeforeEnteringWaitForIt) {
    int calls = 0;
    RefPtr<Node> node(Node::create());
    node->runAction(CallFunc::create([&] { ++calls; }));
    node->scheduleOnce([&](float) { ++calls; }, 0, "now");
    // Both the instant action and the zero-delay timer would be due at once, yet three frames pass
    // without a call because the node is not running.
    step(3);
    EXPECT_EQ(calls, 0);
    scene()->addChild(node.get());
    step(1);
    // Entering the scene releases both, and a single frame is enough: one call from the action and
    // one from the timer.
    EXPECT_EQ(calls, 2);
}

}  // namespace
