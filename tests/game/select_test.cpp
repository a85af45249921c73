// The item panel of the workspace and the ring and bracelet panel: which icons they build,
// what a tap reports, and how the chosen icon is shown.
#include <string>
#include <utility>
#include <vector>

#include "Depends/extend/ItemIconAdapter.h"
#include "Depends/extend/KDGridView.h"
#include "Depends/extend/KDRefValue.h"
#include "item_pictures.h"
#include "layer/DecoSelectLayer.h"
#include "layer/SelectLayer.h"
#include "stage.h"
#include "support/headless.h"

using stage::Vec2;

namespace {

using Report = std::pair<std::string, int>;

// Fixture for both panels. It draws its own icons into the scratch folder, so the tests know which
// numbers exist and how big the pictures are, and it collects what the panels report through their
// callbacks.
class PanelTest : public test_support::HeadlessTest {
public:
    void SetUp() override {
        HeadlessTest::SetUp();
        item_test::searchFirst(scratchDir());
        // Sixty stickers make four pages of 15, numbered 0 to 59, so page 3 ends exactly at the
        // last picture.
        for (int i = 0; i < 60; ++i) item_test::writePicture(scratchDir(), icon("sticker", i), 60, 60);
        // Stops at 23 on purpose: the test for missing icons asks for 24 and 25.
        for (int i = 0; i < 24; ++i) item_test::writePicture(scratchDir(), icon("deco", i), 60, 60);
        for (int i = 0; i < 15; ++i) item_test::writePicture(scratchDir(), icon("ring", i), 80, 80);
        for (int i = 0; i < 10; ++i) item_test::writePicture(scratchDir(), icon("bracelet", i), 80, 80);
        item_test::writePicture(scratchDir(), "gelnail/icon_cancel.png", 80, 80);
        item_test::writePicture(scratchDir(), "gelnail/icon_s.png", 30, 30);
        item_test::writePicture(scratchDir(), "panel/a.png", 130, 600);
        item_test::writePicture(scratchDir(), "panel/b.png", 130, 600);
    }
    // Builds the path an icon is expected at: category "deco" and number 3 give
    // "gelnail/deco/icon/3.png".
    static std::string icon(const std::string& category, int n) {
        return "gelnail/" + category + "/icon/" + std::to_string(n) + ".png";
    }

    // The workspace's panel: the width of the screen, 160 high, at (0, 107).
    SelectLayer* makeItemPanel() {
        SelectLayer* panel = SelectLayer::create(stage::Size(640, 160));
        panel->setPosition(Vec2(0, 107));
        // The callback captures the fixture and appends each report in order, so the tests can
        // check the number of reports as well as their content.
        panel->m_fSelectCallback = [this](const std::string& category, int position) {
            reports.emplace_back(category, position);
        };
        scene()->addChild(panel);
        // The helpers below work on the grid of the panel made last. The panel owns it.
        grid = panel->getGridView();
        return panel;
    }
    // The decorate view's panel: 130 x 600 at (-3, 227).
    DecoSelectLayer* makeDecoPanel() {
        DecoSelectLayer* panel = DecoSelectLayer::create(stage::Size(130, 600));
        panel->setPosition(Vec2(-3, 227));
        panel->m_fSelectCallback = [this](const std::string& category, int position) {
            reports.emplace_back(category, position);
        };
        scene()->addChild(panel);
        grid = panel->getGridView();
        return panel;
    }
    // The entry may be null where a picture was missing. An index past the end is not checked.
    stage::MenuItem* item(int i) const { return grid->getItems()[i]; }
    // Taps without letting time pass, so a test can look at the state right after the tap and then
    // advance by itself.
    void tapItem(int i) {
        const Vec2 p = item_test::centreOf(item(i));
        tap(p.x, p.y);
    }
    // Gives an empty string for an entry that is null or not a sprite item, so a comparison fails
    // instead of crashing.
    std::string pictureOfItem(int i) const {
        auto* sprite = dynamic_cast<stage::MenuItemSprite*>(item(i));
        return sprite ? item_test::pictureOf(sprite->getNormalImage()) : "";
    }
    // Counts items by their own name and skips empty places. Children of an item are not looked
    // at.
    int countNamed(const std::string& name) const {
        int n = 0;
        for (stage::MenuItem* it : grid->getItems()) n += it && it->getName() == name ? 1 : 0;
        return n;
    }

    // Null until one of the panels is made.
    kids::KDGridView* grid = nullptr;
    std::vector<Report> reports;
};

}  // namespace

TEST_F(PanelTest, IconsAreNumberedByPageAndPosition) {
    struct Case {
        const char* category;
        int count, page, first;
    };
    // The first number is page times count: page 2 of 15 stickers starts at 2 * 15 = 30 and runs
    // to 44.
    const Case cases[] = {{"sticker", 15, 2, 30}, {"sticker", 15, 0, 0}, {"deco", 24, 0, 0}};
    SelectLayer* panel = makeItemPanel();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.category << " page " << c.page);
        std::vector<stage::Sprite*> icons = panel->initTypeIcon(c.category, c.count, c.page);
        EXPECT_EQ(panel->getCurrentType(), c.category);
        ASSERT_EQ(icons.size(), size_t(c.count));
        for (int i = 0; i < c.count; ++i) {
            ASSERT_NE(icons[i], nullptr);
            EXPECT_TRUE(item_test::endsWith(item_test::pictureOf(icons[i]), icon(c.category, c.first + i)))
                << item_test::pictureOf(icons[i]);
            EXPECT_EQ(icons[i]->getName(), c.category);
            // The page travels with the icon as its user object, so it can still be read from the
            // icon later.
            auto* page = dynamic_cast<kids::KDInteger*>(icons[i]->getUserObject());
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(page->getValue(), c.page);
        }
    }
    // Without a page the numbers start at 0 and no user object is attached, which is how the two
    // calls can be told apart.
    std::vector<stage::Sprite*> plain = panel->initTypeIcon("deco", 24);
    ASSERT_EQ(plain.size(), 24u);
    EXPECT_TRUE(item_test::endsWith(item_test::pictureOf(plain[23]), icon("deco", 23)));
    EXPECT_EQ(plain[23]->getUserObject(), nullptr);
}

TEST_F(PanelTest, AColourChangeRefillsTheSameCategoryWithAnotherPage) {
    SelectLayer* panel = makeItemPanel();
    panel->refreshData(panel->initTypeIcon("sticker", 15, 2));
    EXPECT_TRUE(item_test::endsWith(pictureOfItem(0), icon("sticker", 30)));
    // No category is passed: the panel reuses the one from its last initTypeIcon call, with the
    // colour as the page. Colour 3 gives 3 * 15 = 45 up to 59.
    panel->onColorChange(3);
    EXPECT_EQ(panel->getCurrentType(), "sticker");
    ASSERT_EQ(grid->getItems().size(), 15u);
    for (int i = 0; i < 15; ++i)
        EXPECT_TRUE(item_test::endsWith(pictureOfItem(i), icon("sticker", 45 + i))) << pictureOfItem(i);
}

TEST_F(PanelTest, ATapReportsTheCategoryAndPositionAndRaisesOnlyThatIcon) {
    SelectLayer* panel = makeItemPanel();
    panel->refreshData(panel->initTypeIcon("deco", 24, 0));
    // A fresh grid ignores taps until this time has passed, so the tests wait before tapping.
    advance(kids::KDGridView::kRelayoutLock);
    // The resting height is measured, not assumed, so the checks hold wherever the grid places its
    // row.
    const float rest = item(4)->getPositionY();

    tapItem(4);
    EXPECT_EQ(reports, std::vector<Report>{Report("deco", 4)});
    EXPECT_EQ(item(4)->getName(), "selected");
    // Halfway through the 0.3 s rise the icon has to be between rest and rest + 10, which shows
    // that it moves and does not jump.
    advance(0.15f);
    EXPECT_GT(item(4)->getPositionY(), rest);
    EXPECT_LT(item(4)->getPositionY(), rest + 10);
    // 0.35 s in total, past the end of the rise.
    advance(0.2f);
    EXPECT_FLOAT_EQ(item(4)->getPositionY(), rest + 10);

    tapItem(2);
    // The first icon drops at once; the second rises over 0.3 s.
    EXPECT_FLOAT_EQ(item(4)->getPositionY(), rest);
    // The name marks the chosen item and has to be taken back, or two items would count as
    // selected.
    EXPECT_EQ(item(4)->getName(), "");
    EXPECT_EQ(countNamed("selected"), 1);
    advance(SelectLayer::kRaiseTime);
    EXPECT_FLOAT_EQ(item(2)->getPositionY(), rest + 10);
    EXPECT_FLOAT_EQ(item(4)->getPositionY(), rest);

    // The raised icon tapped again drops and rises again: still raised once.
    tapItem(2);
    advance(SelectLayer::kRaiseTime);
    EXPECT_FLOAT_EQ(item(2)->getPositionY(), rest + 10);
    EXPECT_EQ(reports.back(), Report("deco", 2));
}

TEST_F(PanelTest, ATapRightAfterARefillReportsAndRaisesNothing) {
    SelectLayer* panel = makeItemPanel();
    panel->refreshData(panel->initTypeIcon("sticker", 15, 0));
    advance(kids::KDGridView::kRelayoutLock);
    // The refill starts the lock anew, and the tap follows with no time in between.
    panel->onColorChange(1);
    tapItem(3);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(countNamed("selected"), 0);
    // Icons at rest in the row share one height, so the untouched neighbour serves as the
    // reference.
    EXPECT_FLOAT_EQ(item(3)->getPositionY(), item(2)->getPositionY());
}

TEST_F(PanelTest, TheRingListStartsWithTheTakeOffIcon) {
    struct Case {
        const char* category;
        int count;
    };
    DecoSelectLayer* panel = makeDecoPanel();
    for (const Case& c : {Case{"ring", 15}, Case{"bracelet", 10}}) {
        SCOPED_TRACE(c.category);
        std::vector<stage::Sprite*> icons = panel->initTypeIcon(c.category, c.count);
        // One more than asked for, because the take-off icon stands in front of the pictures.
        ASSERT_EQ(icons.size(), size_t(c.count + 1));
        EXPECT_TRUE(item_test::endsWith(item_test::pictureOf(icons[0]), "gelnail/icon_cancel.png"));
        EXPECT_EQ(icons[0]->getName(), "");
        // The take-off icon shifts the pictures by one: for 15 rings, position 15 shows picture
        // 14. A reported position of 0 therefore means no ring, and k means picture k - 1.
        for (int k = 1; k <= c.count; ++k) {
            EXPECT_TRUE(item_test::endsWith(item_test::pictureOf(icons[k]), icon(c.category, k - 1)));
            EXPECT_EQ(icons[k]->getName(), c.category);
        }
    }

    panel->refreshData(panel->initTypeIcon("ring", 15));
    advance(kids::KDGridView::kRelayoutLock);
    ASSERT_EQ(grid->getItems().size(), 16u);
    // One column: left margin 10, no row space, 15 from the top of the content.
    const float top = grid->getScrollView()->getContentSize().height - 15;
    // Two icons of 80 lie above the third one, so it sits 160 below the top.
    EXPECT_EQ(item(2)->getPosition(), Vec2(10, top - 2 * 80));
    tapItem(2);
    EXPECT_EQ(reports, std::vector<Report>{Report("ring", 2)});
}

TEST_F(PanelTest, OnlyTheLastTappedIconCarriesTheCheckMark) {
    DecoSelectLayer* panel = makeDecoPanel();
    panel->refreshData(panel->initTypeIcon("bracelet", 10));
    advance(kids::KDGridView::kRelayoutLock);

    tapItem(3);
    // The mark is a child of the icon and is named "selected", as is the chosen item itself.
    stage::Node* mark = item(3)->getChildByName("selected");
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(item_test::endsWith(item_test::pictureOf(mark), "gelnail/icon_s.png"));
    // The middle of an 80 x 80 icon.
    EXPECT_EQ(mark->getPosition(), Vec2(40, 40));

    tapItem(0);
    EXPECT_EQ(item(3)->getChildByName("selected"), nullptr);
    EXPECT_EQ(item(3)->getName(), "");
    EXPECT_NE(item(0)->getChildByName("selected"), nullptr);
    EXPECT_EQ(countNamed("selected"), 1);
    EXPECT_EQ(reports, (std::vector<Report>{Report("bracelet", 3), Report("bracelet", 0)}));

    // A refill builds new items, so the earlier choice must not show up in the new list.
    panel->refreshData(panel->initTypeIcon("ring", 15));
    EXPECT_EQ(countNamed("selected"), 0);
}

TEST_F(PanelTest, ASecondBackgroundReplacesThePictureOfTheFirst) {
    DecoSelectLayer* panel = makeDecoPanel();
    // Taken before the first background is set. Two calls may add just one child, so the second
    // has to reuse or replace what the first one made.
    const size_t children = panel->getChildrenCount();
    panel->setBackground("panel/a.png");
    panel->setBackground("panel/b.png");
    ASSERT_EQ(panel->getChildrenCount(), children + 1);
    stage::Node* background = nullptr;
    for (stage::Node* child : panel->getChildren())
        if (child != grid) background = child;
    ASSERT_NE(background, nullptr);
    EXPECT_TRUE(item_test::endsWith(item_test::pictureOf(background), "panel/b.png"));
    EXPECT_EQ(background->getPosition(), grid->getPosition());
    // The lower order draws the background behind the icons.
    EXPECT_LT(background->getLocalZOrder(), grid->getLocalZOrder());
}

TEST_F(PanelTest, MissingIconsLeaveEmptyPlacesInsteadOfFailing) {
    SelectLayer* panel = makeItemPanel();
    std::vector<stage::Sprite*> icons = panel->initTypeIcon("deco", 26);  // 24 and 25 do not exist
    ASSERT_EQ(icons.size(), 26u);
    // A missing picture is handed on as null and not left out, so the icons after it would keep
    // their positions.
    EXPECT_EQ(icons[24], nullptr);
    panel->refreshData(icons);
    EXPECT_EQ(grid->getItems().size(), 26u);
    EXPECT_EQ(grid->getItems()[25], nullptr);
    // The log names the missing file, which is the one trace of it besides the gap.
    EXPECT_TRUE(logged("gelnail/deco/icon/24.png"));
}
