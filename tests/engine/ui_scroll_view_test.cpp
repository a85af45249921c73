// The scroll view: drags, coasting after a release, bouncing back, animated offsets, clipping.
#include <gtest/gtest.h>

#include "support/headless.h"

namespace {

using namespace stage;

// Plays touches into a scroll view and checks the content offset that comes out. SetUp gives each
// test a fresh view in the scene, showing its top, with the counting delegate attached. A test
// then sends touches straight to the harness or through flick, lets frames pass with step or
// advance, and reads the result with offsetY and inRange. Coasting, springing back and animated
// offsets progress as frames pass, so a check made right after a touch sees the state before them.
class CountingDelegate : public ScrollViewDelegate {
public:
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }
    void scrollViewDidZoom(ScrollView*) override { ++zooms; }
    int scrolls = 0, zooms = 0;
};

// A vertical view of 200 x 200 at (100, 100) onto 200 x 1000 of content, showing its top.
class ScrollViewTest : public test_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        view = ScrollView::create(Size(200, 200));
        view->setPosition(100, 100);
        view->setDirection(ScrollView::Direction::VERTICAL);
        view->setContentSize(Size(200, 1000));
        // The offset is where the container's lower left corner sits in the view. At y = -800 the
        // content spans -800 to 200, so its top meets the view's top edge; y = 0 shows its bottom.
        view->setContentOffset(Vec2(0, -800));
        // Attached after the starting offset is set, so that change does not count as a scroll.
        view->setDelegate(&delegate);
        scene()->addChild(view);
    }
    void TearDown() override {
        // Has to come before the base class tears down, since the view may be gone after that.
        view->setDelegate(nullptr);
        HeadlessTest::TearDown();
    }

    // A finger flick: down, `moves` moves of `perFrame` points one frame apart, then up at once.
    void flick(float x, float y, float perFrame, int moves) {
        // Each position is worked out from the start point: y = 120 with 5 moves of 20 ends at
        // 220. The step before each move spreads the moves over time, which gives the finger a
        // speed; none follows the last move, so the finger does not rest before it lifts.
        touchDown(x, y);
        for (int i = 1; i <= moves; ++i) {
            step();
            touchMove(x, y + perFrame * i);
        }
        touchUp(x, y + perFrame * moves);
    }
    float offsetY() const { return view->getContentOffset().y; }
    // Asks the view for its limits on each call, so it also holds after the content size changes.
    // The small tolerance allows for float rounding.
    bool inRange() const {
        float y = offsetY(), lo = view->minContainerOffset().y, hi = view->maxContainerOffset().y;
        return y >= lo - 1e-3f && y <= hi + 1e-3f;
    }

    ScrollView* view = nullptr;
    CountingDelegate delegate;
};

TEST_F(ScrollViewTest, RangeShowsShortContentFromTheTop) {
    EXPECT_EQ(view->minContainerOffset(), Vec2(0, -800));
    EXPECT_EQ(view->maxContainerOffset(), Vec2(0, 0));
    // Content of 150 in a view of 200 leaves 50 points free below it, so both limits become 200 -
    // 150 = 50 and there is nothing to scroll.
    view->setContentSize(Size(100, 150));
    EXPECT_EQ(view->minContainerOffset(), Vec2(0, 50));
    EXPECT_EQ(view->maxContainerOffset(), Vec2(0, 50)) << "short content rests at the top";
}

TEST_F(ScrollViewTest, DragMovesTheContentWithTheFinger) {
    touchDown(200, 150);
    touchMove(200, 180);
    EXPECT_FLOAT_EQ(offsetY(), -770);
    // Now 50 points above the touch down point, so -800 + 50 = -750; the 30 points to the right
    // must not show up in x.
    touchMove(230, 200);
    EXPECT_FLOAT_EQ(offsetY(), -750);
    EXPECT_FLOAT_EQ(view->getContentOffset().x, 0) << "a vertical view ignores sideways moves";
    EXPECT_TRUE(view->isDragging());
    EXPECT_TRUE(view->isTouchMoved());
    EXPECT_GT(delegate.scrolls, 0);
    touchUp(230, 200);
    EXPECT_FALSE(view->isDragging());
}

TEST_F(ScrollViewTest, ReleaseWithSpeedCoastsAndEndsInsideTheRange) {
    flick(200, 120, 20, 5);  // 20 points a frame: 1200 points a second
    float released = offsetY();
    // Five moves of 20 give -800 + 100; lifting the finger adds nothing by itself.
    EXPECT_FLOAT_EQ(released, -700);
    EXPECT_TRUE(view->isCoasting());
    step(5);
    EXPECT_GT(offsetY(), released) << "the content keeps going the way it was flicked";
    advance(3);
    EXPECT_FALSE(view->isCoasting());
    EXPECT_FALSE(view->isAnimating());
    EXPECT_GT(offsetY(), released + 50);
    EXPECT_TRUE(inRange()) << offsetY();
}

TEST_F(ScrollViewTest, CoastPastTheEndBouncesBackToTheEdge) {
    // Starts 60 points short of the end, while the flick alone covers 4 x 30 = 120, so the content
    // is past the edge before it is let go.
    view->setContentOffset(Vec2(0, -60));
    flick(200, 120, 30, 4);  // towards 0 and far beyond it
    advance(3);
    EXPECT_FALSE(view->isCoasting());
    EXPECT_FLOAT_EQ(offsetY(), 0);
}

TEST_F(ScrollViewTest, ReleaseAfterRestingDoesNotCoast) {
    touchDown(200, 120);
    for (int i = 1; i <= 5; ++i) {
        step();
        touchMove(200, 120 + 20 * i);
    }
    // The moves are as fast as in the coasting test. Only this pause differs, so the speed they
    // had must be forgotten by the time the finger lifts.
    step(20);  // the finger rests a third of a second
    touchUp(200, 220);
    EXPECT_FALSE(view->isCoasting());
    float y = offsetY();
    advance(1);
    EXPECT_FLOAT_EQ(offsetY(), y);
}

TEST_F(ScrollViewTest, DragPastTheEdgeSpringsBack) {
    view->setContentOffset(Vec2(0, 0));
    touchDown(200, 120);
    touchMove(200, 220);
    EXPECT_GT(offsetY(), 0);
    EXPECT_LT(offsetY(), 100) << "past the edge the content lags the finger";
    // Holding still for half a second takes the speed out of the release, so the return is the
    // work of the spring alone.
    step(30);
    touchUp(200, 220);
    advance(0.5f);
    EXPECT_FLOAT_EQ(offsetY(), 0);

    view->setBounceable(false);
    touchDown(200, 120);
    touchMove(200, 220);
    EXPECT_FLOAT_EQ(offsetY(), 0) << "without bounce the content stops at the edge";
    touchUp(200, 220);
}

TEST_F(ScrollViewTest, AnimatedOffsetArrivesAfterItsDuration) {
    delegate.scrolls = 0;
    view->setContentOffsetInDuration(Vec2(0, -500), 0.3f);
    EXPECT_TRUE(view->isAnimating());
    step(2);
    EXPECT_LT(offsetY(), -500);
    EXPECT_GT(offsetY(), -800);
    // About 0.23 s of the 0.3 s have passed after this; the next 0.1 s goes beyond the end.
    advance(0.2f);
    EXPECT_LT(offsetY(), -500) << "not there before its time";
    EXPECT_TRUE(view->isAnimating());
    advance(0.1f);
    EXPECT_FLOAT_EQ(offsetY(), -500);
    EXPECT_FALSE(view->isAnimating());
    EXPECT_GT(delegate.scrolls, 5) << "the delegate hears every step";

    view->setContentOffsetInDuration(Vec2(0, -100), 0.3f);
    step(3);
    view->stopInertia();
    float stopped = offsetY();
    advance(0.5f);
    EXPECT_FLOAT_EQ(offsetY(), stopped) << "stopInertia halts an animation";
}

TEST_F(ScrollViewTest, StopInertiaHaltsACoast) {
    flick(200, 120, 20, 5);
    // Without a running coast the rest of the test would pass without showing anything.
    ASSERT_TRUE(view->isCoasting());
    view->stopInertia();
    float y = offsetY();
    advance(1);
    EXPECT_FLOAT_EQ(offsetY(), y);
}

TEST_F(ScrollViewTest, TouchesOutsideTheViewAreNotClaimed) {
    // x = 50 lies left of the view, whose left edge is at 100.
    touchDown(50, 150);
    touchMove(50, 250);
    touchUp(50, 250);
    EXPECT_FLOAT_EQ(offsetY(), -800);
    view->setVisible(false);
    touchDown(200, 150);
    touchMove(200, 250);
    touchUp(200, 250);
    EXPECT_FLOAT_EQ(offsetY(), -800) << "a hidden view takes nothing";
}

TEST_F(ScrollViewTest, ParentCanForwardTouches) {
    view->removeOwnListener();
    touchDown(200, 150);
    touchMove(200, 250);
    touchUp(200, 250);
    EXPECT_FLOAT_EQ(offsetY(), -800) << "the own listener is gone";

    RefPtr<Touch> touch(new Touch());
    // A new Touch starts with one reference and the holder adds its own, so dropping the first
    // leaves the holder as sole owner.
    touch->release();
    touch->setTouchInfo(3, Vec2(200, 150));
    // Has to succeed before the move is passed on, because a drag begins with a claimed touch.
    ASSERT_TRUE(view->onTouchBegan(touch, nullptr));
    touch->moveTo(Vec2(200, 190));
    view->onTouchMoved(touch, nullptr);
    EXPECT_FLOAT_EQ(offsetY(), -760);
    view->onTouchCancelled(touch, nullptr);
    EXPECT_FALSE(view->isDragging());
}

TEST_F(ScrollViewTest, HorizontalViewScrollsSideways) {
    view->setDirection(ScrollView::Direction::HORIZONTAL);
    view->setContentSize(Size(600, 200));
    view->setContentOffset(Vec2::ZERO);
    touchDown(250, 200);
    // The finger goes 100 left and 60 up; only the sideways part may reach the offset.
    touchMove(150, 260);
    EXPECT_EQ(view->getContentOffset(), Vec2(-100, 0));
    touchUp(150, 260);
}

TEST_F(ScrollViewTest, ZoomTellsTheDelegate) {
    view->setZoomScale(2);
    EXPECT_EQ(delegate.zooms, 1);
    EXPECT_EQ(view->minContainerOffset().y, 200 - 2000) << "content bounds follow the zoom";
}

TEST_F(ScrollViewTest, ContentIsClippedToTheView) {
    // Content: a red block the whole height of the container and wider than the view.
    LayerColor* red = LayerColor::create(Color4B(255, 0, 0, 255), 400, 1000);
    // A child added to the view lands in its container, so it moves with the content and is
    // clipped with it.
    view->addChild(red);
    EXPECT_EQ(red->getParent(), view->getContainer());
    step();
    test_support::expectColorNear(readPixel(200, 200), Color4B(255, 0, 0, 255));
    test_support::expectColorNear(readPixel(350, 200), Color4B(0, 0, 0, 255));
    test_support::expectColorNear(readPixel(200, 350), Color4B(0, 0, 0, 255));
    // The same pixel at x = 350 turns red once clipping is off, which proves that the block
    // reached there and only the clip at x = 300 hid it.
    view->setClippingToBounds(false);
    step();
    test_support::expectColorNear(readPixel(350, 200), Color4B(255, 0, 0, 255));
}

}  // namespace
