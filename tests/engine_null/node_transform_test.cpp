// Node geometry: where a point of a node lands in its parent and in the world, for the
// combinations of anchor, ignore-anchor, scale, clockwise rotation and nesting that the game's
// layouts use; and the bounding box.
#include <gtest/gtest.h>

#include "stage.h"

using namespace stage;

namespace {

// Checks node geometry by working out by hand where a point should land and comparing that with
// the engine. Each table row describes one node and one point; the parameterised test builds the
// node, maps the point to the parent and maps it back. The later tests chain nodes to cover world
// conversion, then a node scaled to nothing, the bounding box and the order in which transforms
// combine. Comparisons mostly allow a small tolerance because the results are floats.
struct TransformCase {
    const char* name;
    Vec2 position;
    Size size;
    // A fraction of the size, not a distance: {1, 1} on a 40 x 20 node is the point (40, 20), so
    // with the node at (100, 100) its local origin lands at (60, 80).
    Vec2 anchor;
    // When set, position places the bottom-left corner of the unscaled, unturned node, while scale
    // and rotation still pivot on the anchor.
    bool ignoreAnchor;
    float scaleX, scaleY;
    float rotation;  // clockwise degrees
    Vec2 local;      // a point of the node
    Vec2 parent;     // where it lands in the parent
};

// Adds nothing of its own; it only hands a table row to the test through GetParam.
class NodeToParent : public ::testing::TestWithParam<TransformCase> {};

// The expected points follow one recipe: subtract the anchor offset, scale and turn, then add the
// position, plus the anchor offset again if the anchor is ignored. For the row with scale 2 and 3,
// (40, 20) less (20, 10) is (20, 10), scaled (40, 30), plus (100, 100) gives (140, 130).
TEST_P(NodeToParent, PlacesLocalPointsInTheParent) {
    const TransformCase& c = GetParam();
    RefPtr<Node> node(Node::create());
    node->setContentSize(c.size);
    node->setAnchorPoint(c.anchor);
    node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
    node->setPosition(c.position);
    node->setScale(c.scaleX, c.scaleY);
    node->setRotation(c.rotation);
    const Vec2 p = node->getNodeToParentTransform().apply(c.local);
    EXPECT_NEAR(p.x, c.parent.x, 1e-3f) << c.name;
    EXPECT_NEAR(p.y, c.parent.y, 1e-3f) << c.name;
    // And back again.
    const Vec2 back = node->getParentToNodeTransform().apply(c.parent);
    // The way back needs a transform that can be inverted, so a row added to the table must not
    // have a zero scale.
    EXPECT_NEAR(back.x, c.local.x, 1e-3f) << c.name;
    EXPECT_NEAR(back.y, c.local.y, 1e-3f) << c.name;
}

// Fields in a row follow the order of the struct. The lambda names tests by index because
// GoogleTest does not accept spaces or punctuation in a parameter name; the readable name appears
// in failure messages instead. For an ignored anchor with scale 2, (0, 0) less (20, 10), doubled,
// is (-40, -20), and adding the offset back gives (-20, -10).
INSTANTIATE_TEST_SUITE_P(
    Table, NodeToParent,
    ::testing::Values(
        TransformCase{"plain node, anchor at the origin",
                      {10, 20},
                      {100, 50},
                      {0, 0},
                      false,
                      1,
                      1,
                      0,
                      {5, 5},
                      {15, 25}},
        TransformCase{"centre anchor puts the centre on the position",
                      {100, 100},
                      {40, 20},
                      {0.5f, 0.5f},
                      false,
                      1,
                      1,
                      0,
                      {20, 10},
                      {100, 100}},
        TransformCase{"top-right anchor", {100, 100}, {40, 20}, {1, 1}, false, 1, 1, 0, {0, 0}, {60, 80}},
        TransformCase{"ignored anchor places the bottom-left corner",
                      {100, 100},
                      {40, 20},
                      {0.5f, 0.5f},
                      true,
                      1,
                      1,
                      0,
                      {0, 0},
                      {100, 100}},
        TransformCase{"scale pivots on the anchor",
                      {100, 100},
                      {40, 20},
                      {0.5f, 0.5f},
                      false,
                      2,
                      3,
                      0,
                      {40, 20},
                      {140, 130}},
        TransformCase{"ignored anchor still scales about the anchor",
                      {0, 0},
                      {40, 20},
                      {0.5f, 0.5f},
                      true,
                      2,
                      2,
                      0,
                      {0, 0},
                      {-20, -10}},
        TransformCase{"90 degrees is clockwise: +x turns to -y",
                      {0, 0},
                      {0, 0},
                      {0, 0},
                      false,
                      1,
                      1,
                      90,
                      {10, 0},
                      {0, -10}},
        TransformCase{"90 degrees clockwise: +y turns to +x",
                      {0, 0},
                      {0, 0},
                      {0, 0},
                      false,
                      1,
                      1,
                      90,
                      {0, 10},
                      {10, 0}},
        TransformCase{"rotation about a centre anchor",
                      {50, 50},
                      {20, 20},
                      {0.5f, 0.5f},
                      false,
                      1,
                      1,
                      90,
                      {20, 10},
                      {50, 40}},
        TransformCase{
            "negative angle turns anticlockwise", {0, 0}, {0, 0}, {0, 0}, false, 1, 1, -90, {10, 0}, {0, 10}},
        TransformCase{
            "flip by negative scale", {100, 0}, {10, 10}, {0, 0}, false, -1, 1, 0, {10, 0}, {90, 0}},
        TransformCase{"scale then rotate", {0, 0}, {0, 0}, {0, 0}, false, 2, 1, 180, {10, 5}, {-20, -5}}),
    [](const ::testing::TestParamInfo<TransformCase>& info) { return "case" + std::to_string(info.index); });

// Root, middle and leaf contribute a scale, a turn and an anchor offset, so skipping a level or
// taking them in the wrong order changes the result.
TEST(NodeWorld, ConversionsGoThroughEveryAncestor) {
    RefPtr<Node> root(Node::create());
    root->setPosition(100, 200);
    root->setScale(2);
    Node* middle = Node::create();
    middle->setPosition(10, 0);
    middle->setRotation(90);
    root->addChild(middle);
    Node* leaf = Node::create();
    leaf->setContentSize(Size(10, 10));
    leaf->setAnchorPoint(Vec2(0.5f, 0.5f));
    leaf->setPosition(0, 5);
    middle->addChild(leaf);

    // leaf centre: (0,5) in middle -> rotated clockwise 90: (5,0) -> +(10,0) = (15,0) in root
    // -> scaled by 2 and moved: (130, 200).
    const Vec2 world = leaf->convertToWorldSpaceAR(Vec2::ZERO);
    EXPECT_NEAR(world.x, 130, 1e-3f);
    EXPECT_NEAR(world.y, 200, 1e-3f);
    // Without AR the answer is measured from the leaf's bottom-left corner, so its centre reads as
    // half of 10 on each axis.
    const Vec2 local = leaf->convertToNodeSpace(world);
    EXPECT_NEAR(local.x, 5, 1e-3f);
    EXPECT_NEAR(local.y, 5, 1e-3f);
    // With AR it is measured from the anchor point, so the same world point reads as zero.
    const Vec2 ar = leaf->convertToNodeSpaceAR(world);
    EXPECT_NEAR(ar.x, 0, 1e-3f);
    EXPECT_NEAR(ar.y, 0, 1e-3f);

    // Round trips for a spread of points.
    for (float x : {-50.0f, 0.0f, 3.5f, 77.0f}) {
        for (float y : {-20.0f, 0.0f, 9.25f, 400.0f}) {
            const Vec2 w = leaf->convertToWorldSpace(Vec2(x, y));
            const Vec2 n = leaf->convertToNodeSpace(w);
            // The tolerance is ten times wider than above, since float error builds up over three
            // levels out and back.
            EXPECT_NEAR(n.x, x, 1e-2f);
            EXPECT_NEAR(n.y, y, 1e-2f);
        }
    }
}

TEST(NodeWorld, ACollapsedNodeContainsNoWorldPoint) {
    RefPtr<Node> node(Node::create());
    node->setContentSize(Size(100, 100));
    // Scale 0 squeezes the whole node onto one point, so its transform has no inverse.
    node->setScale(0);
    // World (0, 0) is exactly where the node sits. Even there the converted point must fall
    // outside the content rectangle, or a hit test would find a node that has no area.
    const Vec2 p = node->convertToNodeSpace(Vec2(0, 0));
    EXPECT_FALSE(Rect(0, 0, 100, 100).containsPoint(p));
}

TEST(NodeBoundingBox, IsTheTransformedRectangleInParentSpace) {
    RefPtr<Node> node(Node::create());
    node->setContentSize(Size(40, 20));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(100, 100);
    Rect box = node->getBoundingBox();
    // The anchor is the centre, so the box starts half a size before the position: 100 - 20 = 80
    // and 100 - 10 = 90.
    EXPECT_NEAR(box.getMinX(), 80, 1e-3f);
    EXPECT_NEAR(box.getMinY(), 90, 1e-3f);
    EXPECT_NEAR(box.size.width, 40, 1e-3f);
    EXPECT_NEAR(box.size.height, 20, 1e-3f);

    node->setRotation(90);
    node->setScale(2);
    // Asked for again after the change, so a box remembered from before would fail. Doubled, the
    // node is 80 x 40, and the quarter turn makes that 40 x 80; the left edge is again 100 - 20 =
    // 80, but the bottom is now 100 - 40 = 60.
    box = node->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), 80, 1e-3f);
    EXPECT_NEAR(box.getMinY(), 60, 1e-3f);
    EXPECT_NEAR(box.size.width, 40, 1e-3f);
    EXPECT_NEAR(box.size.height, 80, 1e-3f);
}

TEST(AffineTransformMath, ConcatAppliesTheInnerTransformFirst) {
    AffineTransform move;
    // Only tx is set, so the test relies on a new AffineTransform being the identity.
    move.tx = 10;
    AffineTransform twice;
    twice.a = twice.d = 2;
    // The argument of concat acts first. The other order would give x = 1 * 2 + 10 = 12.
    const Vec2 p = twice.concat(move).apply(Vec2(1, 1));  // (1+10)*2, 1*2
    EXPECT_FLOAT_EQ(p.x, 22);
    EXPECT_FLOAT_EQ(p.y, 2);
    // The inverse undoes the steps in reverse: 22 / 2 - 10 = 1.
    const Vec2 back = twice.concat(move).inverse().apply(p);
    EXPECT_FLOAT_EQ(back.x, 1);
    EXPECT_FLOAT_EQ(back.y, 1);
}

}  // namespace
