// Gems on a nail, as a child handles them: nothing made disappears by accident, a gem dropped
// off the visible nail (beside it on the skin or far away) goes, copies behave like originals,
// and painting never moves or deletes a gem.
#include <gtest/gtest.h>

#include <cmath>

#include "child_play_support.h"

using stage::Rect;
using stage::RefPtr;
using stage::Vec2;

namespace {

// Puts gems on a nail in the close-up and handles them with simulated touches, then checks the
// nail's gem list, the gem's position and its parent. The fixture opens the "deco" category first,
// because a tap on a panel icon is meant to give a gem there. The tests act on the current finger,
// so after a switch of finger the same helpers work on another nail. A gem let go off the nail
// leaves the list first and the node tree only after a fade, so tests that look at both wait in
// between.
class GemsTest : public child_play::CloseUpTest {
public:
    void SetUp() override {
        CloseUpTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function. Without this check press()
        // would go on to use a workspace that may be null.
        if (HasFatalFailure()) return;
        press("deco");
    }
};

enum class Place { Centre, LeftEdge, BottomEdge, Turned };
enum class Act { Tap, FocusLoss, DropOff, DropOnSkin };

const char* name(Place p) {
    switch (p) {
    case Place::Centre:
        return "centre";
    case Place::LeftEdge:
        return "left edge";
    case Place::BottomEdge:
        return "bottom edge";
    case Place::Turned:
        return "turned 180";
    }
    return "";
}
const char* name(Act a) {
    switch (a) {
    case Act::Tap:
        return "tap";
    case Act::FocusLoss:
        return "focus loss";
    case Act::DropOff:
        return "drop off";
    case Act::DropOnSkin:
        return "drop on skin";
    }
    return "";
}

TEST_F(GemsTest, GemsStayUnlessDroppedOffTheVisibleNailOriginalsAndCopiesAlike) {
    // The shortest almond nail: the nail picture is much larger than the nail in it.
    ws->changeNailShape(2);
    // Read once, on finger 1, and used again for finger 2 in the copy runs. That works only while
    // both nails have the same shape and length.
    const Rect bounds = nail()->getNailBounds();
    const stage::Size picture = nail()->getContentSize();
    ASSERT_GE(bounds.getMinX(), 25) << "skin on both sides of the nail";
    ASSERT_LT(bounds.size.height, picture.height - 60) << "a short nail in a tall picture";

    for (Place place : {Place::Centre, Place::LeftEdge, Place::BottomEdge, Place::Turned}) {
        for (Act act : {Act::Tap, Act::FocusLoss, Act::DropOff, Act::DropOnSkin}) {
            for (bool copy : {false, true}) {
                SCOPED_TRACE(std::string(name(place)) + ", " + name(act) + (copy ? ", copy" : ", original"));
                // All five nails are emptied, since a copy run leaves gems on other fingers and
                // the size checks below expect exactly one.
                for (int f = 1; f <= 5; ++f) ws->getNail(f)->reset();
                ws->showFinger(1);
                ws->onItemClick("deco", 3);
                ASSERT_EQ(nail()->getDecoSprites().size(), 1u);
                DecoSprite* gem = nail()->getDecoSprites()[0].get();
                Vec2 at(bounds.getMidX(), bounds.getMidY());
                // Near an edge the gem's own middle is still on the nail, its corner is not.
                if (place == Place::LeftEdge) at.x = bounds.getMinX() + 22;
                if (place == Place::BottomEdge) at.y = bounds.getMinY() + 22;
                gem->setPosition(at);
                gem->setRotation(place == Place::Turned ? 180 : 0);
                if (copy) {
                    // Apply copies the gem to the other nails. Finger 2 then shows a separate
                    // sprite, so `gem` has to be pointed at that one before it is touched.
                    press("public_btn_apply", 0.1f);
                    ws->showFinger(2);
                    ASSERT_EQ(nail()->getDecoSprites().size(), 1u);
                    gem = nail()->getDecoSprites()[0].get();
                    ASSERT_EQ(gem->getPosition(), at);
                }
                // Keeps the sprite alive after the nail lets it go. The pointer comparison and the
                // getParent() call below would otherwise risk using a deleted object.
                RefPtr<DecoSprite> held(gem);
                const Vec2 start = gem->getPosition();
                const Vec2 g = onScreen(gem);
                bool stays = true;
                switch (act) {
                case Act::Tap:
                    tapAt(g);
                    break;
                case Act::FocusLoss:
                    touchDown(g.x, g.y);
                    // The drag is already 360 units out when focus is lost. The finger then lifts
                    // at 400, and that late release must not count as a drop off the nail.
                    for (int i = 1; i <= 6; ++i) touchMove(g.x + 60.0f * i, g.y);
                    stage::NotificationCenter::getInstance()->postNotification(
                        kids::KDSprite::kNotifyLoseFocus);
                    touchUp(g.x + 400, g.y);
                    break;
                case Act::DropOff:
                    drag(g, Vec2(g.x + 420, g.y));
                    stays = false;
                    break;
                case Act::DropOnSkin: {
                    // Onto the finger just beside the nail, so that the gem's hit area ends 5
                    // units left of it (inside the nail picture unless the gem is turned).
                    const Vec2 hitRight = gem->convertToWorldSpace(DecoSprite::kCollisionRect.origin) +
                                          Vec2(DecoSprite::kCollisionRect.size.width, 0);
                    const float edge = nail()->convertToWorldSpace(bounds.origin).x;
                    // Moves the gem left by the gap between its right side and the goal. With the
                    // nail edge at 200 and the right side at 260 the drag covers 65 units and ends
                    // with that side at 195.
                    drag(g, Vec2(g.x - (hitRight.x - (edge - 5)), g.y));
                    stays = false;
                    break;
                }
                }
                step();
                const auto& left = nail()->getDecoSprites();
                // Compares the sprite itself, not just the count, so a gem that was replaced by
                // another would be noticed.
                const bool onNail = !left.empty() && left[0].get() == gem;
                EXPECT_EQ(onNail, stays);
                if (stays) {
                    EXPECT_EQ(gem->getPosition(), start) << "a tap or a cancel moves nothing";
                }
                // A dropped gem is out of the list at once but stays a child of the nail while it
                // fades, so the parent is checked only after the fade time.
                advance(NailNode::kFadeTime);
                EXPECT_EQ(gem->getParent() == nail(), stays) << "a removed gem has faded away";
            }
        }
    }
}

TEST_F(GemsTest, NewGemsLandOnTheVisibleNailAndTheTargetFollowsTheLength) {
    ws->changeNailShape(1);
    const Rect bounds = nail()->getNailBounds();
    DecoSprite* first = addGem(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPosition(), Vec2(bounds.getMidX(), bounds.getMidY())) << "the middle of the nail";
    std::vector<Vec2> places{first->getPosition()};
    for (int i = 1; i < 8; ++i) {
        // The icons run 1, 2, 3, 4, 0, 1, 2, so gems with a picture already on the nail must find
        // a free place too.
        DecoSprite* next = addGem(i % 5);  // the icons on screen
        ASSERT_NE(next, nullptr);
        // Compares with each earlier gem, not only the last one, so a place that is used again
        // after a few gems also fails.
        for (const Vec2& p : places) EXPECT_GT(next->getPosition().distance(p), 5) << "gem " << i;
        EXPECT_TRUE(bounds.containsPoint(next->getPosition()));
        places.push_back(next->getPosition());
    }
    ASSERT_EQ(first->getTargetRectCount(), 1);
    EXPECT_TRUE(first->getTargetRect(0).equals(nail()->getDropRect()));
    ws->changeNailLength(3);
    const Rect longer = nail()->getDropRect();
    EXPECT_GT(longer.size.height, bounds.size.height) << "a longer nail";
    ASSERT_EQ(first->getTargetRectCount(), 1);
    // The gem was not touched since the length changed, so this shows that gems already on the
    // nail get the new target, not only those added later.
    EXPECT_TRUE(first->getTargetRect(0).equals(longer)) << "the target follows the nail";
}

TEST_F(GemsTest, AGemAtItsSmallestIsStillItsOwnToTapAndDrag) {
    DecoSprite* gem = addGem(0);
    ASSERT_NE(gem, nullptr);
    DecoEditor* editor = DecoEditor::getInstance();
    ASSERT_TRUE(editor->isTargetEditing(gem));
    gem->setScale(DecoControlHandler::kMinScale);
    // The scale was set on the sprite directly, so the gem is handed to the editor again before
    // the touches.
    editor->setTarget(gem);
    const Vec2 g = onScreen(gem);
    tapAt(g);
    // A tap on the chosen gem ends its editing. Had the handle over the small gem taken the tap,
    // the gem would still be the target.
    EXPECT_FALSE(editor->isTargetEditing(gem)) << "the tap reached the gem, not the handle";
    drag(g, Vec2(g.x + 20, g.y + 30));
    EXPECT_EQ(onScreen(gem), Vec2(g.x + 20, g.y + 30)) << "the gem itself follows the finger";
}

TEST_F(GemsTest, PaintingCategoriesLeaveGemsAloneAndDecorationsTakeThemAgain) {
    DecoSprite* gem = addGem(0);
    ASSERT_NE(gem, nullptr);
    RefPtr<DecoSprite> held(gem);
    // Holds for all four cases, because each one puts the gem back in the middle of the nail
    // before the stroke.
    const Vec2 g = onScreen(gem);
    struct Case {
        const char* category;
        bool gemMoves;
        bool paints;
    } cases[] = {
        {"sticker", false, false},  // first: nothing has switched painting on yet
        {"nail_polish1", false, true},
        {"nail_polish2", false, true},
        {"deco", true, false},
    };
    // The order matters: "deco" comes last because its stroke drops the gem off the nail, and the
    // cases before it need that gem.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        // Wipes the paint of the case before. Otherwise the alpha check at the end would find old
        // polish in "deco".
        nail()->getPolishNode()->getCanvas()->clear(0, 0, 0, 0);
        gem->setPosition(Vec2(nail()->getNailBounds().getMidX(), nail()->getNailBounds().getMidY()));
        // Chooses the gem first, so that a handle without a parent below is the work of the
        // category button.
        DecoEditor::getInstance()->setTarget(gem);
        press(c.category);
        if (!c.gemMoves) {
            EXPECT_EQ(DecoEditor::getInstance()->getHandle()->getParent(), nullptr)
                << "no handle while painting";
        }
        // A stroke that starts on the gem and ends far off the nail.
        drag(g, Vec2(g.x + 400, g.y - 20));
        advance(NailNode::kFadeTime);
        ASSERT_EQ(nail()->getDecoSprites().size(), c.gemMoves ? 0u : 1u) << "only a real drag drops it off";
        if (!c.gemMoves) {
            EXPECT_EQ(onScreen(gem), g);
        }
        // The polish canvas lies on the nail's own coordinates: what was painted under the gem.
        const Vec2 local = nail()->convertToNodeSpace(g);
        const stage::Color4B paint =
            readRenderTexture(nail()->getPolishNode()->getCanvas(), int(local.x), int(local.y));
        EXPECT_EQ(paint.a > 0, c.paints) << "a stroke that starts on a gem paints";
    }
}

}  // namespace

namespace {

TEST_F(GemsTest, AGemDraggedFromThePanelLandsWhereItIsLetGo) {
    const Rect drop = nail()->getDropRect();
    const Vec2 onNail(drop.getMidX() + 30, drop.getMidY() + 20);
    const Vec2 icon = item_test::centreOf(panelIcon(2));
    struct Case {
        const char* what;
        Vec2 to;
        bool added;
    } cases[] = {
        {"onto the nail", onNail, true},
        {"onto the desk beside the finger", Vec2(600, drop.getMidY()), false},
        // Up out of the strip and back onto the icon: a drag all the same, not a tap.
        {"back onto its icon", Vec2(icon.x + 5, icon.y + 5), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nail()->reset();
        advance(0.5f);
        touchDown(icon.x, icon.y);
        step();
        for (int i = 1; i <= 10; ++i) {
            const float t = float(i) / 10;
            // The path starts 20 units above the icon and closes in on the goal. For the last case
            // the first move is at 18.5 above the icon's middle (20 - 15 * 0.1) and the tenth at
            // 5, so the finger really leaves and comes back.
            touchMove(icon.x + (c.to.x - icon.x) * t, icon.y + 20 + (c.to.y - icon.y - 20) * t);
            step();
        }
        touchUp(c.to.x, c.to.y);
        step();
        const auto& gems = nail()->getDecoSprites();
        ASSERT_EQ(gems.size(), c.added ? 1u : 0u);
        if (c.added) {
            EXPECT_EQ(onScreen(gems[0].get()), c.to) << "where the finger let go";
            EXPECT_TRUE(DecoEditor::getInstance()->isTargetEditing(gems[0].get()))
                << "and chosen for turning";
        }
    }
    // A tap on an icon still adds the gem in the middle of the nail.
    nail()->reset();
    advance(0.5f);
    DecoSprite* tapped = addGem(1);
    ASSERT_NE(tapped, nullptr);
    // The nail was emptied just before, so the middle is free. With a gem already there the new
    // one would be placed beside it.
    EXPECT_EQ(tapped->getPosition(),
              Vec2(nail()->getNailBounds().getMidX(), nail()->getNailBounds().getMidY()));
}

}  // namespace
