// Drawing a tree whose draw() calls change the tree: a frame walks a snapshot of each node's
// children, kept alive until the walk has passed them, and a draw may walk another tree in the
// middle of the walk (a canvas drawing its contents) without disturbing the outer one.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "stage.h"

using namespace stage;

namespace {

// Records its name when drawn, then runs its hook.
class Actor : public Node {
public:
    static Actor* create(const std::string& name, std::vector<std::string>* journal) {
        auto* a = new Actor();
        a->setName(name);
        a->m_journal = journal;
        a->autorelease();
        return a;
    }
    ~Actor() override {
        if (m_journal) m_journal->push_back("gone " + getName());
    }
    void draw(Renderer*, const AffineTransform&) override {
        m_journal->push_back("draw " + getName());
        if (m_hook) m_hook();
    }
    std::function<void()> m_hook;

private:
    std::vector<std::string>* m_journal = nullptr;
};

void drain() {
    for (int i = 0; i < 4 && AutoreleasePool::getInstance()->size() > 0; ++i)
        AutoreleasePool::getInstance()->clear();
}

TEST(NodeVisit, ASiblingRemovedByADrawIsNotDrawnAndLivesUntilTheWalkHasPassed) {
    std::vector<std::string> journal;
    RefPtr<Actor> root(Actor::create("root", &journal));
    Actor* a = Actor::create("a", &journal);
    Actor* b = Actor::create("b", &journal);
    Actor* c = Actor::create("c", &journal);
    root->addChild(a);
    root->addChild(b);
    root->addChild(c);
    drain();  // the parent holds the only references now
    a->m_hook = [&] { root->removeChild(b, true); };
    root->visit(nullptr);
    // b was removed before its turn: skipped, and freed only after the walk of root's children.
    EXPECT_EQ(journal, (std::vector<std::string>{"draw root", "draw a", "draw c", "gone b"}));
    journal.clear();
    a->m_hook = nullptr;
    root->visit(nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"draw root", "draw a", "draw c"}));
}

TEST(NodeVisit, ANodeThatRemovesItselfStillFinishesItsOwnChildren) {
    std::vector<std::string> journal;
    RefPtr<Actor> root(Actor::create("root", &journal));
    Actor* parent = Actor::create("parent", &journal);
    root->addChild(parent);
    parent->addChild(Actor::create("below", &journal), -1);
    parent->addChild(Actor::create("above", &journal), 1);
    root->addChild(Actor::create("next", &journal));
    drain();
    parent->m_hook = [parent] { parent->removeFromParent(); };
    root->visit(nullptr);
    ASSERT_GE(journal.size(), 5u);
    EXPECT_EQ(
        std::vector<std::string>(journal.begin(), journal.begin() + 5),
        (std::vector<std::string>{"draw root", "draw below", "draw parent", "draw above", "draw next"}));
    // The removed subtree goes once nothing walks it any more.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "gone parent"), journal.end());
}

TEST(NodeVisit, AChildAddedByADrawIsDrawnFromTheNextFrame) {
    std::vector<std::string> journal;
    RefPtr<Actor> root(Actor::create("root", &journal));
    Actor* a = Actor::create("a", &journal);
    root->addChild(a);
    a->m_hook = [&] {
        root->addChild(Actor::create("late", &journal));
        a->m_hook = nullptr;
    };
    root->visit(nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"draw root", "draw a"}));
    journal.clear();
    root->visit(nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"draw root", "draw a", "draw late"}));
    drain();
}

TEST(NodeVisit, AWalkOfAnotherTreeInsideADrawLeavesTheOuterWalkWhole) {
    std::vector<std::string> journal;
    RefPtr<Actor> root(Actor::create("root", &journal));
    RefPtr<Actor> other(Actor::create("other", &journal));
    for (const char* name : {"o1", "o2", "o3"}) other->addChild(Actor::create(name, &journal));
    Actor* first = Actor::create("first", &journal);
    root->addChild(first);
    first->addChild(Actor::create("first.child", &journal));
    root->addChild(Actor::create("second", &journal));
    root->addChild(Actor::create("third", &journal));
    first->m_hook = [&] { other->visit(nullptr); };
    root->visit(nullptr);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"draw root", "draw first", "draw other", "draw o1", "draw o2",
                                        "draw o3", "draw first.child", "draw second", "draw third"}));
    drain();
}

}  // namespace
