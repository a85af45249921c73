// The colour wheel: how a drag turns it, how it coasts and snaps, which items it shows when
// there are more than fit round the circle, and when it reports the item under the marker.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "layer/UIRotateScrollPan.h"
#include "support/headless.h"
#include "touch_support.h"

using stage::Vec2;

namespace {

constexpr float kRadius = 156;
constexpr float kStep = 30;
const Vec2 kCentre(320, 480);

// Fixture for wheel tests on a headless stage. Touches, frames and log queries come from the base
// class. The helpers add a wheel, read its angle and visible items, and run a coast to its end,
// while what the wheel reports collects in reports.
class WheelTest : public test_support::HeadlessTest {
protected:
    // A wheel of `count` plain items centred on the screen, reporting into `reports`.
    UIRotateScrollPan* addWheel(int count) {
        // The items are created without tags; the tests later find them by tag, from 0 up in the
        // order given here.
        std::vector<stage::Node*> items;
        for (int i = 0; i < count; ++i) items.push_back(stage::Node::create());
        UIRotateScrollPan* pan = UIRotateScrollPan::create(items, kRadius, kStep);
        pan->setPosition(kCentre);
        // The callback writes into the fixture, so a test can compare the whole sequence of
        // reported indices and not just the last one.
        pan->setRotateEventCallBack([this, pan](stage::Ref* sender, int index) {
            EXPECT_EQ(sender, pan);
            reports.push_back(index);
        });
        scene()->addChild(pan);
        return pan;
    }

    // The turning is done by the inner wheel node, not by the pan itself, so the angle is read
    // from there. Clockwise is positive.
    float rotation(UIRotateScrollPan* pan) const { return pan->getWheel()->getRotation(); }

    // Lists tags in child order. The expected lists in the tests are ascending, so they rely on
    // the children staying in index order.
    std::vector<int> visibleItems(UIRotateScrollPan* pan) const {
        std::vector<int> out;
        for (stage::Node* item : pan->getWheel()->getChildren()) {
            if (item->isVisible()) out.push_back(item->getTag());
        }
        return out;
    }

    // Runs frames until the coast is over; returns the turn made while coasting.
    float coastToRest(UIRotateScrollPan* pan, int* frames) {
        // The turn is measured from the angle at release, so the part made by dragging is left
        // out.
        const float start = rotation(pan);
        float furthest = 0;
        *frames = 0;
        // The limit of 600 frames ends the loop if a coast never stops. The longest coast expected
        // here takes about 75 frames.
        while (pan->isCoasting() && *frames < 600) {
            const float before = rotation(pan);
            step();
            ++*frames;
            // The frame that ends the coast also snaps the wheel, which can shift it by up to half
            // a step. That frame's angle is therefore discarded and the reading before it is kept.
            if (pan->isCoasting())
                furthest = rotation(pan) - start;
            else
                furthest = before - start;  // the last frame snapped
        }
        return furthest;
    }

    std::vector<int> reports;
};

// Rest angles are the multiples of 30 less the marker's degree. With the marker at 10 they are
// -10, 20, 50 and so on, so 52 goes to 50, and 0 goes to -10 because 20 is further away. The exact
// half, 15, goes down to 0.
TEST_F(WheelTest, SnapsToTheNearestItemOnTheMarker) {
    struct Case {
        float rotation, marker, snapped;
    } table[] = {
        {40, 0, 30},   {44, 0, 30},   {46, 0, 60},  {15, 0, 0},
        {-40, 0, -30}, {-46, 0, -60}, {0, 10, -10}, {52, 10, 50},
    };
    for (const Case& c : table) {
        UIRotateScrollPan* pan = addWheel(33);
        pan->setMarkerDegree(c.marker);
        // The angle is set directly, so the tap that follows brings neither a drag nor any speed
        // of its own.
        pan->getWheel()->setRotation(c.rotation);
        tap(kCentre.x, kCentre.y);  // released without speed: snaps at the next frame
        EXPECT_TRUE(pan->isCoasting());
        step();
        EXPECT_FALSE(pan->isCoasting());
        EXPECT_NEAR(rotation(pan), c.snapped, 1e-4) << c.rotation << " with the marker at " << c.marker;
        // The next case puts its wheel on the same spot, so this one has to go first or both would
        // lie under the touch.
        pan->removeFromParent();
    }
}

// Distance is counted from the last point at which the wheel turned, not from the previous move.
// Moves of 2 and then 1 therefore reach the threshold of 3 together and turn 0.3 degrees, after
// which the count starts again from there.
TEST_F(WheelTest, SmallMovesAddUpToThreeUnitsBeforeTurning) {
    UIRotateScrollPan* pan = addWheel(33);
    touchDown(kCentre.x + 100, kCentre.y);
    touchMove(kCentre.x + 100, kCentre.y - 2);
    EXPECT_FLOAT_EQ(rotation(pan), 0) << "2 units";
    touchMove(kCentre.x + 100, kCentre.y - 3);  // 3 units from where the touch began, clockwise
    EXPECT_NEAR(rotation(pan), 0.3f, 1e-5);
    touchMove(kCentre.x + 100, kCentre.y - 1);  // 2 back: nothing yet
    EXPECT_NEAR(rotation(pan), 0.3f, 1e-5);
    touchMove(kCentre.x + 100, kCentre.y);  // 3 back, counter-clockwise
    EXPECT_NEAR(rotation(pan), 0.0f, 1e-5);
    touchCancel(kCentre.x + 100, kCentre.y);
}

// Release speed is distance over time: 50 units in 6 frames of 1/60 s is 500 a second. 100 units
// in 3 frames would be 2000, and in 1 frame 6000; both are held to 1000 and so coast the same 125
// degrees.
TEST_F(WheelTest, FlickCoastsAtMostAsFastAsOneThousand) {
    struct Case {
        const char* what;
        float distance;
        int frames;
        float speed, turn;
    } table[] = {
        {"slow", 50, 6, 500, 31.25f},  // 500^2 / (2 * 800) / 5 degrees
        {"twice the cap", 100, 3, 1000, 125},
        {"six times the cap", 100, 1, 1000, 125},
    };
    for (const Case& c : table) {
        UIRotateScrollPan* pan = addWheel(33);
        touchDown(kCentre.x + 100, kCentre.y);
        // These frames are the whole time between touch down and release, so they alone set the
        // speed for a given distance.
        step(c.frames);
        touchMove(kCentre.x + 100, kCentre.y - c.distance);  // clockwise
        const float dragged = rotation(pan);
        touchUp(kCentre.x + 100, kCentre.y - c.distance);
        EXPECT_FLOAT_EQ(pan->getReleaseSpeed(), c.speed) << c.what;
        int frames = 0;
        const float turn = coastToRest(pan, &frames);
        // The half degree of tolerance covers coasting in whole frames and the last frame, which
        // coastToRest leaves out.
        EXPECT_NEAR(turn, c.turn, 0.5f) << c.what;
        EXPECT_NEAR(frames, c.speed / 800 * 60, 1.5) << c.what << ": the coast lasts speed / 800 seconds";
        EXPECT_NEAR(std::fmod(rotation(pan), kStep), 0, 1e-3) << c.what << ": snapped at the end";
        EXPECT_GT(rotation(pan), dragged) << c.what << ": coasting the way it was turned";
        pan->removeFromParent();
    }
}

// No frame runs between down and up, so the elapsed time is zero and distance over time has no
// value. The result must be the cap, even for 10 units. The drag is counter-clockwise, yet the
// speed reads positive.
TEST_F(WheelTest, ReleaseWithoutAFrameCountsAsTheFastestFlick) {
    UIRotateScrollPan* pan = addWheel(33);
    touchDown(kCentre.x + 100, kCentre.y);
    touchMove(kCentre.x + 100, kCentre.y + 10);
    touchUp(kCentre.x + 100, kCentre.y + 10);
    EXPECT_FLOAT_EQ(pan->getReleaseSpeed(), 1000);
}

// 100 units in 3 frames would coast at the cap if the finger were lifted. After a cancel the wheel
// must stay at the angle the drag gave it, even if that lies between two items.
TEST_F(WheelTest, CancelledTouchNeitherCoastsNorSnaps) {
    UIRotateScrollPan* pan = addWheel(33);
    touchDown(kCentre.x + 100, kCentre.y);
    step(3);
    touchMove(kCentre.x + 100, kCentre.y + 100);
    const float turned = rotation(pan);
    touchCancel(kCentre.x + 100, kCentre.y + 100);
    step(10);
    EXPECT_FLOAT_EQ(rotation(pan), turned);
    EXPECT_FALSE(pan->isCoasting());
}

TEST_F(WheelTest, RefusesTouchesFarOutOrWhileNotScrollable) {
    UIRotateScrollPan* pan = addWheel(33);
    const float edge = 1.2f * kRadius;  // 187.2
    struct Case {
        const char* what;
        float distance;
        bool scrollable, turns;
    } table[] = {
        {"inside the wheel", 100, true, true},
        {"just inside 1.2 radii", edge - 1, true, true},
        {"beyond 1.2 radii", edge + 1, true, false},
        {"not scrollable", 100, false, false},
    };
    for (const Case& c : table) {
        // The previous case may have left the wheel turned, and the check below compares with
        // exactly zero.
        pan->getWheel()->setRotation(0);
        pan->setScrollable(c.scrollable);
        touchDown(kCentre.x + c.distance, kCentre.y);
        touchMove(kCentre.x + c.distance, kCentre.y - 30);
        EXPECT_EQ(rotation(pan) != 0, c.turns) << c.what;
        // Cancelling keeps a case from coasting on into the next one.
        touchCancel(kCentre.x + c.distance, kCentre.y - 30);
    }
    EXPECT_TRUE(logged("length->100.0"));

    pan->setScrollable(true);
    pan->getWheel()->setRotation(0);
    touchDown(kCentre.x + 100, kCentre.y);
    // Whether the wheel may scroll is decided when the touch begins, so clearing the flag
    // afterwards does not stop this drag.
    pan->setScrollable(false);  // a drag under way goes on
    touchMove(kCentre.x + 100, kCentre.y - 30);
    EXPECT_GT(rotation(pan), 0);
    touchCancel(kCentre.x + 100, kCentre.y - 30);
}

// With 33 items at 30 degrees, 12 fill the circle. Set-up shows 13 because 0 and 360 degrees both
// count, which puts items 0 and 12 on the same spot. The first frame replaces this with a window
// from six steps before the item at the zero angle to five steps after it, wrapping past item 0 to
// 32.
TEST_F(WheelTest, ShowsAWindowOfTwelveOfThirtyThreeItems) {
    UIRotateScrollPan* pan = addWheel(33);
    EXPECT_EQ(visibleItems(pan).size(), 13u) << "set-up shows the items from 0 to 360 degrees";
    step();
    EXPECT_EQ(pan->getWindowSize(), 12);
    EXPECT_EQ(visibleItems(pan), (std::vector<int>{0, 1, 2, 3, 4, 5, 27, 28, 29, 30, 31, 32}));

    pan->getWheel()->setRotation(95);  // item 3 (90 degrees) is now at about the zero angle
    step();
    const std::vector<int> shown = visibleItems(pan);
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 30, 31, 32}));
    std::set<int> screenAngles;
    for (int index : shown) {
        stage::Node* item = pan->getWheel()->getChildByTag(index);
        // Undoes the wrap so the items count on evenly: 30, 31 and 32 become -3, -2 and -1.
        const int unwrapped = index > 20 ? index - 33 : index;
        // The remainder keeps its sign, so item 30 gives 90 - 180 = -90 and not 270. Item 8 gives
        // 240.
        const int expected = (90 + (unwrapped - 3) * 30) % 360;
        EXPECT_EQ(item->getUserValue(), expected) << "item " << index;
        const float rad = float(expected) * 0.017453292f;
        EXPECT_NEAR(item->getPositionX(), kRadius * std::cos(rad), 1e-3) << "item " << index;
        EXPECT_NEAR(item->getPositionY(), kRadius * std::sin(rad), 1e-3) << "item " << index;
        // Turning clockwise takes 95 off an item's own angle. The second remainder brings negative
        // results into 0 to 359: item 30 at -90 becomes -185, then 175.
        screenAngles.insert(((expected - 95) % 360 + 360) % 360);
    }
    EXPECT_EQ(screenAngles.size(), 12u) << "a full circle, one item per step";

    // 100 steps back is more than three times round the 33 items, so wrapping an index once would
    // not be enough.
    pan->getWheel()->setRotation(-3000);  // many turns the other way
    step();
    EXPECT_EQ(visibleItems(pan).size(), 12u);
}

// Eight items take 240 degrees and fit without a window, so turning must neither move them within
// the wheel nor hide any.
TEST_F(WheelTest, FewItemsStayWhereTheSetUpPutThem) {
    UIRotateScrollPan* pan = addWheel(8);
    std::vector<Vec2> placed;
    for (stage::Node* item : pan->getWheel()->getChildren()) placed.push_back(item->getPosition());
    pan->getWheel()->setRotation(200);
    step(3);
    for (size_t i = 0; i < placed.size(); ++i) {
        stage::Node* item = pan->getWheel()->getChildByTag(int(i));
        EXPECT_EQ(item->getPosition(), placed[i]) << i;
        EXPECT_TRUE(item->isVisible()) << i;
    }
}

TEST_F(WheelTest, ReportsEachChangeOfTheItemUnderTheMarkerOnce) {
    UIRotateScrollPan* pan = addWheel(33);
    step(3);
    EXPECT_TRUE(reports.empty()) << "item 0 starts under the marker unreported";
    for (float r : {30.0f, 30.0f, 35.0f, 0.0f, 30.0f, 330.0f}) {
        pan->getWheel()->setRotation(r);
        // The second frame at an unchanged angle must not report again. Likewise 35 degrees is
        // still nearest to item 1 and adds nothing.
        step(2);
    }
    // 330: the window is laid out from the whole rotation: eleven steps on, item 11.
    EXPECT_EQ(reports, (std::vector<int>{1, 0, 1, 11}));
    EXPECT_EQ(pan->getSelectedIndex(), 11);
    EXPECT_TRUE(logged("1 selected"));
}

TEST_F(WheelTest, MissingPicturesAreSkipped) {
    // Picture 2 is left out of the range 0 to 3 that the wheel is asked to load.
    for (int i : {0, 1, 3}) touch_test::makePicture(scratchDir(), "entry_" + std::to_string(i), 20, 20);
    UIRotateScrollPan* pan = UIRotateScrollPan::create(scratchDir() + "entry_%d.png", kRadius, kStep, 0, 3);
    ASSERT_NE(pan, nullptr);
    EXPECT_EQ(pan->getItemCount(), 3);
    // The third item sits at 2 * 30 degrees, so a missing picture leaves no gap on the circle.
    EXPECT_EQ(pan->getWheel()->getChildByTag(2)->getUserValue(), 60) << "picture 3 is the third item";
    EXPECT_EQ(countLogged("entry_2.png"), 1);
}

}  // namespace
