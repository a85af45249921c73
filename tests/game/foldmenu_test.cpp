// The fold-out settings menu: where the items go, the box, the toggle's picture, the listener,
// and the short lock after folding.
#include <string>
#include <vector>

#include "item_pictures.h"
#include "layer/FoldMenu.h"
#include "stage.h"
#include "support/headless.h"

using stage::Vec2;

namespace {

// Mind the file names: the "on" picture is shown while the menu is folded, the "off" picture while
// it is open.
const char* const kFolded = "config/studio_ui/public/public_btn_settings_on.png";
const char* const kUnfolded = "config/studio_ui/public/public_btn_settings_off.png";

// Three items carry the tags 1 to 3, while item() and tapItem() count from 0, so tapping item 1
// records tag 2. `taps` and `states` collect what the items and the fold listener report, in
// order.
class FoldMenuTest : public test_support::HeadlessTest {
public:
    void SetUp() override {
        HeadlessTest::SetUp();
        item_test::searchFirst(scratchDir());
        item_test::writePicture(scratchDir(), "config/studio_ui/public/settings_box.png", 90, 300);
        item_test::writePicture(scratchDir(), kFolded, 70, 70);
        item_test::writePicture(scratchDir(), kUnfolded, 70, 70);
        item_test::writePicture(scratchDir(), "f/item.png", 60, 60);
        stage::Menu* items = stage::Menu::create();
        for (int tag = 1; tag <= 3; ++tag) {
            auto* item = stage::MenuItemImage::create("f/item.png", "", [this](stage::Ref* sender) {
                taps.push_back(static_cast<stage::Node*>(sender)->getTag());
            });
            item->setTag(tag);
            items->addChild(item);
        }
        menu = FoldMenu::create(items);
        ASSERT_NE(menu, nullptr);
        menu->setPosition(Vec2(100, 800));
        // The listener reads isFoldOpen() at the moment it is called, so the menu must have
        // switched its state before it tells anyone.
        menu->setFoldItemCallback([this](FoldMenu* m) { states.push_back(m->isFoldOpen()); });
        scene()->addChild(menu);
        step();
    }
    void tapToggle() { tap(100, 800); }
    stage::Node* item(int i) const { return menu->getItemsMenu()->getChildren()[i]; }
    void tapItem(int i) {
        // The place is worked out at the moment of the tap, so an item that is still moving is hit
        // where it is now.
        const Vec2 p = item_test::centreOf(item(i));
        tap(p.x, p.y);
    }
    std::string togglePicture() const { return item_test::pictureOf(menu->getToggle()->getNormalImage()); }

    FoldMenu* menu = nullptr;
    std::vector<int> taps;
    std::vector<bool> states;
};

}  // namespace

TEST_F(FoldMenuTest, UnfoldingHangsTheItemsBelowTheToggleNinetyApart) {
    EXPECT_FALSE(menu->isFoldOpen());
    // Folded, the box is squeezed to a hundredth of its height, not to zero.
    EXPECT_NEAR(menu->getBox()->getScaleY(), 0.01f, 1e-6f);
    EXPECT_TRUE(item_test::endsWith(togglePicture(), kFolded));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(item(i)->getPosition(), Vec2(0, 0));

    // The state, the listener and the toggle's picture follow the tap at once; the places and the
    // box are right only after the full duration.
    tapToggle();
    EXPECT_TRUE(menu->isFoldOpen());
    EXPECT_EQ(states, std::vector<bool>{true});
    EXPECT_TRUE(item_test::endsWith(togglePicture(), kUnfolded));
    advance(menu->getDuration());
    EXPECT_EQ(item(0)->getPosition(), Vec2(0, -90));
    EXPECT_EQ(item(1)->getPosition(), Vec2(0, -180));
    EXPECT_EQ(item(2)->getPosition(), Vec2(0, -270));
    EXPECT_FLOAT_EQ(menu->getBox()->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(menu->getBox()->getScaleY(), 0.9f);

    tapItem(1);
    EXPECT_EQ(taps, std::vector<int>{2});
    EXPECT_TRUE(menu->isFoldOpen()) << "an item does not fold the column";
}

TEST_F(FoldMenuTest, ItemsIgnoreTapsForAWhileAfterFolding) {
    tapToggle();
    advance(menu->getDuration());
    tapToggle();
    EXPECT_FALSE(menu->isFoldOpen());
    EXPECT_TRUE(item_test::endsWith(togglePicture(), kFolded));
    // A few frames in, the item has left its open place but not yet reached the toggle, so the tap
    // aims at the item alone.
    step(3);
    tapItem(2);  // still on its way up, below the toggle
    advance(menu->getDuration());
    EXPECT_EQ(item(2)->getPosition(), Vec2(0, 0));
    EXPECT_NEAR(menu->getBox()->getScaleY(), 0.01f, 1e-6f);
    // The lock lasts longer than the movement: the items are already back behind the toggle but
    // still disabled, and are enabled again within another 0.1 seconds.
    EXPECT_FALSE(menu->getItemsMenu()->isEnabled());

    advance(0.1f);
    EXPECT_TRUE(menu->getItemsMenu()->isEnabled());
    tapToggle();
    advance(menu->getDuration());
    tapItem(2);
    // A single entry, tag 3 from the tap just made, proves that the tap during folding was dropped
    // and not delivered late.
    EXPECT_EQ(taps, std::vector<int>{3});
}

TEST_F(FoldMenuTest, QuickTapsEndInTheStateOfTheLastWithTheListenerToldEachTime) {
    tapToggle();
    step(4);
    tapToggle();
    step(4);
    tapToggle();
    step(2);
    tapToggle();
    // Only one duration is waited after the last tap, so each new fold has to replace the movement
    // under way and not queue behind it. Four taps from folded end folded again.
    advance(menu->getDuration());
    EXPECT_FALSE(menu->isFoldOpen());
    EXPECT_EQ(states, (std::vector<bool>{true, false, true, false}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(item(i)->getPosition(), Vec2(0, 0));
    EXPECT_NEAR(menu->getBox()->getScaleY(), 0.01f, 1e-6f);
}

TEST_F(FoldMenuTest, TheBoxGrowsWithTheNumberOfItems) {
    struct Case {
        int items;
        float scale;
    };
    // The expected scales fit 0.15 + 0.25 for each item: 0.4 for one, 0.9 for three and 1.4 for
    // five, so the box may grow beyond its picture's own height.
    for (const Case& c : {Case{1, 0.4f}, Case{3, 0.9f}, Case{5, 1.4f}}) {
        stage::Menu* items = stage::Menu::create();
        for (int i = 0; i < c.items; ++i)
            items->addChild(stage::MenuItemImage::create("f/item.png", "", nullptr));
        // This menu is never put on the scene; the box scale and the places must be known from
        // create() on.
        FoldMenu* m = FoldMenu::create(items);
        ASSERT_NE(m, nullptr);
        EXPECT_FLOAT_EQ(m->getBoxHeightScale(), c.scale) << c.items << " items";
        ASSERT_EQ(m->getUnfoldedPlaces().size(), size_t(c.items));
        EXPECT_EQ(m->getUnfoldedPlaces().back(), Vec2(0, -90.0f * c.items));
    }
    // Without a menu of items there is nothing to fold, and create() answers with null.
    EXPECT_EQ(FoldMenu::create(nullptr), nullptr);
}
