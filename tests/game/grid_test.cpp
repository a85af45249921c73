// The grid view: taps against scrolls, the lock after a layout, which touches it claims, where
// it puts its items, and the snap to whole steps.
#include <set>
#include <string>
#include <vector>

#include "Depends/extend/ItemIconAdapter.h"
#include "Depends/extend/KDAdapter.h"
#include "Depends/extend/KDGridView.h"
#include "Depends/extend/KDGridViewScrollCallback.h"
#include "item_pictures.h"
#include "stage.h"
#include "support/headless.h"

using kids::KDGridView;
using stage::ScrollView;
using stage::Vec2;

namespace {

// Items are plain boxes of one size; the indices in `gaps` have no view.
class BoxAdapter : public kids::KDAdapter {
public:
    // The new adapter is autoreleased, so a caller does not delete it. Something has to retain it,
    // as the grid does for the tests that go on using it after later frames.
    static BoxAdapter* create(int count, stage::Size item, std::set<int> gaps = {}) {
        auto* a = new BoxAdapter();
        a->m_count = count;
        a->m_item = item;
        a->m_gaps = std::move(gaps);
        a->autorelease();
        return a;
    }
    int getCount() override { return m_count; }
    bool isEmpty() override { return m_count == 0; }
    float getItemWidth() override { return m_item.width; }
    float getItemHeight() override { return m_item.height; }
    // A gap still counts in getCount: three items with gap 1 give views for 0 and 2 and null for
    // 1. The view offered for reuse is ignored and a new box is built on each call.
    stage::MenuItem* getView(int index, stage::MenuItem*, stage::Node*) override {
        if (m_gaps.count(index)) return nullptr;
        stage::Node* box = stage::Node::create();
        box->setContentSize(m_item);
        return stage::MenuItemSprite::create(box, nullptr, nullptr, stage::MenuItem::Callback());
    }
    // Public so that a test can change the number of items and then call refresh on the grid.
    int m_count = 0;

private:
    stage::Size m_item;
    std::set<int> m_gaps;
};

// Keeps each reported stop with its offset, so a test can check both that a stop came once and
// where it came.
class StopRecorder : public kids::KDGridViewScrollCallback {
public:
    void gridViewDidScroll(const Vec2&) override { ++scrolls; }
    void gridViewDidStop(const Vec2& offset) override { stops.push_back(offset); }
    int scrolls = 0;
    std::vector<Vec2> stops;
};

// The defaults make a strip that scrolls: ten items of 100 are 1000 wide in a view of 400, so
// offsets run from 0 to -600.
struct GridSetup {
    ScrollView::Direction direction = ScrollView::Direction::HORIZONTAL;
    stage::Size size{400, 100};
    int count = 10;
    stage::Size item{100, 80};
    int lines = 1;  // rows of a horizontal grid, columns of any other
    bool snap = false;
};

class GridTest : public test_support::HeadlessTest {
public:
    // Builds the grid centred at (320, 480) in the scene, records every click, and waits out
    // the lock of the first layout.
    KDGridView* makeGrid(const GridSetup& setup, stage::Node* parent = nullptr) {
        grid = KDGridView::create(setup.size);
        // The grid adds 30 below its items by default. Zero makes content sizes plain multiples of
        // the item size, and it must be set before setAdapter, which does the layout.
        grid->m_BottomMargin = 0;
        grid->setDirection(setup.direction);
        if (setup.direction == ScrollView::Direction::HORIZONTAL)
            grid->m_Rows = setup.lines;
        else
            grid->m_Columns = setup.lines;
        grid->m_SnapToStep = setup.snap;
        // Each activated index is appended to clicks, so a test sees order and repeats as well as
        // whether a click came. A later setItemClickCall replaces this recorder.
        grid->setItemClickCall([this](int, stage::MenuItem*, int index) { clicks.push_back(index); });
        adapter = BoxAdapter::create(setup.count, setup.item);
        grid->setAdapter(adapter);
        grid->setPosition(Vec2(320, 480));
        (parent ? parent : scene())->addChild(grid);
        // Without this wait the first tap of a test would fall inside the lock and be ignored.
        advance(KDGridView::kRelayoutLock);
        return grid;
    }
    // World centre of item i.
    Vec2 itemCentre(int i) const { return item_test::centreOf(grid->getItems()[i]); }
    Vec2 offset() const { return grid->getScrollView()->getContentOffset(); }

    // A drag from p by (dx, dy) in a few moves, with a pause before lifting so the scroll
    // view has no release speed.
    void slowDrag(Vec2 p, float dx, float dy) {
        touchDown(p.x, p.y);
        // Four equal moves with a frame after each: a drag of -130 passes -32.5, -65, -97.5 and
        // -130.
        for (int k = 1; k <= 4; ++k) {
            touchMove(p.x + dx * k / 4, p.y + dy * k / 4);
            step();
        }
        step(10);
        touchUp(p.x + dx, p.y + dy);
    }

    KDGridView* grid = nullptr;
    BoxAdapter* adapter = nullptr;
    std::vector<int> clicks;
};

}  // namespace

TEST_F(GridTest, TapsActivateAndScrollsDoNotByDistanceAlongTheAxis) {
    struct Case {
        ScrollView::Direction direction;
        float dx, dy;
        bool activates;
    };
    // The limit along the axis is ten units and counts as a scroll itself: 9.5 still activates, 10
    // does not. The moves across the axis stay on the item, 30 being under half of its height of
    // 80 and 35 under half of its width of 100.
    const Case cases[] = {
        {ScrollView::Direction::HORIZONTAL, 0, 0, true},
        {ScrollView::Direction::HORIZONTAL, 9, 0, true},
        {ScrollView::Direction::HORIZONTAL, -9.5f, 0, true},
        {ScrollView::Direction::HORIZONTAL, -10, 0, false},
        {ScrollView::Direction::HORIZONTAL, 25, 0, false},
        // Across the axis: the finger stays on the item and the distance does not count.
        {ScrollView::Direction::HORIZONTAL, 0, 30, true},
        {ScrollView::Direction::VERTICAL, 0, 9, true},
        {ScrollView::Direction::VERTICAL, 0, -12, false},
        {ScrollView::Direction::VERTICAL, 35, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "move (" << c.dx << ", " << c.dy << ") in a "
                     << (c.direction == ScrollView::Direction::HORIZONTAL ? "horizontal" : "vertical")
                     << " grid");
        // The cases share one fixture, so the last grid and its clicks are cleared away before the
        // next one is built at the same spot.
        scene()->removeAllChildren();
        clicks.clear();
        GridSetup setup;
        setup.direction = c.direction;
        setup.size =
            c.direction == ScrollView::Direction::HORIZONTAL ? stage::Size(400, 100) : stage::Size(100, 300);
        // Ten items overflow both shapes, so the grid can really scroll in each case and a tap
        // that counts is not just the result of content that fits.
        makeGrid(setup);
        const Vec2 p = itemCentre(1);
        touchDown(p.x, p.y);
        touchMove(p.x + c.dx / 2, p.y + c.dy / 2);
        touchMove(p.x + c.dx, p.y + c.dy);
        touchUp(p.x + c.dx, p.y + c.dy);
        EXPECT_EQ(clicks, c.activates ? std::vector<int>{1} : std::vector<int>{});
    }
}

TEST_F(GridTest, AScrollThatComesBackToTheStartStillActivatesNothing) {
    makeGrid(GridSetup{});
    const Vec2 p = itemCentre(1);
    touchDown(p.x, p.y);
    // Fifteen units are past the limit of ten, and that decides the touch for good: coming back to
    // a distance of zero does not turn it into a tap again.
    touchMove(p.x - 15, p.y);
    touchMove(p.x, p.y);
    touchUp(p.x, p.y);
    EXPECT_TRUE(clicks.empty());
    // The text has to match the grid's log line letter for letter, odd spelling included; a
    // corrected spelling here would make the check pass without testing anything.
    EXPECT_FALSE(logged("excute menu click!"));
}

TEST_F(GridTest, ItemsIgnoreTapsForFourTenthsOfASecondAfterEveryLayout) {
    makeGrid(GridSetup{});
    const Vec2 p = itemCentre(2);
    tap(p.x, p.y);
    ASSERT_EQ(clicks, std::vector<int>{2});

    // Taps right after the layout and 0.35 s later are ignored, and the one after 0.41 s works.
    // This also shows that an ignored tap does not start the lock afresh.
    grid->refresh();
    tap(p.x, p.y);
    advance(0.35f);
    tap(p.x, p.y);
    EXPECT_EQ(clicks.size(), 1u) << "a tap inside the lock activated an item";
    advance(0.06f);
    tap(p.x, p.y);
    EXPECT_EQ(clicks, (std::vector<int>{2, 2}));
}

TEST_F(GridTest, ClaimsTouchesInsideItsRectangleOnlyAndSwallowsThem) {
    GridSetup setup;
    setup.count = 2;  // items cover x 120..320 of the grid's 120..520
    makeGrid(setup);
    std::vector<Vec2> below;
    auto* probe = stage::EventListenerTouchOneByOne::create();
    probe->onTouchBegan = [&below](stage::Touch* t, stage::Event*) {
        below.push_back(t->getLocation());
        return true;
    };
    // The probe comes behind the grid, so it hears a touch only when the grid has not swallowed
    // it. It is removed before the checks because its callback refers to a local variable.
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(probe, 1);

    tap(100, 480);  // left of the grid
    tap(320, 540);  // above it
    tap(450, 480);  // inside, on no item
    // The grid is 400 wide around x 320, so 520 is its very edge, and the edge belongs to it: the
    // probe must not hear this tap.
    tap(520, 480);  // on the right edge
    const Vec2 item = itemCentre(0);
    tap(item.x, item.y);
    director()->getEventDispatcher()->removeEventListener(probe);

    // Five taps, two heard below: those outside. The empty part of the grid swallows its tap as
    // well, although no item is there to click.
    ASSERT_EQ(below.size(), 2u);
    EXPECT_EQ(below[0], Vec2(100, 480));
    EXPECT_EQ(below[1], Vec2(320, 540));
    EXPECT_EQ(clicks, std::vector<int>{0});
}

TEST_F(GridTest, AHiddenAncestorMakesTheGridClaimNothing) {
    stage::Node* holder = stage::Node::create();
    scene()->addChild(holder);
    makeGrid(GridSetup{}, holder);
    // Hidden after the layout and on the parent, so the grid's own visible flag stays as it was.
    // The grid has to look up through its ancestors before it claims a touch.
    holder->setVisible(false);
    int below = 0;
    auto* probe = stage::EventListenerTouchOneByOne::create();
    probe->onTouchBegan = [&below](stage::Touch*, stage::Event*) { return ++below > 0; };
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(probe, 1);
    const Vec2 p = itemCentre(0);
    tap(p.x, p.y);
    director()->getEventDispatcher()->removeEventListener(probe);
    EXPECT_EQ(below, 1);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(GridTest, SevenItemsInThreeColumnsFillThreeRowsFromTheTop) {
    grid = KDGridView::create(stage::Size(400, 200));
    grid->setDirection(ScrollView::Direction::VERTICAL);
    grid->m_Columns = 3;
    grid->m_LeftMargin = 10;
    grid->m_TopMargin = 15;
    grid->m_ColumnSpace = 5;
    grid->m_RowSpace = 7;
    // Setting the adapter lays the items out at once, so columns, margins and spaces have to be in
    // place before it. The checks need no scene and no frame.
    grid->setAdapter(BoxAdapter::create(7, stage::Size(100, 80)));

    // 15 + 3 * 80 + 2 * 7 + 30 (default bottom margin)
    EXPECT_FLOAT_EQ(grid->getScrollView()->getContentSize().height, 299);
    // The content is 99 higher than the view, and an offset of -99 brings its top edge to the top
    // of the view. An offset of 0 would show the bottom.
    EXPECT_EQ(grid->getScrollView()->getContentOffset(), Vec2(0, 200 - 299));
    EXPECT_TRUE(grid->canScroll());
    // One step is an item and the space after it along the scroll axis, 80 + 7.
    EXPECT_FLOAT_EQ(grid->getStep(), 87);
    ASSERT_EQ(grid->getItems().size(), 7u);
    EXPECT_EQ(grid->calculateRow(6), 2);
    EXPECT_EQ(grid->calculateColumn(6), 0);
    // Top-left corners: x = column * (W + column space) + left, y = (H - top) - row * (h + row space).
    EXPECT_EQ(grid->getItems()[0]->getPosition(), Vec2(10, 284));
    // Item 4 is in row 1, column 1: x = 100 + 5 + 10 = 115 and y = 299 - 15 - 87 = 197. Item 6 is
    // alone in row 2, at y = 284 - 2 * 87 = 110.
    EXPECT_EQ(grid->getItems()[4]->getPosition(), Vec2(115, 197));
    EXPECT_EQ(grid->getItems()[6]->getPosition(), Vec2(10, 110));
    EXPECT_EQ(grid->getItems()[6]->getAnchorPoint(), Vec2(0, 1));
}

TEST_F(GridTest, SevenItemsInOneRowGiveSevenColumns) {
    grid = KDGridView::create(stage::Size(400, 100));
    grid->setDirection(ScrollView::Direction::HORIZONTAL);
    grid->m_Rows = 1;
    grid->m_LeftMargin = 8;
    grid->m_RightMargin = 4;
    grid->m_TopMargin = 15;
    grid->m_ColumnSpace = 30;
    grid->setAdapter(BoxAdapter::create(7, stage::Size(60, 50)));

    EXPECT_TRUE(logged("col:7"));
    // That is 612: there are six spaces between seven items, and none after the last one.
    EXPECT_FLOAT_EQ(grid->getScrollView()->getContentSize().width, 8 + 7 * 60 + 6 * 30 + 4);
    EXPECT_EQ(grid->getScrollView()->getContentOffset(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(grid->getStep(), 90);
    ASSERT_EQ(grid->getItems().size(), 7u);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(grid->calculateRow(i), 0);
        // Item 6 begins at 8 + 540 = 548 and ends at 608, which leaves the right margin of 4. The
        // y of 85 is the height of 100 less the top margin.
        EXPECT_EQ(grid->getItems()[i]->getPosition(), Vec2(8 + i * 90.0f, 85)) << "item " << i;
    }
}

TEST_F(GridTest, AMissingViewLeavesItsPlaceEmpty) {
    grid = KDGridView::create(stage::Size(400, 100));
    grid->setDirection(ScrollView::Direction::HORIZONTAL);
    grid->m_Rows = 1;
    grid->setAdapter(BoxAdapter::create(3, stage::Size(100, 80), {1}));
    ASSERT_EQ(grid->getItems().size(), 3u);
    // The list keeps a null entry so that its indices still match the adapter's. Code that walks
    // getItems has to expect null, while the menu holds just the two real items.
    EXPECT_EQ(grid->getItems()[1], nullptr);
    EXPECT_EQ(grid->getItems()[2]->getPosition().x, 200);
    EXPECT_EQ(grid->getItemMenu()->getChildrenCount(), 2u);
}

TEST_F(GridTest, AnEmptyAdapterEmptiesTheGridAndKeepsTheOldScrollState) {
    GridSetup setup;
    makeGrid(setup);
    grid->getScrollView()->setContentOffset(Vec2(-150, 0));
    // Emptying the adapter changes nothing until refresh. That removes the items but skips the new
    // scroll sums, so the offset of -150 and the ability to scroll remain from the layout of ten
    // items.
    adapter->m_count = 0;
    grid->refresh();
    EXPECT_TRUE(grid->getItems().empty());
    EXPECT_EQ(grid->getItemMenu()->getChildrenCount(), 0u);
    EXPECT_EQ(offset(), Vec2(-150, 0));
    EXPECT_TRUE(grid->canScroll());
}

TEST_F(GridTest, ContentShorterThanAVerticalGridShowsItsTopAndCannotScroll) {
    GridSetup setup;
    setup.direction = ScrollView::Direction::VERTICAL;
    setup.size = stage::Size(200, 300);
    setup.count = 2;
    makeGrid(setup);  // content 160 high
    EXPECT_FALSE(grid->canScroll());
    // Two items of 80 are 160 high in a view of 300, so the content is lifted by 140 to touch the
    // top. The first centre is then the grid's middle plus 150, less half an item.
    EXPECT_EQ(offset(), Vec2(0, 140));
    EXPECT_FLOAT_EQ(item_test::centreOf(grid->getItems()[0]).y, 480 + 150 - 40);

    slowDrag(itemCentre(1), 0, 60);
    advance(0.5f);
    EXPECT_EQ(offset(), Vec2(0, 140)) << "a drag moved content that fits";

    // A cancelled drag puts it back at the top as well, not at the bottom.
    const Vec2 p = itemCentre(1);
    touchDown(p.x, p.y);
    touchMove(p.x, p.y - 50);
    // A cancelled touch ends without a lift, so it needs its own check that the offset returns to
    // 140; 0 would put the items at the bottom.
    touchCancel(p.x, p.y - 50);
    advance(0.5f);
    EXPECT_EQ(offset(), Vec2(0, 140));
    EXPECT_TRUE(clicks.empty());
}

TEST_F(GridTest, ASnapEndsOnTheNearerWholeStepFromTheStart) {
    struct Case {
        float start, drag, target, seconds;
    };
    // The drag from -300 by 40 ends at -260, which is 40 from -300 and 60 from -200, so it goes
    // back. By 60 it ends at -240 and goes on to -200. The times follow the way left to go: 30
    // units take 0.3 s and 40 take 0.4 s.
    const Case cases[] = {
        {0, -130, -100, 0.3f},
        {0, -160, -200, 0.4f},
        {-300, 40, -300, 0.4f},
        {-300, 60, -200, 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << ", drag " << c.drag);
        scene()->removeAllChildren();
        GridSetup setup;
        setup.snap = true;
        makeGrid(setup);  // step 100, offsets from 0 to -600
        StopRecorder stops;
        grid->setScrollCallback(&stops);
        grid->getScrollView()->setContentOffset(Vec2(c.start, 0));

        slowDrag(Vec2(320, 480), c.drag, 0);
        // The slow drag leaves no speed, so at the lift the offset is exactly start plus drag, and
        // the snap alone is responsible for the rest of the way.
        EXPECT_EQ(offset(), Vec2(c.start + c.drag, 0));
        EXPECT_TRUE(grid->isSteppingLocked());
        // Checked a tenth of a second before the end and again at the end, which pins the duration
        // from both sides. The stop must be reported once, on arrival, and not when the finger
        // lifts.
        advance(c.seconds - 0.1f);
        EXPECT_TRUE(grid->isSteppingLocked());
        EXPECT_NE(offset().x, c.target);
        EXPECT_TRUE(stops.stops.empty());
        advance(0.1f);
        EXPECT_FALSE(grid->isSteppingLocked());
        EXPECT_EQ(offset(), Vec2(c.target, 0));
        ASSERT_EQ(stops.stops.size(), 1u);
        EXPECT_EQ(stops.stops[0], Vec2(c.target, 0));
        EXPECT_TRUE(clicks.empty());
    }
}

TEST_F(GridTest, TouchesDuringASnapAreSwallowedAndDoNothing) {
    GridSetup setup;
    setup.snap = true;
    makeGrid(setup);
    slowDrag(Vec2(320, 480), -130, 0);
    ASSERT_TRUE(grid->isSteppingLocked());
    int below = 0;
    auto* probe = stage::EventListenerTouchOneByOne::create();
    probe->onTouchBegan = [&below](stage::Touch*, stage::Event*) { return ++below > 0; };
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(probe, 1);
    // With the content at about -130 item 3 lies well inside the view, so the tap would hit it.
    // That no click follows is due to the lock, not to a miss.
    const Vec2 p = itemCentre(3);
    tap(p.x, p.y);
    director()->getEventDispatcher()->removeEventListener(probe);
    EXPECT_EQ(below, 0);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(GridTest, ALayoutThatBuildsItemsReportsItsOffsetToTheScrollListener) {
    grid = KDGridView::create(stage::Size(200, 300));
    StopRecorder stops;
    // Registered before the adapter is set, because the layout that reports the offset runs inside
    // setAdapter.
    grid->setScrollCallback(&stops);
    grid->setScrollCallback(nullptr);  // ignored: the listener stays
    grid->setDirection(ScrollView::Direction::VERTICAL);
    grid->m_Columns = 1;
    grid->setAdapter(BoxAdapter::create(5, stage::Size(100, 80)));  // 430 high
    ASSERT_EQ(stops.stops.size(), 1u);
    EXPECT_EQ(stops.stops[0], Vec2(0, 300 - 430));
    EXPECT_EQ(grid->getScrollCallback(), &stops);
}

TEST_F(GridTest, WithScrollingOffTheGridIsAFixedMenu) {
    makeGrid(GridSetup{});
    // The finger goes 30 units away, past the scroll limit, and comes back. With scrolling on this
    // would activate nothing; with it off the distance is not counted and the lift on the item
    // clicks it.
    grid->setScrollEnable(false);
    const Vec2 p = itemCentre(1);
    touchDown(p.x, p.y);
    touchMove(p.x - 30, p.y);
    touchMove(p.x, p.y);
    touchUp(p.x, p.y);
    EXPECT_EQ(offset(), Vec2(0, 0));
    EXPECT_EQ(clicks, std::vector<int>{1});
}

TEST_F(GridTest, TheButtonSelectedCallbackSeesEveryItemBeforeTheClick) {
    makeGrid(GridSetup{});
    std::vector<std::string> order;
    size_t seen = 0;
    grid->setBtnSelectedCall([&](std::vector<stage::MenuItem*> items, stage::MenuItem* item) {
        seen = items.size();
        order.push_back(item == grid->getItems()[3] ? "selected 3" : "selected ?");
    });
    grid->setItemClickCall([&](int tag, stage::MenuItem*, int index) {
        order.push_back("click " + std::to_string(index) + " tag " + std::to_string(tag));
    });
    // The click callback is handed the grid's own tag, not the item's, and a tag set after the
    // callback still reaches it.
    grid->setTag(12);
    const Vec2 p = itemCentre(3);
    tap(p.x, p.y);
    EXPECT_EQ(seen, 10u);
    EXPECT_EQ(order, (std::vector<std::string>{"selected 3", "click 3 tag 12"}));
}

TEST_F(GridTest, AnItemMayRefillTheGridFromItsOwnClick) {
    makeGrid(GridSetup{});
    int refills = 0;
    // The refresh replaces the items while the clicked one is still in its own callback, so the
    // grid must bear that. One refill also shows that the new item under the finger does not take
    // the same tap.
    grid->setItemClickCall([&](int, stage::MenuItem*, int) {
        ++refills;
        grid->refresh();
    });
    const Vec2 p = itemCentre(0);
    tap(p.x, p.y);
    step(2);
    EXPECT_EQ(refills, 1);
    EXPECT_EQ(grid->getItems().size(), 10u);
}

TEST_F(GridTest, TheIconAdapterSizesItemsFromTheFirstIconOrByDefault) {
    // The scratch folder has to be on the search path before the sprite is created, since the
    // picture is named by a relative path.
    item_test::searchFirst(scratchDir());
    item_test::writePicture(scratchDir(), "icons/a.png", 70, 40);
    stage::Sprite* a = stage::Sprite::create("icons/a.png");
    ASSERT_NE(a, nullptr);

    // The size for all items comes from entry 0. The null entry still counts as an item but yields
    // no view, just like a gap in the box adapter.
    auto* sized = kids::ItemIconAdapter::create({a, nullptr}, "deco");
    EXPECT_EQ(sized->getCount(), 2);
    EXPECT_FLOAT_EQ(sized->getItemWidth(), 70);
    EXPECT_FLOAT_EQ(sized->getItemHeight(), 40);
    EXPECT_EQ(sized->getView(1, nullptr, nullptr), nullptr);
    stage::MenuItem* item = sized->getView(0, nullptr, nullptr);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), stage::Size(70, 40));

    // With null in first place the default of 120 x 95 is used; the adapter does not look on to
    // the 70 x 40 icon behind it.
    auto* fallback = kids::ItemIconAdapter::create({nullptr, a}, "deco");
    EXPECT_FLOAT_EQ(fallback->getItemWidth(), 120);
    EXPECT_FLOAT_EQ(fallback->getItemHeight(), 95);
    // Replaces both the icons and the type name, and an empty list is accepted.
    fallback->setData({}, "ring");
    EXPECT_TRUE(fallback->isEmpty());
    EXPECT_EQ(fallback->getTypeName(), "ring");
}
