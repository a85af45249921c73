// Nail decorations and the decoration editor: a tap selects or deselects, a drop off the nail
// removes the decoration (and the editor's handle with it), copies keep their look and
// place, and the handle turns and scales the selected decoration within its limits.
#include <gtest/gtest.h>

#include <cmath>

#include "layer/DecoEditor.h"
#include "layer/DecoSprite.h"
#include "layer/NailNode.h"
#include "support/headless.h"
#include "touch_support.h"

using stage::Rect;
using stage::RefPtr;
using stage::Vec2;

namespace {

// Each test gets one nail centred on (320, 480), so a point in the nail's own coordinates is the
// screen point minus (220, 330): the nail's centre, (100, 150), is (320, 480) on screen. The
// expected positions below are in nail coordinates, the touches in screen coordinates.
class DecoTest : public test_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        auto* files = stage::FileUtils::getInstance();
        // This has to come before the editor is fetched below, since its handle is checked
        // straight after and needs a picture that can be found.
        if (!files->isFileExist(DecoEditor::kHandlePicture)) {
            // Without the game's pictures the handle gets a plain square of our own.
            files->createDirectory(scratchDir() + "gelnail");
            touch_test::makePicture(scratchDir(), "gelnail/rotate", 30, 30, stage::Color4B(0, 255, 0, 255));
            files->addSearchPath(scratchDir());
        }
        editor = DecoEditor::getInstance();
        ASSERT_NE(editor->getHandle(), nullptr) << "the editor has no handle picture";
        // The editor is one shared object that outlives a test, so a decoration selected by an
        // earlier test must be let go before this one starts.
        editor->clear();

        // A 200 x 300 nail centred on (320, 480): world rectangle (220, 330, 200, 300).
        nail = NailNode::create(
            touch_test::makePicture(scratchDir(), "nail", 200, 300, stage::Color4B(255, 255, 255, 255)));
        ASSERT_NE(nail, nullptr);
        nail->setPosition(Vec2(320, 480));
        scene()->addChild(nail);
        m_decoPicture = touch_test::makePicture(scratchDir(), "deco", 100, 100);
    }

    // Places a decoration the way the workspace does; it lies centred on the nail, its picture
    // covering (270, 430) to (370, 530) on screen.
    DecoSprite* place(bool select = false) {
        // The decoration gets its handler, its target rectangle and its hit area before the nail
        // takes it in. With `select` the editor is told directly, so no touch is spent on
        // selecting it.
        DecoSprite* deco = DecoSprite::create(m_decoPicture);
        deco->initHandler(nail);
        deco->addTargetRect(nail);
        deco->setCollisionRect(DecoSprite::kCollisionRect);
        nail->addDecoSprite(deco);
        if (select) editor->setTarget(deco);
        return deco;
    }

    // The handle is a child of the selected decoration and its position is in that decoration's
    // coordinates, turned and scaled with it, so the parent has to convert it. Call this only
    // while something is selected: after clear() the handle has no parent.
    Vec2 handleOnScreen() const {
        DecoControlSprite* handle = editor->getHandle();
        return handle->getParent()->convertToWorldSpace(handle->getPosition());
    }

    // Moves in equal steps, the last landing exactly on `to`. The number of steps matters as much
    // as the distance: six moves count as a drag, three still count as a tap. From (300, 500) to
    // (330, 500) in 6 steps, the finger goes 305, 310 and so on up to 330.
    void drag(Vec2 from, Vec2 to, int steps) {
        touchDown(from.x, from.y);
        for (int i = 1; i <= steps; ++i) {
            const float t = float(i) / float(steps);
            touchMove(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
        }
        touchUp(to.x, to.y);
    }

    DecoEditor* editor = nullptr;
    NailNode* nail = nullptr;
    // Kept as a member so that a copy's getFile() can be compared with the path the original was
    // made from.
    std::string m_decoPicture;
};

// The point (300, 500) lies on the decoration, up and left of its centre, while the handle hangs
// beyond the bottom-right corner. The second tap therefore reaches the decoration and not the
// handle.
TEST_F(DecoTest, TapSelectsAndTapsAgainDeselects) {
    DecoSprite* deco = place();
    ASSERT_FALSE(editor->isTargetEditing(deco));
    tap(300, 500);
    EXPECT_TRUE(editor->isTargetEditing(deco));
    EXPECT_EQ(editor->getHandle()->getParent(), deco);
    tap(300, 500);
    EXPECT_FALSE(editor->isTargetEditing(deco));
    EXPECT_EQ(editor->getHandle()->getParent(), nullptr);
}

TEST_F(DecoTest, ShortDragKeepsItWhereDroppedLongDragChangesNoSelection) {
    DecoSprite* deco = place();
    drag(Vec2(300, 500), Vec2(330, 500), 6);
    // The decoration starts at (100, 150) in the nail, so 30 to the right gives (130, 150).
    EXPECT_EQ(deco->getPosition(), Vec2(130, 150)) << "moved 30 to the right inside the nail";
    EXPECT_EQ(deco->getParent(), nail);
    EXPECT_FALSE(editor->isTargetEditing(deco)) << "six steps are a drag, not a tap";
    // The decoration followed the finger, so (330, 500) is the same spot of its picture that was
    // held at (300, 500) before.
    drag(Vec2(330, 500), Vec2(340, 500), 3);
    EXPECT_TRUE(editor->isTargetEditing(deco)) << "three steps are a tap";
}

TEST_F(DecoTest, DropOffTheNailFadesItAwayAndTakesTheHandleOff) {
    std::vector<std::string> sounds;
    stage::AudioEngine::getInstance()->setPlayObserver(
        [&](const std::string& f, bool) { sounds.push_back(f); });
    // Held by a RefPtr because the checks go on after the fade, when the nail has given the
    // decoration up and a plain pointer could be dangling.
    RefPtr<DecoSprite> deco(place(true));
    ASSERT_TRUE(editor->isTargetEditing(deco));
    // The collision square (60, 50) of the picture goes from (330, 480) to (580, 480),
    // beyond the nail's right edge at 420.
    drag(Vec2(300, 500), Vec2(550, 500), 6);
    stage::AudioEngine::getInstance()->setPlayObserver(nullptr);
    // Removal happens in two stages: the nail's list, the handle and the touches go at the drop,
    // while the node stays a child of the nail until the fade is over.
    EXPECT_TRUE(nail->getDecoSprites().empty()) << "off the nail at once";
    EXPECT_EQ(editor->getHandle()->getParent(), nullptr) << "the handle does not fade with it";
    EXPECT_FALSE(deco->getTouchable());
    EXPECT_EQ(sounds, std::vector<std::string>{DecoSprite::kRemoveSound});
    step();
    // The drag carried the centre by 250 to (570, 480), so this pixel lies inside the dropped
    // picture, which covers (520, 430) to (620, 530).
    const stage::Color4B fading = readPixel(570, 500);
    EXPECT_GT(fading.r, 10) << "still seen while it fades";
    advance(NailNode::kFadeTime);
    EXPECT_EQ(deco->getParent(), nullptr);
    test_support::expectColorNear(readPixel(570, 500), stage::Color4B(0, 0, 0, 255));

    nail->removeDecoSprite(deco);  // a second removal is harmless
    EXPECT_TRUE(nail->getDecoSprites().empty());

    // After a removal the editor must still be able to take a new target.
    DecoSprite* other = place(true);
    EXPECT_TRUE(editor->isTargetEditing(other));
}

// Unlike the test above, this one keeps no reference, so the decoration can really go away after
// the fade. A handle still hanging on it would then be left with a parent that no longer exists.
TEST_F(DecoTest, DroppedDecorationIsFreedAndLeavesNoDanglingHandle) {
    place(true);
    step();  // only the nail and its list hold the decoration now
    drag(Vec2(300, 500), Vec2(550, 500), 6);
    advance(NailNode::kFadeTime);
    EXPECT_EQ(editor->getHandle()->getParent(), nullptr);
    EXPECT_TRUE(nail->getDecoSprites().empty());
}

TEST_F(DecoTest, DropOnTheNailEdgeKeepsIt) {
    DecoSprite* deco = place();
    // The collision square moves from (330, 480) to (420, 480): its left side lies on the
    // nail's right edge.
    drag(Vec2(300, 500), Vec2(390, 500), 9);
    EXPECT_EQ(nail->getDecoSprites().size(), 1u);
    // A single step is far too short for a drag, yet it removes the decoration: whether it is off
    // the nail is decided at the end of a short touch too.
    drag(Vec2(390, 500), Vec2(391, 500), 1);
    EXPECT_TRUE(nail->getDecoSprites().empty()) << "one unit further it is off the nail";
    // Reading `deco` is still possible here because no time has passed since the drop, so the
    // fading node is still held by the nail.
    EXPECT_FALSE(deco->getTouchable());
}

TEST_F(DecoTest, CopyKeepsLookAndPlaceAndTargetsTheNailItLayOn) {
    DecoSprite* deco = place();
    // Scale, rotation, position and order are all moved off their starting values, so a copy that
    // falls back to the defaults is noticed.
    deco->setScale(0.8f);
    deco->setRotation(30);
    deco->setPosition(Vec2(90, 140));
    nail->reorderChild(deco, 25);

    RefPtr<DecoSprite> twin(deco->copy());
    ASSERT_NE(twin.get(), nullptr);
    EXPECT_FLOAT_EQ(twin->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(twin->getScaleY(), 0.8f);
    EXPECT_FLOAT_EQ(twin->getRotation(), 30);
    EXPECT_EQ(twin->getLocalZOrder(), 25);
    EXPECT_EQ(twin->getPosition(), Vec2(90, 140));
    EXPECT_EQ(twin->getFile(), m_decoPicture);
    ASSERT_EQ(twin->getTargetRectCount(), 1);
    // The rectangle is in screen coordinates: the nail's centre (320, 480) less half its size,
    // (100, 150), gives (220, 330).
    EXPECT_TRUE(twin->getTargetRect(0).equals(Rect(220, 330, 200, 300)));
    EXPECT_EQ(twin->getParent(), nullptr);
    EXPECT_EQ(twin->getKDTargetRectSpriteDelegate(), nullptr) << "inert until initHandler";
    EXPECT_TRUE(twin->getCollisionRect().equals(DecoSprite::kCollisionRect)) << "the same hit area";
    EXPECT_TRUE(twin->getTouchable());

    // With its centre at (100, 200) the nail starts at (0, 50). The decoration was given its
    // target while the nail lay elsewhere, so a copy has to measure the nail anew and not repeat
    // the old rectangle.
    nail->setPosition(Vec2(100, 200));
    RefPtr<DecoSprite> later(deco->copy());
    EXPECT_TRUE(later->getTargetRect(0).equals(Rect(0, 50, 200, 300))) << "the nail as it lies now";
}

TEST_F(DecoTest, MissingPictureGivesNoDecoration) {
    // Empties the log first, so the count below covers this one attempt, which must be reported
    // exactly once.
    clearLog();
    EXPECT_EQ(DecoSprite::create("gelnail/deco/does-not-exist.png"), nullptr);
    EXPECT_EQ(countLogged("does-not-exist.png"), 1);
}

// --- the editor's handle -----------------------------------------------------------------------

TEST_F(DecoTest, SwitchingTargetsLeavesOneHandle) {
    DecoSprite* a = place();
    DecoSprite* b = place();
    // At half size, lengths in the decoration's coordinates show half as long on screen. The gap
    // is therefore divided by 0.5: with a 30 x 30 handle it is about 21.2, or 15 along each axis
    // on screen, which puts the handle at (130, -30).
    b->setScale(0.5f);
    editor->setTarget(a);
    editor->setTarget(b);
    EXPECT_EQ(a->getChildrenCount(), 0u);
    ASSERT_EQ(b->getChildrenCount(), 1u);
    EXPECT_EQ(b->getChildren()[0], editor->getHandle());
    EXPECT_FALSE(editor->isTargetEditing(a));
    EXPECT_TRUE(editor->isTargetEditing(b));
    // Beyond the bottom-right corner (100, 0), on the diagonal, the gap measured on screen.
    const float beyond = editor->getHandle()->cornerGap() / std::sqrt(2.0f) / 0.5f;
    EXPECT_NEAR(editor->getHandle()->getPositionX(), 100 + beyond, 1e-3);
    EXPECT_NEAR(editor->getHandle()->getPositionY(), 0 - beyond, 1e-3);
    EXPECT_FLOAT_EQ(editor->getHandle()->getScale(), 2) << "natural size on screen";
    editor->clear();
    // The second call finds nothing selected and must change nothing.
    editor->clear();
    EXPECT_EQ(b->getChildrenCount(), 0u);
}

TEST_F(DecoTest, HandleScalesWithinLimitsAndKeepsItsScreenSize) {
    DecoSprite* deco = place(true);
    // The handle hangs beyond the corner (370, 430), on the line from the anchor (320, 480)
    // through it, half its own diagonal further out.
    const float gap = editor->getHandle()->cornerGap();
    const float cornerDistance = std::sqrt(50.0f * 50.0f * 2);
    const Vec2 out = Vec2(1, -1) * (1 / std::sqrt(2.0f));
    // The point `d` away from the anchor on the line through the bottom-right corner. The finger
    // holds the handle, which hangs `gap` beyond the corner, so the cases add `gap` to the corner
    // distance they aim for.
    auto along = [&](float d) { return Vec2(320, 480) + out * d; };
    const Vec2 corner = handleOnScreen();
    EXPECT_NEAR(corner.distance(along(cornerDistance + gap)), 0, 0.01f);
    // The scale is the finger's distance less the gap, divided by 70.71, the corner's distance at
    // scale 1, and is held between 0.3 and 1.3. Half the distance gives 35.36 / 70.71 = 0.5; twice
    // would give 2 and stops at 1.3. Right by the anchor the difference is negative, and on it
    // there is no direction at all; both end at 0.3.
    struct Case {
        const char* what;
        Vec2 finger;
        float scale;
    } cases[] = {
        {"half the corner's distance", along(cornerDistance / 2 + gap), 0.5f},
        {"twice the corner's distance", along(cornerDistance * 2 + gap), 1.3f},
        {"far out", Vec2(600, 100), 1.3f},
        {"next to the anchor", Vec2(322, 481), 0.3f},
        {"on the anchor", Vec2(320, 480), 0.3f},
        {"back where it hung", corner, 1.0f},
    };
    // All cases run within one touch, so each result must follow from where the finger is now.
    // Returning to exactly 1 after both limits were hit shows that nothing adds up along the way.
    touchDown(corner.x, corner.y);
    for (const Case& c : cases) {
        touchMove(c.finger.x, c.finger.y);
        EXPECT_NEAR(deco->getScale(), c.scale, 1e-4) << c.what;
        // The handle's scale is the inverse of its parent's, for example 2 on a decoration at 0.5,
        // so it stays equally easy to grab.
        EXPECT_NEAR(editor->getHandle()->getScale() * deco->getScale(), 1.0f, 1e-5) << c.what;
    }
    touchUp(corner.x, corner.y);
    EXPECT_NEAR(handleOnScreen().distance(corner), 0, 0.01f) << "at scale 1 the handle hangs where it began";
    EXPECT_EQ(deco->getPosition(), Vec2(100, 150)) << "dragging the handle never drags the decoration";
    EXPECT_TRUE(editor->isTargetEditing(deco));
    EXPECT_TRUE(logged("pointRelativeToAnchor ("));
}

TEST_F(DecoTest, HandleTurnsTheCornerTowardTheFinger) {
    DecoSprite* deco = place(true);
    const Vec2 corner = handleOnScreen();
    // Positive rotation is clockwise. The corner starts down and to the right, so a finger at
    // (370, 530), up and to the right, means -90. Half a turn comes out as -180, not 180, and the
    // next case is 45, not -315. These points lie at the corner's own distance without the gap, so
    // the scale changes as well; only the angle is checked here.
    struct Case {
        const char* what;
        Vec2 finger;
        float rotation;
    } cases[] = {
        {"a quarter turn counter-clockwise", Vec2(370, 530), -90},
        {"half a turn", Vec2(270, 530), -180},
        {"an eighth clockwise", Vec2(320, 409.29f), 45},
        {"back", Vec2(370, 430), 0},
    };
    touchDown(corner.x, corner.y);
    for (const Case& c : cases) {
        touchMove(c.finger.x, c.finger.y);
        EXPECT_NEAR(deco->getRotation(), c.rotation, 0.01) << c.what;
    }
    touchUp(370, 430);
    EXPECT_TRUE(logged("itemTouchDidMoved,"));
}

TEST_F(DecoTest, QuarterTurnShowsOnScreen) {
    DecoSprite* deco = place(true);
    // Mark the top-right quarter of the picture so the turn can be seen.
    auto* mark = stage::Sprite::create(
        touch_test::makePicture(scratchDir(), "mark", 50, 50, stage::Color4B(0, 0, 255, 255)));
    // Anchored at its own bottom-left corner, the mark covers (50, 50) to (100, 100) of the
    // picture. As a child of the decoration it turns along with it.
    mark->setAnchorPoint(Vec2(0, 0));
    mark->setPosition(Vec2(50, 50));
    deco->addChild(mark, 1);
    const Vec2 corner = handleOnScreen();
    const float d = corner.distance(Vec2(320, 480));
    // The same distance from the anchor as the handle, but up and to the right: the angle changes
    // by 90 degrees and the scale stays 1, so the pixels read below stay where they are expected.
    const Vec2 quarter = Vec2(320, 480) + Vec2(1, 1) * (d / std::sqrt(2.0f));
    touchDown(corner.x, corner.y);
    touchMove(quarter.x, quarter.y);
    touchUp(quarter.x, quarter.y);
    EXPECT_NEAR(deco->getScale(), 1, 1e-3);
    // The handle now sits over the turned corner; hide it so only the decoration is read.
    editor->getHandle()->setVisible(false);
    // A frame has to be drawn with the handle hidden before pixels are read.
    step();
    // Turned a quarter counter-clockwise, the top-right quarter lies at the top left.
    test_support::expectColorNear(readPixel(295, 505), stage::Color4B(0, 0, 255, 255));
    // This is where the mark lay before the turn, so the decoration's own red must show here now.
    test_support::expectColorNear(readPixel(345, 505), stage::Color4B(255, 0, 0, 255));
}

}  // namespace
