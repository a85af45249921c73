// Menus driven by touches through the view, the way a player's finger reaches them.
#include <gtest/gtest.h>

#include <functional>

#include "support/headless.h"

namespace {

using namespace stage;

// Counts the touches that reach the back of the scene (fixed priority after the scene graph).
class Behind {
public:
    // The callback captures this, so the object must stay where it was built until the destructor
    // removes the listener. Its count rises only for touches that nothing in the scene graph
    // swallowed.
    Behind() {
        m_listener = EventListenerTouchOneByOne::create();
        m_listener->onTouchBegan = [this](Touch*, Event*) {
            ++began;
            return true;
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(m_listener, 1);
    }
    ~Behind() { Director::getInstance()->getEventDispatcher()->removeEventListener(m_listener); }
    int began = 0;

private:
    EventListenerTouchOneByOne* m_listener;
};

// Puts two items with a gap between them into one menu, each with its own tap counter, so a test
// can tell which item fired.
class MenuTest : public test_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        a = item(Color4B(255, 0, 0, 255), &aTaps);
        b = item(Color4B(0, 0, 255, 255), &bTaps);
        a->setPosition(200, 300);  // covers (150..250, 270..330)
        b->setPosition(400, 300);  // covers (350..450, 270..330)
        menu = Menu::createWithArray({a, b});
        scene()->addChild(menu);
    }

    // The callback keeps the pointer, so the counter must live as long as the item can be tapped.
    MenuItemSprite* item(const Color4B& color, int* taps) {
        return MenuItemSprite::create(LayerColor::create(color, 100, 60), nullptr, [taps](Ref*) { ++*taps; });
    }

    Menu* menu = nullptr;
    MenuItemSprite *a = nullptr, *b = nullptr;
    int aTaps = 0, bTaps = 0;
};

// Runs each touch path against the same menu. An item fires only if the touch began on it and is
// also released on it; what happens in between does not count.
TEST_F(MenuTest, TouchPathsDecideActivation) {
    struct Case {
        const char* what;
        std::function<void(MenuTest&)> touches;
        int aTaps, bTaps;
    } cases[] = {
        {"tap on an item", [](MenuTest& t) { t.tap(200, 300); }, 1, 0},
        {"tap on the item's edge", [](MenuTest& t) { t.tap(150, 270); }, 1, 0},
        {"drag off then release",
         [](MenuTest& t) {
             t.touchDown(200, 300);
             t.touchMove(200, 500);
             t.touchUp(200, 500);
         },
         0, 0},
        {"off and back on",
         [](MenuTest& t) {
             t.touchDown(200, 300);
             t.touchMove(200, 500);
             // Still inside a, which reaches to 250 and 330, so the release counts.
             t.touchMove(210, 310);
             t.touchUp(210, 310);
         },
         1, 0},
        {"slide onto the other item",
         [](MenuTest& t) {
             // The touch belongs to a from its start, so ending on b fires neither.
             t.touchDown(200, 300);
             t.touchMove(400, 300);
             t.touchUp(400, 300);
         },
         0, 0},
        {"begin beside every item",
         [](MenuTest& t) {
             // x = 300 lies in the gap between 250 and 350. The menu does not claim the touch, so
             // moving onto b later cannot press it.
             t.touchDown(300, 300);
             t.touchMove(400, 300);
             t.touchUp(400, 300);
         },
         0, 0},
        {"cancelled",
         [](MenuTest& t) {
             // Cancelled on the item itself, where a release would have fired it.
             t.touchDown(400, 300);
             t.touchCancel(400, 300);
         },
         0, 0},
    };
    for (const Case& c : cases) {
        // The cases share one fixture, so counts must not carry over.
        aTaps = bTaps = 0;
        c.touches(*this);
        EXPECT_EQ(aTaps, c.aTaps) << c.what;
        EXPECT_EQ(bTaps, c.bTaps) << c.what;
        EXPECT_FALSE(a->isSelected()) << c.what;
        EXPECT_FALSE(b->isSelected()) << c.what;
    }
}

TEST_F(MenuTest, ItemIsSelectedOnlyWhileTheFingerIsOnIt) {
    touchDown(200, 300);
    EXPECT_TRUE(a->isSelected());
    EXPECT_EQ(menu->getSelectedItem(), a);
    // y = 500 is well above the item's top edge at 330.
    touchMove(200, 500);
    EXPECT_FALSE(a->isSelected());
    touchMove(200, 310);
    EXPECT_TRUE(a->isSelected());
    touchUp(200, 310);
    EXPECT_FALSE(a->isSelected());
    EXPECT_EQ(aTaps, 1);
}

TEST_F(MenuTest, ClaimedTouchesAreSwallowedOthersPassThrough) {
    Behind behind;
    tap(200, 300);
    EXPECT_EQ(behind.began, 0) << "a touch on an item stays with the menu";
    tap(300, 600);
    EXPECT_EQ(behind.began, 1) << "a touch beside the items is not the menu's";
}

TEST_F(MenuTest, DisabledHiddenOrRemovedMenusClaimNothing) {
    Behind behind;
    Node* holder = Node::create();
    scene()->addChild(holder);
    // The extra reference keeps the menu alive between leaving the scene and joining holder, which
    // gives it an ancestor that can be hidden.
    menu->retain();
    menu->removeFromParent();
    holder->addChild(menu);
    menu->release();

    struct Case {
        const char* what;
        std::function<void()> off, on;
    } cases[] = {
        {"menu disabled", [&] { menu->setEnabled(false); }, [&] { menu->setEnabled(true); }},
        {"menu hidden", [&] { menu->setVisible(false); }, [&] { menu->setVisible(true); }},
        {"ancestor hidden", [&] { holder->setVisible(false); }, [&] { holder->setVisible(true); }},
        {"item disabled", [&] { a->setEnabled(false); }, [&] { a->setEnabled(true); }},
        {"item hidden", [&] { a->setVisible(false); }, [&] { a->setVisible(true); }},
    };
    for (const Case& c : cases) {
        aTaps = 0;
        // Reset for each case because exactly one touch must get through while the menu or item is
        // off.
        behind.began = 0;
        c.off();
        tap(200, 300);
        EXPECT_EQ(aTaps, 0) << c.what;
        EXPECT_EQ(behind.began, 1) << c.what << ": the touch goes on to what is below";
        c.on();
        tap(200, 300);
        EXPECT_EQ(aTaps, 1) << c.what << ": works again once restored";
    }

    // This may drop the last reference, so menu is not used after this point.
    menu->removeFromParent();
    behind.began = 0;
    tap(200, 300);
    EXPECT_EQ(behind.began, 1) << "a menu off the scene no longer listens";
}

TEST_F(MenuTest, ParentCanForwardTouchesAfterRemovingTheOwnListener) {
    Behind behind;
    menu->removeOwnListener();
    tap(200, 300);
    EXPECT_EQ(aTaps, 0);
    EXPECT_EQ(behind.began, 1) << "the menu's own listener is gone";

    // RefPtr takes its own reference on top of the one from new; the release leaves it as sole
    // owner.
    RefPtr<Touch> touch(new Touch());
    touch->release();
    touch->setTouchInfo(7, Vec2(200, 300));
    // The later calls rely on this one having claimed the touch, hence the ASSERT.
    ASSERT_TRUE(menu->onTouchBegan(touch, nullptr));
    touch->moveTo(Vec2(205, 305));
    menu->onTouchMoved(touch, nullptr);
    menu->onTouchEnded(touch, nullptr);
    EXPECT_EQ(aTaps, 1);

    // Starting over with the same id shows that the finished touch left the menu ready for
    // another.
    touch->setTouchInfo(7, Vec2(200, 300));
    ASSERT_TRUE(menu->onTouchBegan(touch, nullptr));
    menu->onTouchCancelled(touch, nullptr);
    EXPECT_EQ(aTaps, 1) << "a parent's cancel activates nothing";
    EXPECT_FALSE(a->isSelected());
}

TEST_F(MenuTest, CallbackMayRemoveTheMenu) {
    // Replaces the callback made by item, so it has to count the tap itself. The menu leaves the
    // scene while it is still handling that touch.
    a->setCallback([this](Ref*) {
        ++aTaps;
        menu->removeFromParent();
    });
    tap(200, 300);
    EXPECT_EQ(aTaps, 1);
    // Draws a frame after the removal, to show that the scene still runs without the menu.
    step();
}

TEST_F(MenuTest, PictureItemShowsAGreyCopyWhilePressed) {
    Image* png = new Image();
    std::vector<uint8_t> red(40 * 20 * 4);
    // Four bytes a pixel: red and alpha become 255, green and blue stay 0, giving opaque red.
    for (size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
    ASSERT_TRUE(png->initWithRawData(red.data(), 40, 20, false));
    const std::string file = scratchDir() + "red.png";
    ASSERT_TRUE(png->saveToFile(file));
    png->release();

    int taps = 0;
    MenuItemImage* picture = MenuItemImage::create(file, "", [&](Ref*) { ++taps; });
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getContentSize(), Size(40, 20));
    picture->setPosition(320, 600);
    menu->addChild(picture);

    step();
    test_support::expectColorNear(readPixel(320, 600), Color4B(255, 0, 0, 255));
    touchDown(320, 600);
    // The press shows only once a new frame is drawn, so each change needs a step before its pixel
    // is read.
    step();
    // The grey tint multiplies each channel: 255 red becomes GRAY.r, while zero green and blue
    // stay zero.
    test_support::expectColorNear(readPixel(320, 600), Color4B(Color3B::GRAY.r, 0, 0, 255));
    touchUp(320, 600);
    step();
    test_support::expectColorNear(readPixel(320, 600), Color4B(255, 0, 0, 255));
    EXPECT_EQ(taps, 1);

    // Clears earlier messages so that the count covers only the failed create.
    clearLog();
    EXPECT_EQ(MenuItemImage::create(scratchDir() + "absent.png", "", nullptr), nullptr);
    EXPECT_EQ(countLogged("absent.png"), 1);
}

TEST_F(MenuTest, ToggleCyclesItsItemsOnEachTap) {
    // Both sub-items count into aTaps, so a sub-item firing by itself would show up at the end.
    MenuItemSprite* off = item(Color4B(0, 0, 0, 255), &aTaps);
    MenuItemSprite* on = item(Color4B(255, 255, 255, 255), &aTaps);
    std::vector<unsigned> seen;
    MenuItemToggle* toggle = MenuItemToggle::create(
        [&](Ref* sender) { seen.push_back(static_cast<MenuItemToggle*>(sender)->getSelectedIndex()); },
        {off, on});
    ASSERT_NE(toggle, nullptr);
    toggle->setPosition(320, 800);
    menu->addChild(toggle);
    EXPECT_EQ(toggle->getSelectedItem(), off);
    tap(320, 800);
    tap(320, 800);
    tap(320, 800);
    // Starts at index 0 and wraps after two items, and the callback already sees the new index: 1,
    // 0, 1.
    EXPECT_EQ(seen, (std::vector<unsigned>{1, 0, 1}));
    EXPECT_EQ(toggle->getSelectedItem(), on);
    EXPECT_EQ(aTaps, 0) << "sub-items are shown, the toggle reports";
}

}  // namespace
