// What the engine offers once so the game need not write it again: the create ending, keeping
// an object alive to the frame's end, visibility up the tree and the bounds of a transformed
// rectangle. (Drawing into a canvas now is checked with pixels in render_texture_test.)
#include <gtest/gtest.h>

#include <cmath>

#include "stage.h"

using namespace stage;

namespace {

class Counted : public Ref {
public:
    explicit Counted(int* alive) : m_alive(alive) { ++*m_alive; }
    ~Counted() override { --*m_alive; }
    static Counted* create(int* alive, bool initOk) {
        auto* object = new Counted(alive);
        return finishCreate(object, object->init(initOk));
    }
    bool init(bool ok) { return ok; }

private:
    int* m_alive;
};

TEST(FinishCreate, AutoreleasesWhatInitialisedAndDropsWhatDidNot) {
    AutoreleasePool* pool = AutoreleasePool::getInstance();
    pool->clear();
    int alive = 0;
    Counted* made = Counted::create(&alive, true);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(pool->contains(made));
    EXPECT_EQ(made->getReferenceCount(), 1u);
    EXPECT_EQ(Counted::create(&alive, false), nullptr);
    EXPECT_EQ(alive, 1);  // the failed one is gone at once
    pool->clear();
    EXPECT_EQ(alive, 0);
}

TEST(KeepAliveUntilFrameEnd, OutlivesItsLastOwnerUntilThePoolDrains) {
    AutoreleasePool* pool = AutoreleasePool::getInstance();
    pool->clear();
    int alive = 0;
    auto* object = new Counted(&alive);  // the owner's reference
    object->keepAliveUntilFrameEnd();
    object->release();  // the owner lets go, as a parent removing a child does
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(object->getReferenceCount(), 1u);
    pool->clear();
    EXPECT_EQ(alive, 0);
}

TEST(NodeVisibility, VisibleInTreeNeedsEveryAncestorVisible) {
    RefPtr<Node> root(Node::create());
    Node* middle = Node::create();
    Node* leaf = Node::create();
    root->addChild(middle);
    middle->addChild(leaf);
    EXPECT_TRUE(leaf->isVisibleInTree());
    middle->setVisible(false);
    EXPECT_FALSE(leaf->isVisibleInTree());
    EXPECT_FALSE(middle->isVisibleInTree());
    EXPECT_TRUE(root->isVisibleInTree());
    middle->setVisible(true);
    leaf->setVisible(false);
    EXPECT_FALSE(leaf->isVisibleInTree());
    EXPECT_TRUE(middle->isVisibleInTree());
}

struct BoundsCase {
    const char* what;
    float rotation, scaleX, scaleY;
    Vec2 position;
    Rect expected;  // bounds of the node's 100 x 50 area in its parent
};

TEST(TransformedBounds, CoverEveryCornerOfTheTransformedRectangle) {
    const BoundsCase cases[] = {
        {"plain", 0, 1, 1, Vec2(10, 20), Rect(10, 20, 100, 50)},
        {"quarter turn", 90, 1, 1, Vec2(0, 0), Rect(0, -100, 50, 100)},
        {"half turn", 180, 1, 1, Vec2(0, 0), Rect(-100, -50, 100, 50)},
        {"mirrored", 0, -2, 1, Vec2(0, 0), Rect(-200, 0, 200, 50)},
        {"eighth turn", 45, 1, 1, Vec2(0, 0),
         Rect(0, -100 / std::sqrt(2.0f), 150 / std::sqrt(2.0f), 150 / std::sqrt(2.0f))},
    };
    for (const BoundsCase& c : cases) {
        RefPtr<Node> node(Node::create());
        node->setContentSize(Size(100, 50));
        node->setAnchorPoint(Vec2::ZERO);
        node->setRotation(c.rotation);
        node->setScaleX(c.scaleX);
        node->setScaleY(c.scaleY);
        node->setPosition(c.position);
        const Rect box = node->getBoundingBox();
        EXPECT_NEAR(box.origin.x, c.expected.origin.x, 1e-3) << c.what;
        EXPECT_NEAR(box.origin.y, c.expected.origin.y, 1e-3) << c.what;
        EXPECT_NEAR(box.size.width, c.expected.size.width, 1e-3) << c.what;
        EXPECT_NEAR(box.size.height, c.expected.size.height, 1e-3) << c.what;
        // The transform's own answer for any rectangle agrees.
        const Rect same = node->getNodeToParentTransform().applyToRect(Rect(0, 0, 100, 50));
        EXPECT_NEAR(same.size.width, box.size.width, 1e-3) << c.what;
        EXPECT_NEAR(same.origin.y, box.origin.y, 1e-3) << c.what;
    }
    const AffineTransform shift{1, 0, 0, 1, 5, 7};
    const Rect moved = shift.applyToRect(Rect(1, 2, 3, 4));
    EXPECT_FLOAT_EQ(moved.origin.x, 6);
    EXPECT_FLOAT_EQ(moved.origin.y, 9);
    EXPECT_FLOAT_EQ(moved.size.width, 3);
    EXPECT_FLOAT_EQ(moved.size.height, 4);
}

}  // namespace
