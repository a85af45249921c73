// The single-finger workspace driven through its buttons, its colour pan's reports and its
// item panel, on a small layout and one-colour pictures of its own.
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Depends/Scribble/Scribble.h"
#include "Depends/Scribble/ScrribbleTouchShapeNode.h"
#include "Depends/extend/KDGridView.h"
#include "Depends/extend/KDRefValue.h"
#include "framework/DisplayMetrics.h"
#include "item_pictures.h"
#include "layer/DecoEditor.h"
#include "layer/DecoSprite.h"
#include "layer/ItemCatalogue.h"
#include "layer/NailNode.h"
#include "layer/SelectLayer.h"
#include "layer/SingleFingerBase.h"
#include "layer/UIRotateScrollPan.h"
#include "stage.h"
#include "support/headless.h"

using stage::Vec2;

namespace {

// Differs clearly from the default colour of the other pictures, so a pixel read from the canvas
// shows which sticker was laid.
const stage::Color4B kSticker34(10, 200, 90, 255);

// The names are what press() and the workspace look up, and the picture files are the ones
// writePictures creates. A button added here needs a picture that exists there.
const char* const kLayout = R"({"version": 1, "root": {"type": "Panel", "name": "root", "size": [640, 960],
  "children": [
    {"type": "Button", "name": "public_btn_settings", "normal": "t/btn.png", "position": [60, 900]},
    {"type": "Image", "name": "desk", "file": "t/desk.png", "position": [320, 190]},
    {"type": "ListView", "name": "nail_polish", "position": [560, 300], "size": [70, 360],
     "direction": "vertical", "itemsMargin": 20, "children": [
       {"type": "Button", "name": "nail_polish1", "normal": "t/btn.png"},
       {"type": "Button", "name": "nail_polish2", "normal": "t/btn.png"},
       {"type": "Button", "name": "sticker", "normal": "t/btn.png"},
       {"type": "Button", "name": "deco", "normal": "t/btn.png"}]},
    {"type": "Button", "name": "public_btn_apply", "normal": "t/btn.png", "position": [590, 40]},
    {"type": "Button", "name": "public_btn_hand", "normal": "t/btn.png", "position": [50, 40]},
    {"type": "Button", "name": "public_btn_more", "normal": "t/btn.png", "position": [320, 40]}]}})";

// Fixture that builds a complete workspace for each test from files in the scratch directory and
// records the sounds played. Tests act either through taps on the layout's buttons or by calling
// the handlers directly, then read the state of the nails, the item panel and the colour pan.
class WorkspaceTest : public test_support::HeadlessTest {
public:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The metrics for the 640 x 960 design are applied before the workspace is built, as the
        // pan's resting places are worked out from the screen size.
        pavoFramework::applyDisplayMetrics(pavoFramework::computeDisplayMetrics(
            frameSize(), stage::Size(640, 960), false, stage::TargetPlatform::LINUX, 0));
        // The layout and pictures must be on disk before create(), which returns null when it
        // cannot find its layout.
        writePictures();
        stage::AudioEngine::getInstance()->setPlayObserver(
            [this](const std::string& file, bool) { sounds.push_back(file); });

        ws = SingleFingerBase::create();
        ASSERT_NE(ws, nullptr);
        scene()->addChild(ws);
        ws->showFinger(1);
        advance(0.6f);  // the pan slides out, the category list sweeps past
    }
    void TearDown() override {
        // The observer captures this fixture, while the audio engine is shared and lives on, so it
        // is removed before the fixture goes away.
        stage::AudioEngine::getInstance()->setPlayObserver(nullptr);
        HeadlessTest::TearDown();
    }

    void writePictures() {
        const std::string& root = scratchDir();
        // Puts the scratch directory ahead in the search order, so that the relative names used
        // below are found there.
        item_test::searchFirst(root);
        auto put = [&](const std::string& name, int w, int h,
                       stage::Color4B c = stage::Color4B(230, 180, 200, 255)) {
            item_test::writePicture(root, name, w, h, c);
        };
        stage::FileUtils::getInstance()->createDirectory(root + "config");
        std::ofstream(root + "config/make.json") << kLayout;
        put("t/btn.png", 60, 60);
        put("t/desk.png", 640, 160);
        put("bg/bg_make.jpg", 64, 96);
        put("bg/bg_gelnail.jpg", 64, 96);
        put("gelnail/finger.png", 120, 300);
        // Sixteen nail pictures, one for each pairing of four shapes and four lengths, each with a
        // nearly transparent gloss.
        for (int n = 0; n < 16; ++n) {
            put(ItemCatalogue::nailPath(n), 100, 140);
            put(ItemCatalogue::nailGlossPath(n), 100, 140, stage::Color4B(255, 255, 255, 40));
        }
        put("gelnail/color_ld/nail_1.png", 70, 70);
        put("gelnail/color_ld/nail_2.png", 70, 70);
        put("gelnail/color_ld/color_bg.png", 400, 400);
        put("gelnail/color_ld/arrows.png", 30, 30);
        for (int n = 0; n < 33; ++n) put(ItemCatalogue::wheelEntryPath(n), 40, 40);
        // Only the first six polish colours get pictures, so tests of this category must stay
        // within indices 0 to 5.
        for (int n = 0; n < 6; ++n) {
            put(ItemCatalogue::picturePath("nail_polish1", n), 100, 140,
                stage::Color4B(200, 20 * n, 30, 255));
            put(ItemCatalogue::iconPath("nail_polish1", n), 50, 50);
        }
        put(ItemCatalogue::picturePath("nail_polish2", 0), 100, 140);
        // Sticker icons come in pages of 15, one page per wheel colour. Pages 0 and 2 are written
        // because the tests use colours 0 and 2; turning to colour 1 would need icons 15 to 29.
        for (int n : {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                      30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44})
            put(ItemCatalogue::iconPath("sticker", n), 60, 60);
        // The full-size stickers are limited to the numbers the tests lay on a nail: 1 to 3 from
        // the first page and 34 from the third.
        for (int n : {1, 2, 3}) put(ItemCatalogue::picturePath("sticker", n), 100, 140);
        put(ItemCatalogue::picturePath("sticker", 34), 100, 140, kSticker34);
        for (int n = 0; n < 24; ++n) put(ItemCatalogue::iconPath("deco", n), 60, 60);
        put(ItemCatalogue::picturePath("deco", 0), 40, 40);
        put("gelnail/rotate.png", 24, 24);
        put("pen/solid_32.png", 32, 32);
        put("pen/solid_brush.png", 32, 32);
    }

    // Taps a widget of the layout where it lies on screen.
    void press(const std::string& name) {
        // The tap goes to the widget's place on screen, so a button that is covered or has moved
        // does not get it. A missing name fails the test but returns only from this helper.
        stage::Node* node = ws->getUIChildByName(name);
        ASSERT_NE(node, nullptr) << name;
        const Vec2 p = item_test::centreOf(node);
        tap(p.x, p.y);
    }
    // Looked up on each call instead of being kept, because pressing a polish button replaces the
    // wheel and an old pointer would no longer be the one shown. Null when the holder has no wheel
    // under that tag.
    UIRotateScrollPan* pan() const {
        return dynamic_cast<UIRotateScrollPan*>(ws->getPanHolder()->getChildByTag(SingleFingerBase::kPanTag));
    }
    // Follows the current finger, so after showFinger() it answers a different nail.
    NailNode* nail() const { return ws->getNail(ws->getCurrentFinger()); }
    // The colour picture of a canvas (the shape painter's own getTarget answers its mask).
    static std::string targetOf(ScrribbleTouchShapeNode* node) {
        // The qualified call bypasses the override in the derived painter.
        return item_test::pictureOf(node->getScribble()->Scribble::getTarget());
    }
    stage::MenuItem* panelItem(int i) const { return ws->getItemPanel()->getGridView()->getItems()[i]; }
    // The hidden place of the pan is one full screen width to the left of where it rests when
    // shown.
    Vec2 panOut() const { return SingleFingerBase::panInPlace() - Vec2(pavoFramework::SCREEN_SIZE.width, 0); }
    // Counts exact file names over the whole test, including anything played while the workspace
    // was being set up.
    int soundCount(const std::string& file) const {
        int n = 0;
        for (const auto& s : sounds) n += s == file;
        return n;
    }

    SingleFingerBase* ws = nullptr;
    std::vector<std::string> sounds;
};

}  // namespace

TEST_F(WorkspaceTest, ShowingAFingerStartsInNoCategory) {
    // SetUp already showed finger 1, so this also checks that the earlier nail is hidden again.
    ws->showFinger(3);
    for (int f = 1; f <= 5; ++f) {
        EXPECT_EQ(ws->getNail(f)->isVisible(), f == 3) << "finger " << f;
        EXPECT_FALSE(ws->getNail(f)->getPolishNode()->isEnabled());
    }
    EXPECT_FALSE(ws->getDesk()->isVisible());
    EXPECT_FALSE(ws->getPolish1Swatch()->isVisible());
    EXPECT_FALSE(ws->getPolish2Swatch()->isVisible());
    EXPECT_EQ(ws->getItemPanel()->getParent(), nullptr);
    // No time passes after showFinger(3): the pan slid out during SetUp and must simply still be
    // there.
    EXPECT_EQ(ws->getPanHolder()->getPosition(), panOut());
    EXPECT_FALSE(ws->getUIChildByName("public_btn_settings")->isVisible());
}

TEST_F(WorkspaceTest, StickerThenDecoWithinTheSlideLeavesThePanIn) {
    press("sticker");
    EXPECT_TRUE(ws->getDesk()->isVisible());
    EXPECT_EQ(ws->getItemPanel()->getParent(), ws);
    // Shorter than the slide in, so the next press arrives while the pan is still moving.
    advance(0.1f);
    press("deco");
    advance(0.5f);
    EXPECT_EQ(ws->getPanHolder()->getPosition(), SingleFingerBase::panInPlace())
        << "the slide out asked for during the slide in was dropped";
    EXPECT_EQ(ws->getItemPanel()->getCurrentType(), "deco");
    EXPECT_EQ(ws->getItemPanel()->getGridView()->getItems().size(), 24u);

    // With the pan at rest, the same button now does send it out. This is the third press, and
    // each one played the category sound.
    press("deco");
    advance(0.5f);
    EXPECT_EQ(ws->getPanHolder()->getPosition(), panOut());
    EXPECT_EQ(soundCount("ui/select_filtericon1.mp3"), 3);
}

TEST_F(WorkspaceTest, AWheelTurnRecoloursTheStickersAndATapLaysThatColoursPattern) {
    press("sticker");
    advance(0.5f);
    ASSERT_NE(pan(), nullptr);
    // Calls the handler as the wheel would on reporting colour 2, which avoids having to drag the
    // wheel there.
    ws->PanRotateChangeCallback(pan(), 2);
    EXPECT_EQ(soundCount("ui/Gears Winding1.mp3"), 1);
    ASSERT_EQ(ws->getItemPanel()->getGridView()->getItems().size(), 15u);
    // Colour 2 starts at 2 * 15 = 30, so place p in the panel must show icon 30 + p.
    for (int p = 0; p < 15; ++p) {
        auto* item = dynamic_cast<stage::MenuItemSprite*>(panelItem(p));
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item_test::endsWith(item_test::pictureOf(item->getNormalImage()),
                                        ItemCatalogue::iconPath("sticker", 30 + p)));
    }

    // Refilling the panel starts a short lock on the grid, and a tap made within it would not
    // count as a choice.
    advance(kids::KDGridView::kRelayoutLock);
    // Place 4 on the page for colour 2 is sticker 30 + 4 = 34.
    const Vec2 icon = item_test::centreOf(panelItem(4));
    tap(icon.x, icon.y);
    EXPECT_TRUE(item_test::endsWith(targetOf(nail()->geStrikerNode()), "gelnail/sticker/34.png"));
    // (50, 70) is the middle of the 100 x 140 canvas, so it shows the sticker was really drawn and
    // not merely named as the target.
    test_support::expectColorNear(readRenderTexture(nail()->geStrikerNode()->getCanvas(), 50, 70),
                                  kSticker34);
    EXPECT_EQ(soundCount("ui/select_itemicon.mp3"), 1);
}

TEST_F(WorkspaceTest, AStickerTapWithoutAColourUsesTheFirstPage) {
    // The panel's user object carries the chosen colour. Without it the page counts as 0 and item
    // 3 stays sticker 3.
    ws->getItemPanel()->setUserObject(nullptr);
    ws->onItemClick("sticker", 3);
    EXPECT_TRUE(item_test::endsWith(targetOf(nail()->geStrikerNode()), "gelnail/sticker/3.png"));
}

TEST_F(WorkspaceTest, AWheelStillTurningAfterTheSwitchToDecorationsLeavesThemAlone) {
    press("sticker");
    advance(0.3f);
    press("deco");
    // A late report from the wheel after the category has changed. If it were handled as for
    // stickers, the panel would be refilled with the 15 icons from 30 on; 24 items ending in
    // decoration 23 show that it was not.
    ws->PanRotateChangeCallback(pan(), 2);
    EXPECT_EQ(ws->getItemPanel()->getCurrentType(), "deco");
    ASSERT_EQ(ws->getItemPanel()->getGridView()->getItems().size(), 24u);
    auto* last = dynamic_cast<stage::MenuItemSprite*>(panelItem(23));
    EXPECT_TRUE(item_test::endsWith(item_test::pictureOf(last->getNormalImage()),
                                    ItemCatalogue::iconPath("deco", 23)));
}

TEST_F(WorkspaceTest, PolishTwiceRebuildsTheWheelAtTheFirstColour) {
    press("nail_polish1");
    EXPECT_TRUE(ws->getPolish1Swatch()->isVisible());
    EXPECT_FALSE(ws->getPolish2Swatch()->isVisible());
    EXPECT_TRUE(nail()->getPolishNode()->isEnabled());
    advance(0.3f);
    // Turns the wheel away from its start, so that the zero angle checked later can only come from
    // a new or reset wheel.
    pan()->getWheel()->setRotation(150);
    ws->PanRotateChangeCallback(pan(), 5);
    EXPECT_TRUE(item_test::endsWith(targetOf(nail()->getPolishNode()), "gelnail/nail_polish1/5.png"));
    EXPECT_TRUE(
        item_test::endsWith(item_test::pictureOf(ws->getPolish1Swatch()), "gelnail/nail_polish1/icon/5.png"));

    // Pressing the category already open starts it afresh: wheel, nail and swatch must all return
    // to colour 0 together.
    press("nail_polish1");
    ASSERT_NE(pan(), nullptr);
    EXPECT_EQ(pan()->getWheel()->getRotation(), 0);
    EXPECT_EQ(pan()->getSelectedIndex(), 0);
    EXPECT_TRUE(item_test::endsWith(targetOf(nail()->getPolishNode()), "gelnail/nail_polish1/0.png"));
    EXPECT_TRUE(
        item_test::endsWith(item_test::pictureOf(ws->getPolish1Swatch()), "gelnail/nail_polish1/icon/0.png"));

    advance(0.3f);
    press("nail_polish2");
    EXPECT_FALSE(ws->getPolish1Swatch()->isVisible());
    EXPECT_TRUE(ws->getPolish2Swatch()->isVisible());
    // The second polish keeps its pictures in a folder that does not match its button's name.
    EXPECT_TRUE(item_test::endsWith(targetOf(nail()->getPolishNode()), "gelnail/flash/0.png"));
}

// Each target waits (id - 1) * 0.05 s whichever finger is current: finger 2 is copied at 0.05 s
// and finger 5 at 0.2 s. Running with 1, 5 and 3 current shows that the delays do not close up
// around the finger left out.
TEST_F(WorkspaceTest, ApplyToAllCopiesAfterADelayThatFollowsTheTargetsId) {
    for (int current : {1, 5, 3}) {
        SCOPED_TRACE(testing::Message() << "finger " << current << " current");
        ws->showFinger(current);
        // Copies from the previous round are still on the nails and would be taken for new ones.
        for (int f = 1; f <= 5; ++f) ws->getNail(f)->reset();
        ws->onItemClick("deco", 0);
        ASSERT_EQ(nail()->getDecoSprites().size(), 1u);

        // Stays at -1 if the listener is never called, which keeps that apart from being called
        // with nothing copied yet.
        int copiedWhenToldToReturn = -1;
        stage::Texture2D* picture = nullptr;
        ws->setApplyAllListener([&](stage::Texture2D* texture) {
            picture = texture;
            copiedWhenToldToReturn = 0;
            for (int f = 1; f <= 5; ++f)
                if (f != current) copiedWhenToldToReturn += int(ws->getNail(f)->getDecoSprites().size());
        });
        // The listener runs inside this call, before any frame, so it must find the other four
        // nails still empty.
        ws->applyToAll();
        EXPECT_EQ(copiedWhenToldToReturn, 0);
        EXPECT_NE(picture, nullptr);
        EXPECT_EQ(DecoEditor::getInstance()->getHandle()->getParent(), nullptr) << "the handle is not copied";

        std::map<int, float> copiedAt;
        // Twenty frames are a third of a second, enough for the longest delay of 0.2 s. The first
        // frame on which a nail has a decoration is kept as its time.
        for (int frame = 1; frame <= 20; ++frame) {
            step();
            for (int f = 1; f <= 5; ++f)
                if (f != current && !copiedAt.count(f) && !ws->getNail(f)->getDecoSprites().empty())
                    copiedAt[f] = (frame - 1) * test_support::kFrameTime;  // the first frame is time zero
        }
        ASSERT_EQ(copiedAt.size(), 4u);
        for (auto [f, t] : copiedAt) EXPECT_NEAR(t, (f - 1) * 0.05f, 1e-3f) << "finger " << f;
        // The current finger must not receive a copy of its own decoration.
        EXPECT_EQ(nail()->getDecoSprites().size(), 1u);
    }
}

TEST_F(WorkspaceTest, TheHandButtonKeepsTheResultOnOneFinger) {
    ws->onItemClick("deco", 0);
    // Placing a decoration attaches the editing handle to it, which gives the later check that the
    // handle is gone its meaning.
    ASSERT_NE(DecoEditor::getInstance()->getHandle()->getParent(), nullptr);
    stage::Texture2D* picture = nullptr;
    ws->setSingleApplyListener([&](stage::Texture2D* texture) { picture = texture; });
    press("public_btn_hand");
    ASSERT_NE(picture, nullptr);
    // The result has the width of the nail picture, 100, and not that of the screen.
    EXPECT_EQ(picture->getPixelsWide(), 100);
    EXPECT_EQ(DecoEditor::getInstance()->getHandle()->getParent(), nullptr);
    EXPECT_EQ(soundCount("ui/button_previous.mp3"), 1);
    // Longer than the 0.2 s at which the last copy of an apply to all would arrive, so an unwanted
    // copy would show by now.
    advance(0.3f);
    for (int f = 2; f <= 5; ++f) EXPECT_TRUE(ws->getNail(f)->getDecoSprites().empty());
}

// The picture number is shape * 4 + length, so shape 2 with length 3 gives 11. A change reaches
// all five nails, not just the current one.
TEST_F(WorkspaceTest, ShapeAndLengthNameOneOfSixteenNailPictures) {
    const size_t children = ws->getNail(2)->getChildrenCount();
    // Shape 0 and length 0 are already set. Repeating them must not rebuild the nail, which the
    // unchanged child count shows.
    ws->changeNailShape(0);
    ws->changeNailLength(0);
    EXPECT_EQ(ws->getNail(2)->getShapeFile(), "gelnail/nail/0.png");
    EXPECT_EQ(ws->getNail(2)->getChildrenCount(), children) << "the stored values changed the nail";

    ws->changeNailShape(2);
    ws->changeNailLength(3);
    for (int f = 1; f <= 5; ++f) {
        NailNode* n = ws->getNail(f);
        EXPECT_EQ(n->getShapeFile(), "gelnail/nail/11.png") << "finger " << f;
        // The gloss is a separate child, so it is searched for by its file name; it has to change
        // along with the nail's shape.
        bool gloss = false;
        for (stage::Node* child : n->getChildren())
            gloss = gloss || item_test::endsWith(item_test::pictureOf(child), "gelnail/nail/11_1.png");
        EXPECT_TRUE(gloss) << "finger " << f;
    }
    EXPECT_EQ(ws->getShapeIndex(), 2);
    EXPECT_EQ(ws->getLengthIndex(), 3);
}

TEST_F(WorkspaceTest, TwoItemTapsKeepTheWheelStillUntilShortlyAfterTheSecond) {
    press("sticker");
    advance(0.3f);
    ws->onItemClick("sticker", 1);
    EXPECT_FALSE(pan()->isScrollable());
    advance(0.2f);
    ws->onItemClick("sticker", 2);
    // 0.45 s after the first tap, so a timer left over from it would have freed the wheel at 0.3
    // s. The second tap's own 0.3 s end at 0.5 s.
    advance(0.25f);
    EXPECT_FALSE(pan()->isScrollable()) << "the second tap restarts the 0.3 s";
    advance(0.05f);
    EXPECT_TRUE(pan()->isScrollable());
}

TEST_F(WorkspaceTest, ResetWipesTheNailAndLeavesTheCategory) {
    press("deco");
    advance(0.5f);
    ws->onItemClick("deco", 0);
    ws->resetFinger();
    EXPECT_TRUE(nail()->getDecoSprites().empty());
    // The reset also closes the category, yet the nail itself stays on show, wiped.
    EXPECT_FALSE(ws->getDesk()->isVisible());
    EXPECT_EQ(ws->getItemPanel()->getParent(), nullptr);
    EXPECT_TRUE(nail()->isVisible());
    // Gives a slide that the reset may have started time to finish before the pan's place is
    // compared.
    advance(0.3f);
    EXPECT_EQ(ws->getPanHolder()->getPosition(), panOut());
}

TEST_F(WorkspaceTest, WithoutItsLayoutTheWorkspaceIsNotBuilt) {
    // Replaces the whole search list with a folder that does not exist, so the layout written by
    // SetUp is no longer found. The workspace built in SetUp is not affected; a second one is
    // attempted here.
    stage::FileUtils::getInstance()->setSearchPaths({scratchDir() + "nothing-here"});
    EXPECT_EQ(SingleFingerBase::create(), nullptr);
}
