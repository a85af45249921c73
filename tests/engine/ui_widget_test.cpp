// Widgets built in code and driven by touches through the view.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "support/headless.h"

namespace {

using namespace stage;
using namespace stage::ui;

using Phases = std::vector<TouchEventType>;

// Counts the touches that reach the back of the scene (fixed priority after the scene graph).
class Behind {
public:
    // Returning true claims the touch, so each touch that gets past the scene graph is counted
    // once, when it begins.
    Behind() {
        m_listener = EventListenerTouchOneByOne::create();
        m_listener->onTouchBegan = [this](Touch*, Event*) {
            ++began;
            return true;
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(m_listener, 1);
    }
    // The callback holds a pointer to this object, which is a local variable of a test. Left
    // registered, it would write to a counter that no longer exists.
    ~Behind() { Director::getInstance()->getEventDispatcher()->removeEventListener(m_listener); }
    int began = 0;

private:
    EventListenerTouchOneByOne* m_listener;
};

// Shares one recording between the widget tests: buttons made by addButton append each touch phase
// to phases in the order it arrives. A test that runs several rounds has to clear the list between
// them.
class WidgetTest : public test_support::HeadlessTest {
protected:
    // A picture-less button 100 x 60 centred on (320, 480): it covers (270..370, 450..510).
    Button* addButton(Node* parent) {
        Button* b = Button::create();
        b->setContentSize(Size(100, 60));
        // The position is in the parent's space, so the rectangle above holds for parents placed
        // at the scene's origin.
        b->setPosition(320, 480);
        b->addTouchEventListener([this](Ref*, TouchEventType t) { phases.push_back(t); });
        parent->addChild(b);
        return b;
    }
    Phases phases;
};

TEST_F(WidgetTest, ButtonEndsInsideOrCancelsOutside) {
    addButton(scene());
    using T = TouchEventType;
    // Each case plays one touch and lists the full sequence of phases expected from it. All cases
    // share one button, so each has to finish its touch before the next begins.
    struct Case {
        const char* what;
        std::function<void(WidgetTest&)> touches;
        Phases want;
    } cases[] = {
        {"tap inside", [](WidgetTest& t) { t.tap(320, 480); }, {T::BEGAN, T::ENDED}},
        {"move within, end inside",
         [](WidgetTest& t) {
             t.touchDown(300, 470);
             t.touchMove(340, 500);
             t.touchUp(340, 500);
         },
         {T::BEGAN, T::MOVED, T::ENDED}},
        {"end outside",
         [](WidgetTest& t) {
             t.touchDown(320, 480);
             t.touchMove(320, 700);
             // The move off the button is still reported, because the button keeps a touch it has
             // claimed. Where the finger lifts decides the last phase: y = 700 is above the top
             // edge at 510, so it is CANCELED.
             t.touchUp(320, 700);
         },
         {T::BEGAN, T::MOVED, T::CANCELED}},
        {"out and back in",
         [](WidgetTest& t) {
             t.touchDown(320, 480);
             t.touchMove(320, 700);
             t.touchMove(320, 490);
             // Having left the button in between does not matter when the finger lifts on it
             // again.
             t.touchUp(320, 490);
         },
         {T::BEGAN, T::MOVED, T::MOVED, T::ENDED}},
        {"cancelled by the system",
         [](WidgetTest& t) {
             t.touchDown(320, 480);
             // The position is on the button, yet a cancelled touch must not count as a tap.
             t.touchCancel(320, 480);
         },
         {T::BEGAN, T::CANCELED}},
        {"begins outside", [](WidgetTest& t) { t.tap(320, 520); }, {}},
    };
    for (const Case& c : cases) {
        // Drops the phases of the case before, so the comparison covers this case alone.
        phases.clear();
        c.touches(*this);
        EXPECT_EQ(phases, c.want) << c.what;
    }
}

TEST_F(WidgetTest, ButtonHighlightFollowsTheFinger) {
    Button* b = addButton(scene());
    touchDown(320, 480);
    EXPECT_TRUE(b->isHighlighted());
    // The highlight goes as soon as the finger is off the button, but the touch stays claimed, so
    // coming back lights it up again.
    touchMove(320, 700);
    EXPECT_FALSE(b->isHighlighted());
    touchMove(320, 480);
    EXPECT_TRUE(b->isHighlighted());
    touchUp(320, 480);
    EXPECT_FALSE(b->isHighlighted());
}

TEST_F(WidgetTest, ButtonShowsThePictureOfItsState) {
    // Writes a 100 x 60 picture of one opaque colour to the scratch directory and returns its
    // path, so the button loads real files.
    auto picture = [this](const char* name, uint8_t r, uint8_t g, uint8_t b) {
        std::vector<uint8_t> px(100 * 60 * 4);
        for (size_t i = 0; i < px.size(); i += 4) {
            px[i] = r;
            px[i + 1] = g;
            px[i + 2] = b;
            px[i + 3] = 255;
        }
        Image* image = new Image();
        // EXPECT rather than ASSERT, since a gtest ASSERT returns without a value and this lambda
        // returns a path.
        EXPECT_TRUE(image->initWithRawData(px.data(), 100, 60, false));
        std::string path = scratchDir() + name;
        EXPECT_TRUE(image->saveToFile(path));
        // Gives back the reference that came with new; only the saved file is needed from here on.
        image->release();
        return path;
    };
    // The pictures are for the normal, pressed and disabled states, in that order. The size of 100
    // x 60 checked below comes from them, as none is set by hand.
    Button* b =
        Button::create(picture("n.png", 255, 0, 0), picture("p.png", 0, 0, 255), picture("d.png", 0, 255, 0));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getContentSize(), Size(100, 60));
    b->setPosition(320, 480);
    scene()->addChild(b);
    const Color4B red(255, 0, 0, 255), blue(0, 0, 255, 255), green(0, 255, 0, 255);

    step();
    test_support::expectColorNear(readPixel(320, 480), red);
    touchDown(320, 480);
    // Gives the pressed feedback time to grow before the pixels are read.
    advance(0.1f);
    test_support::expectColorNear(readPixel(320, 480), blue);
    // Pressed feedback: the picture has grown past the button's own edge.
    test_support::expectColorNear(readPixel(320, 512), blue);
    touchMove(320, 700);
    advance(0.1f);
    // Off the button it looks released.
    test_support::expectColorNear(readPixel(320, 480), red);
    // This point is 2 above the button's top edge at 510, so black there shows that the picture
    // has shrunk back to its own size.
    test_support::expectColorNear(readPixel(320, 512), Color4B(0, 0, 0, 255));
    touchUp(320, 700);
    // Disabled only after the finger has lifted, so no press is left to affect the picture.
    b->setEnabled(false);
    step();
    test_support::expectColorNear(readPixel(320, 480), green);
}

TEST_F(WidgetTest, DisabledOrHiddenWidgetsClaimNothing) {
    // Stands behind the button, so its counter tells whether a touch was swallowed or let through.
    Behind behind;
    Node* holder = Node::create();
    scene()->addChild(holder);
    Button* b = addButton(holder);
    // Each case is a pair: off makes the button untouchable in one way and on undoes just that,
    // which leaves the shared button working for the next case.
    struct Case {
        const char* what;
        std::function<void()> off, on;
    } cases[] = {
        {"disabled", [&] { b->setEnabled(false); }, [&] { b->setEnabled(true); }},
        {"touch off", [&] { b->setTouchEnabled(false); }, [&] { b->setTouchEnabled(true); }},
        {"hidden", [&] { b->setVisible(false); }, [&] { b->setVisible(true); }},
        {"ancestor hidden", [&] { holder->setVisible(false); }, [&] { holder->setVisible(true); }},
    };
    for (const Case& c : cases) {
        phases.clear();
        behind.began = 0;
        c.off();
        tap(320, 480);
        EXPECT_TRUE(phases.empty()) << c.what;
        // A widget that cannot be touched must also not block: the tap arrives at the listener
        // behind it.
        EXPECT_EQ(behind.began, 1) << c.what;
        c.on();
        // The second tap goes to the button, so the count behind stays at the 1 from the first
        // tap.
        tap(320, 480);
        EXPECT_EQ(phases.size(), 2u) << c.what << ": works again";
        EXPECT_EQ(behind.began, 1) << c.what << ": and swallows the touch";
    }
}

TEST_F(WidgetTest, DisabledWhileHeldReportsCancelled) {
    Button* b = addButton(scene());
    touchDown(320, 480);
    // The finger lifts on the button, which would otherwise give ENDED. The phases are read only
    // after the release, so the test leaves open whether the cancel is reported on disabling or on
    // lifting.
    b->setEnabled(false);
    touchUp(320, 480);
    EXPECT_EQ(phases, (Phases{TouchEventType::BEGAN, TouchEventType::CANCELED}));
}

TEST_F(WidgetTest, TouchEnabledPanelKeepsTouchesFromWhatIsBelow) {
    Behind behind;
    Layout* panel = Layout::create();
    panel->setContentSize(Size(640, 960));
    scene()->addChild(panel);
    tap(100, 100);
    EXPECT_EQ(behind.began, 1) << "a panel without touch lets touches through";
    // The counter is not reset here, so it staying at 1 means that the second tap never got past
    // the panel.
    panel->setTouchEnabled(true);
    tap(100, 100);
    EXPECT_EQ(behind.began, 1) << "a touch-enabled panel takes them";

    // A button on the panel still gets its taps first.
    addButton(panel);
    // The panel is touch-enabled and covers the button's place too, so the tap must reach the
    // child before its parent. The two phases are BEGAN and ENDED.
    tap(320, 480);
    EXPECT_EQ(phases.size(), 2u);
}

TEST_F(WidgetTest, ClippingPanelHidesAndShieldsWhatLiesOutside) {
    Layout* clip = Layout::create();
    clip->setContentSize(Size(100, 30));
    // The panel covers (270..370, 450..480). The button added at (50, 30) inside it is centred on
    // (320, 480) in the scene and reaches up to 510, so its upper half is cut off.
    clip->setPosition(270, 450);  // the lower half of the button
    clip->setClippingEnabled(true);
    scene()->addChild(clip);
    Button* b = Button::create();
    b->setContentSize(Size(100, 60));
    b->setPosition(50, 30);
    b->addTouchEventListener([this](Ref*, TouchEventType t) { phases.push_back(t); });
    clip->addChild(b);
    // The button has no picture, so this green child gives the pixel checks something to see. It
    // is as large as the button and is clipped along with it.
    Layout* fill = Layout::create();
    fill->setContentSize(Size(100, 60));
    fill->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
    fill->setBackGroundColor(Color3B(0, 255, 0));
    b->addChild(fill);

    // y = 500 is on the button but above the clip edge at 480; y = 460 is inside both.
    tap(320, 500);
    EXPECT_TRUE(phases.empty()) << "the clipped-away half takes no touch";
    tap(320, 460);
    EXPECT_EQ(phases.size(), 2u);

    step();
    // Drawing is checked at the same heights as the taps, so what can be seen and what can be
    // touched stay in step.
    test_support::expectColorNear(readPixel(320, 460), Color4B(0, 255, 0, 255));
    test_support::expectColorNear(readPixel(320, 500), Color4B(0, 0, 0, 255));
}

TEST_F(WidgetTest, CheckBoxTogglesAndReportsOnlyOnATapThatEndsOnIt) {
    CheckBox* box = CheckBox::create("", "");
    box->setContentSize(Size(80, 80));
    box->setPosition(320, 480);
    std::vector<CheckBox::EventType> events;
    // Records each change and checks that the sender is the box itself.
    box->addEventListener([&](Ref* sender, CheckBox::EventType e) {
        EXPECT_EQ(sender, box);
        events.push_back(e);
    });
    scene()->addChild(box);

    tap(320, 480);
    EXPECT_TRUE(box->isSelected());
    // Still on the box, which covers (280..360, 440..520), so it counts as a second tap and clears
    // the selection.
    tap(330, 470);
    EXPECT_FALSE(box->isSelected());
    EXPECT_EQ(events, (std::vector<CheckBox::EventType>{CheckBox::EventType::SELECTED,
                                                        CheckBox::EventType::UNSELECTED}));

    touchDown(320, 480);
    touchMove(320, 800);
    // Toggling waits for the release, so a finger that lifts at y = 800 leaves the box as it was.
    touchUp(320, 800);
    EXPECT_FALSE(box->isSelected()) << "a drag off the box changes nothing";
    // Setting the state from code changes it without calling the listener, so the count stays at
    // the 2 events from the taps. A listener that sets the state itself does not set off another
    // event this way.
    box->setSelected(true);
    EXPECT_TRUE(box->isSelected());
    EXPECT_EQ(events.size(), 2u) << "setSelected does not report";
}

TEST_F(WidgetTest, PercentPositionFollowsTheParentsSize) {
    Layout* panel = Layout::create();
    panel->setContentSize(Size(400, 200));
    Widget* child = Widget::create();
    child->setPositionType(Widget::PositionType::PERCENT);
    child->setPositionPercent(Vec2(0.5f, 0.25f));
    // Adding the child is enough to place it: 0.5 x 400 = 200 and 0.25 x 200 = 50.
    panel->addChild(child);
    EXPECT_EQ(child->getPosition(), Vec2(200, 50));
    panel->setContentSize(Size(600, 400));
    EXPECT_EQ(child->getPosition(), Vec2(300, 100));

    // Moving the widget moves its percent, so the next layout keeps the new place.
    child->setPosition(150, 200);
    // In the 600 x 400 panel, (150, 200) stands for the fractions 0.25 and 0.5. At 300 x 200 these
    // give (75, 100), where the old fractions would give (150, 50).
    panel->setContentSize(Size(300, 200));
    EXPECT_EQ(child->getPosition(), Vec2(75, 100));

    Widget* sized = Widget::create();
    sized->setSizeType(Widget::SizeType::PERCENT);
    sized->setSizePercent(Vec2(0.5f, 1));
    // The panel is 300 x 200 by now, so half the width and the full height make 150 x 200.
    panel->addChild(sized);
    EXPECT_EQ(sized->getContentSize(), Size(150, 200));
}

TEST_F(WidgetTest, SeekByNameSearchesTheWholeSubtree) {
    Layout* root = Layout::create();
    Widget* mid = Widget::create();
    Widget* deep = Widget::create();
    mid->setName("mid");
    deep->setName("deep");
    root->addChild(mid);
    // Two levels below the root, so finding it takes a search that goes beyond the direct
    // children.
    mid->addChild(deep);
    EXPECT_EQ(root->seekByName("deep"), deep);
    EXPECT_EQ(seekWidgetByName(root, "mid"), mid);
    EXPECT_EQ(seekWidgetByName(root, "nothing"), nullptr);
    EXPECT_EQ(seekWidgetByName(root, ""), nullptr) << "unnamed nodes are not a match";
    EXPECT_EQ(seekWidgetByName(nullptr, "mid"), nullptr);
    // The search has to go by the current names: the old one stops matching at once and the new
    // one is found.
    deep->setName("renamed");
    EXPECT_EQ(root->seekByName("deep"), nullptr);
    EXPECT_EQ(root->seekByName("renamed"), deep);
}

// --- ListView ----------------------------------------------------------------------------------

class ListTest : public WidgetTest {
protected:
    void SetUp() override {
        // The base class sets up the scene that the list is added to, so it runs first.
        WidgetTest::SetUp();
        list = ListView::create();
        list->setContentSize(Size(200, 250));
        list->setPosition(100, 100);  // the list covers (100..300, 100..350) of the scene
        list->setItemsMargin(10);
        for (int i = 0; i < 5; ++i) {
            Widget* item = Widget::create();
            item->setContentSize(Size(80, 100));
            // Items stack in the order they are pushed, the first at the top.
            list->pushBackCustomItem(item);
        }
        scene()->addChild(list);
    }
    // The top of an item in the list's own space.
    float topOf(int i) const {
        // An item's box is in the inner container's space. Scrolling moves the container and not
        // the items, so adding its y gives the place in the list, where 250 is the top edge.
        return list->getItems()[i]->getBoundingBox().getMaxY() + list->getInnerContainer()->getPositionY();
    }
    ListView* list = nullptr;
};

TEST_F(ListTest, ItemsStackFromTheTopWithTheMargin) {
    // 5 x 100 + 4 x 10 = 540 of content in 250 of view.
    EXPECT_FLOAT_EQ(list->getMaxScrollPosition(), 290);
    EXPECT_FLOAT_EQ(topOf(0), 250);
    // One item and one margin further down: 250 - 100 - 10 = 140.
    EXPECT_FLOAT_EQ(topOf(1), 140);
    Rect first = list->getItems()[0]->getBoundingBox();
    EXPECT_FLOAT_EQ(first.getMidX(), 100) << "centred across the list";

    Margin m;
    m.top = 5;
    m.left = 20;
    // The item's own margin comes on top of the list's: the top moves from 140 to 135. The 20 on
    // the left narrows the free width to 20..200, whose middle is 110.
    list->getItems()[1]->setLayoutMargin(m);
    // Lays the items out anew so that the changed margin shows in the boxes read next.
    list->doLayout();
    EXPECT_FLOAT_EQ(topOf(1), 135);
    EXPECT_FLOAT_EQ(list->getItems()[1]->getBoundingBox().getMidX(), 110);
}

TEST_F(ListTest, ScrollToTopLandsAtTheTopAfterItsTimeSlowingDown) {
    // Takes effect at once, with no frame in between. The scroll position counts from the top, so
    // the bottom is the largest value, 540 - 250 = 290.
    list->jumpToBottom();
    EXPECT_FLOAT_EQ(list->getScrollPosition(), 290);
    EXPECT_FLOAT_EQ(
        list->getItems()[4]->getBoundingBox().getMinY() + list->getInnerContainer()->getPositionY(), 0)
        << "the last item rests on the bottom edge";

    list->scrollToTop(0.5f, true);
    advance(0.25f);
    float half = list->getScrollPosition();
    EXPECT_GT(half, 0);
    // Slowing down towards the end: at half the time far more than half the way is done (an
    // even speed would leave about half of it).
    EXPECT_LT(half, 290 * 0.25f);
    advance(0.25f);
    EXPECT_FLOAT_EQ(list->getScrollPosition(), 0);
    EXPECT_FLOAT_EQ(topOf(0), 250);
    // Running past the end of the scroll shows that nothing carries the list beyond its target.
    advance(0.2f);
    EXPECT_FLOAT_EQ(list->getScrollPosition(), 0) << "and stays there";
}

TEST_F(ListTest, DraggingScrollsWithinTheEnds) {
    touchDown(200, 200);
    touchMove(200, 260);
    EXPECT_FLOAT_EQ(list->getScrollPosition(), 60) << "finger up shows what is further down";
    // The finger is now 700 above its start, but the list stops dead at its limit of 290 and does
    // not follow beyond it.
    touchMove(200, 900);
    EXPECT_FLOAT_EQ(list->getScrollPosition(), 290);
    touchMove(200, -500);
    EXPECT_FLOAT_EQ(list->getScrollPosition(), 0);
    touchUp(200, -500);

    // The same items are laid out again side by side, and from here the scroll position runs along
    // x.
    list->setDirection(ListView::Direction::HORIZONTAL);
    // 5 x 80 + 4 x 10 = 440 across 200.
    EXPECT_FLOAT_EQ(list->getMaxScrollPosition(), 240);
    touchDown(250, 200);
    touchMove(150, 200);
    EXPECT_FLOAT_EQ(list->getScrollPosition(), 100) << "finger left shows what is further right";
    touchUp(150, 200);
}

TEST_F(ListTest, ItemButtonsOutsideTheViewAreNotTappable) {
    Button* b = Button::create();
    b->setContentSize(Size(80, 100));
    int taps = 0;
    // Adds one for ENDED only, so a tap counts once and a cancelled touch not at all.
    b->addTouchEventListener([&](Ref*, TouchEventType t) { taps += t == TouchEventType::ENDED; });
    list->pushBackCustomItem(b);  // sixth item, far below the view
    // Stays valid after the jump below, since the box is relative to the inner container. Only the
    // conversion to the scene has to be done again.
    Rect box = b->getBoundingBox();
    Vec2 world = list->getInnerContainer()->convertToWorldSpace(Vec2(box.getMidX(), box.getMidY()));
    // The list's lower edge is at y = 100. The sixth item's centre lies 5 x 110 + 50 = 600 below
    // the top at 350, so at y = -250.
    ASSERT_LT(world.y, 100);
    tap(world.x, world.y);
    EXPECT_EQ(taps, 0);
    // Puts the item on the list's lower edge, with its centre at y = 150, where the same kind of
    // tap now has to count.
    list->jumpToBottom();
    world = list->getInnerContainer()->convertToWorldSpace(Vec2(box.getMidX(), box.getMidY()));
    tap(world.x, world.y);
    EXPECT_EQ(taps, 1);
}

}  // namespace
