// Questions, buttons and views as a child meets them on the make and loading screens: a dialog
// takes every touch from the moment it shows, one question at a time, a double tap never skips
// a view, the shape panel can come back, and the apply button asks before it replaces work.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Depends/extend/KDDialog.h"
#include "Depends/extend/KDGameControllerBase.h"
#include "framework/DisplayMetrics.h"
#include "item_pictures.h"
#include "layer/DecoSprite.h"
#include "layer/FoldMenu.h"
#include "layer/GameLayer.h"
#include "layer/HomeLayer.h"
#include "layer/ItemCatalogue.h"
#include "layer/Loadinglayer.h"
#include "layer/NailNode.h"
#include "layer/PalmLayer.h"
#include "layer/PicturesAhead.h"
#include "layer/SingleFingerBase.h"
#include "support/headless.h"

using namespace stage;

namespace {

// Runs the make and loading screens under a test director and plays them mainly by tapping widgets
// at the place where they lie on screen. Helpers look up a button or nail, tap its middle and
// advance time until the animation is over; the tests then read which view is visible, how many
// dialogs are open and what the nails hold. openMakeScreen() has to come before the helpers that
// go through m_game. Waiting times are part of the checks, since several tests tap on purpose
// while something still moves.
class ViewsTest : public test_support::HeadlessTest {
public:
    void SetUp() override {
        HeadlessTest::SetUp();
        pavoFramework::applyDisplayMetrics(pavoFramework::computeDisplayMetrics(
            frameSize(), Size(640, 960), false, TargetPlatform::LINUX, 0));
        kids::KDDialog::m_strStudioJsonPath = "config/popup.json";
        kids::KDDialog::DefaultInitType = kids::KDDialog::kInitTypeStudio;
        // The controller is a singleton and one test switches the sound, so the state is set again
        // before each test.
        kids::KDGameControllerBase::getInstance()->setSoundState(true);
        GameLayer::setFirstFingerFlag(false);
    }
    void show(Scene* scene) {
        ASSERT_NE(scene, nullptr);
        director()->replaceScene(scene);
        // The new scene is only running after the director has drawn on, so running() can be asked
        // once these frames are over.
        step(2);
    }
    void openMakeScreen() {
        GameLayer* game = GameLayer::create();
        ASSERT_NE(game, nullptr);
        show(game->createScene());
        m_game = game;
        advance(0.6f);  // the shape panel slides in
    }
    template <typename T>
    T* running() {
        // Looks only at the direct children of the running scene and gives null if none has the
        // type. That tells the tests which screen is up.
        Scene* scene = director()->getRunningScene();
        if (!scene) return nullptr;
        for (Node* child : scene->getChildren()) {
            if (T* layer = dynamic_cast<T*>(child)) return layer;
        }
        return nullptr;
    }
    void tapAt(const Vec2& p) { tap(p.x, p.y); }
    Vec2 widget(Node* root, const std::string& name) {
        Node* node = ui::seekWidgetByName(root, name);
        EXPECT_NE(node, nullptr) << name;
        // A missing widget is reported, and the far-off point makes the tap that follows hit
        // nothing instead of crashing on null.
        return node ? item_test::centreOf(node) : Vec2(-1000, -1000);
    }
    Vec2 menuItem(int tag) {
        Node* item = m_game->getFoldMenu()->getItemsMenu()->getChildByTag(tag);
        EXPECT_NE(item, nullptr) << tag;
        return item ? item_test::centreOf(item) : Vec2(-1000, -1000);
    }
    void openFoldMenu() {
        tapAt(item_test::centreOf(m_game->getFoldMenu()->getToggle()));
        advance(0.6f);
        ASSERT_TRUE(m_game->getFoldMenu()->isFoldOpen());
    }
    int dialogs() const {
        int n = 0;
        // Each match adds 1. A dialog that is shrinking away still counts for as long as it is a
        // child of the layer.
        for (Node* child : m_game->getChildren()) n += dynamic_cast<kids::KDDialog*>(child) != nullptr;
        return n;
    }
    kids::KDDialog* dialog() const {
        for (Node* child : m_game->getChildren()) {
            if (auto* d = dynamic_cast<kids::KDDialog*>(child)) return d;
        }
        return nullptr;
    }
    // Taps yes or no once the dialog has grown, and waits until it has gone.
    void answer(bool yes) {
        // The dialog grows first, and its buttons are looked up and tapped where they lie once it
        // has its full size.
        advance(0.4f);
        ASSERT_NE(dialog(), nullptr);
        tapAt(widget(dialog()->getStudioRoot(), yes ? "popup_btn_yes" : "popup_btn_no"));
        advance(0.5f);
    }
    bool soundOn() const { return kids::KDGameControllerBase::getInstance()->getSoundState(); }
    // Into the close-up of a finger by tapping its nail on the hand.
    void tapNail(int finger) {
        Node* nail = m_game->getPalm()->getNailByType(finger);
        // The nail's position is in its parent's coordinates, so the parent does the conversion.
        // The hand must be showing when this is called.
        tapAt(nail->getParent()->convertToWorldSpace(nail->getPosition()));
        advance(0.6f);
        ASSERT_FALSE(m_game->getPalm()->isVisible()) << "in the close-up of finger " << finger;
    }
    // Where a button of the close-up lies on screen.
    Vec2 closeUp(const std::string& name) {
        Node* node = m_game->getWorkspace()->getUIChildByName(name);
        EXPECT_NE(node, nullptr) << name;
        return node ? item_test::centreOf(node) : Vec2(-1000, -1000);
    }

    // Not owned: the running scene holds the layer. It stays null in tests that do not call
    // openMakeScreen().
    GameLayer* m_game = nullptr;
};

TEST_F(ViewsTest, ADialogTakesEveryTouchWhileItGrowsAndShrinks) {
    openMakeScreen();
    openFoldMenu();
    const Vec2 soundItem = menuItem(GameLayer::kSoundItemTag);
    struct Case {
        const char* when;
        bool answerFirst;  // tap during the shrink after an answer, else during the growth
    } cases[] = {{"two frames after show", false}, {"while it shrinks away", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        // Read again in each round, because a round that passes ends with the sound switched over.
        const bool before = soundOn();
        pressBack();
        ASSERT_EQ(dialogs(), 1);
        if (c.answerFirst) {
            advance(0.4f);
            tapAt(widget(dialog()->getStudioRoot(), "popup_btn_no"));
        }
        // Counts from the back key in the first case and from the tap on "no" in the second, so
        // the next tap falls into the growth or the shrink.
        step(2);
        tapAt(soundItem);
        step(1);
        EXPECT_EQ(soundOn(), before) << "the sound button behind the dialog did not take the tap";
        advance(0.6f);
        // In the first case the dialog is still open and needs an answer. In the second it was
        // answered already and has had time to go.
        if (!c.answerFirst) answer(false);
        ASSERT_EQ(dialogs(), 0);
        // Also proves that the point really lies on the sound button, without which the unchanged
        // sound above would mean nothing.
        tapAt(soundItem);
        step(1);
        EXPECT_NE(soundOn(), before) << "with the dialog gone the same tap reaches the button";
    }
}

TEST_F(ViewsTest, OneQuestionAtATime) {
    openMakeScreen();
    openFoldMenu();
    struct Case {
        const char* what;
        int firstTag, secondTag;
    } cases[] = {
        {"double tap on reset", GameLayer::kResetItemTag, GameLayer::kResetItemTag},
        {"reset, then home at once", GameLayer::kResetItemTag, GameLayer::kHomeItemTag},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tapAt(menuItem(c.firstTag));
        step(1);
        tapAt(menuItem(c.secondTag));
        step(1);
        // Calls the menu handler directly, past the dialog that takes the touches. The handler
        // itself must refuse a second question, and so must the back key on the next line.
        m_game->foldMenuCallBack(m_game->getFoldMenu()->getItemsMenu()->getChildByTag(c.secondTag));
        pressBack();
        EXPECT_EQ(dialogs(), 1) << "a second request while the question is open is ignored";
        answer(false);
        // A second question that had only been queued would show up here after the first answer.
        EXPECT_EQ(dialogs(), 0) << "one answer is enough";
        EXPECT_EQ(running<GameLayer>(), m_game);
    }
}

TEST_F(ViewsTest, ADoubleTapDoesNotSkipAView) {
    openMakeScreen();
    tapNail(1);
    // The hand button of the close-up lies where the ring button of the hand view lies.
    const Vec2 hand = closeUp("public_btn_hand");
    const Vec2 ring = widget(m_game->getStudioRoot(), "public_btn_ring");
    // The test relies on this overlap: one point serves for both taps, the first on the hand
    // button and the second on the ring button.
    ASSERT_LT(hand.distance(ring), 30);
    struct Case {
        const char* what;
        int framesBetween;
        bool decorateOpens;
    } cases[] = {{"a double tap", 6, false}, {"a second tap after a pause", 30, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // After the first case the hand is showing, so the close-up has to be opened again. The
        // wait keeps this tap clear of the one that ended the case before.
        if (!m_game->getWorkspace()->isVisible()) {
            advance(0.4f);
            tapNail(1);
        }
        tapAt(hand);
        ASSERT_TRUE(m_game->getPalm()->isVisible()) << "back on the hand";
        step(c.framesBetween);
        tapAt(hand);
        step(1);
        EXPECT_EQ(m_game->getDecorateLayer()->isVisible(), c.decorateOpens);
        // Asks for the real state, not the expected one, so the decorate view is also left when
        // the check above has failed.
        if (m_game->getDecorateLayer()->isVisible()) {
            advance(0.6f);
            tapAt(widget(m_game->getDecorateLayer(), "public_btn_hand"));
            advance(0.6f);
        }
    }
}

TEST_F(ViewsTest, TheShapePanelComesBackOnATapOnTheEmptyDesk) {
    openMakeScreen();
    Node* panel = ui::seekWidgetByName(m_game->getStudioRoot(), "select_finger");
    ASSERT_NE(panel, nullptr);
    tapNail(3);  // before any shape was chosen
    tapAt(closeUp("public_btn_hand"));
    advance(0.6f);
    ASSERT_TRUE(m_game->getPalm()->isVisible());
    EXPECT_FALSE(panel->isVisible()) << "gone with the first close-up";
    // The desk beside the hand, with nothing on it.
    const Vec2 desk(600, 420);
    touchDown(desk.x, desk.y);
    touchMove(desk.x + 40, desk.y);
    // Down and up both lie on the empty desk, 40 units apart, so only the distance tells this
    // touch from a tap.
    touchUp(desk.x + 40, desk.y);
    step(1);
    EXPECT_FALSE(panel->isVisible()) << "a swipe is no tap";
    tapAt(desk);
    advance(0.8f);
    EXPECT_TRUE(panel->isVisible());
    tapAt(widget(m_game->getStudioRoot(), "finger_3"));
    step(2);
    // The buttons count from 1 and the shape index from 0, so "finger_3" gives 2.
    EXPECT_EQ(m_game->getWorkspace()->getShapeIndex(), 2) << "the shape can be changed again";
}

TEST_F(ViewsTest, ApplyToAllAsksFirstOnlyWhenItWouldReplaceWork) {
    openMakeScreen();
    SingleFingerBase* ws = m_game->getWorkspace();
    // Read once, before any close-up is open. The taps below rely on the button lying at the same
    // place when it is shown.
    const Vec2 apply = closeUp("public_btn_apply");
    struct Case {
        const char* what;
        bool workOnFinger2;
        bool asks;
        bool yes;
    } cases[] = {
        {"nothing on the other nails", false, false, false},
        {"a gem on finger 2, the child says no", true, true, false},
        {"a gem on finger 2, the child says yes", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int f = 1; f <= 5; ++f) ws->getNail(f)->reset();
        if (c.workOnFinger2) {
            tapNail(2);
            // Finger 2 gets item 0 and finger 1 gets item 1, so the picture file later tells whose
            // gem is on finger 2.
            ws->onItemClick("deco", 0);
            tapAt(closeUp("public_btn_hand"));
            advance(0.6f);
        }
        tapNail(1);
        ws->onItemClick("deco", 1);
        tapAt(apply);
        step(2);
        EXPECT_EQ(dialogs(), c.asks ? 1 : 0);
        if (c.asks) {
            EXPECT_EQ(ws->getNail(2)->getDecoSprites().size(), 1u) << "nothing replaced before the answer";
            answer(c.yes);
        } else {
            advance(0.6f);
        }
        // With no question the copy is made at once, otherwise only after a yes. The three cases
        // give true, false and true.
        const bool applied = !c.asks || c.yes;
        EXPECT_EQ(m_game->getPalm()->isVisible(), applied) << "applying goes back to the hand";
        // One gem is there whether it was replaced or kept, so the count proves little and the
        // picture file decides.
        ASSERT_EQ(ws->getNail(2)->getDecoSprites().size(), 1u);
        EXPECT_EQ(
            ws->getNail(2)->getDecoSprites()[0]->getFile(),
            applied ? ws->getNail(1)->getDecoSprites()[0]->getFile() : ItemCatalogue::picturePath("deco", 0));
        // After a no the close-up stays open. The next round starts by tapping a nail on the hand,
        // so it has to go back first.
        if (!applied) {
            tapAt(closeUp("public_btn_hand"));
            advance(0.6f);
        }
    }
}

TEST_F(ViewsTest, NailsOnTheHandAreAveragedNotSampledWhenShrunk) {
    // A nail of one-texel black and white stripes: shrunk to a fifth, every screen pixel should
    // show the mean grey, not whichever stripe a sample happened to fall on.
    auto* hand = PalmLayer::create();
    ASSERT_NE(hand, nullptr);
    scene()->addChild(hand);
    Node* button = hand->getNailByType(3);
    const Size size = button->getContentSize();
    const int w = int(size.width), h = int(size.height);
    std::vector<uint8_t> stripes(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &stripes[(size_t(y) * size_t(w) + size_t(x)) * 4];
            // Odd columns are white and even ones black, which gives a mean of 127.5.
            const uint8_t v = (x % 2) ? 255 : 0;
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    }
    RefPtr<Image> image(new Image());
    // The RefPtr took its own reference, so this drops the one from `new` and leaves the RefPtr as
    // the only owner. The texture below is handled the same way.
    image->release();
    ASSERT_TRUE(image->initWithRawData(stripes.data(), w, h, true));
    RefPtr<Texture2D> texture(new Texture2D());
    texture->release();
    ASSERT_TRUE(texture->initWithImage(image.get()));
    RenderTexture* canvas = RenderTexture::create(w, h);
    ASSERT_NE(canvas, nullptr);
    Sprite* picture = Sprite::createWithTexture(texture.get());
    picture->setPosition(Vec2(w / 2.0f, h / 2.0f));
    canvas->begin();
    // The sprite is drawn between begin() and end(), so it lands on the canvas and not on the
    // screen.
    picture->visit(director()->getRenderer());
    canvas->end();
    hand->appNailToPalm(canvas, 3);
    EXPECT_EQ(button->getContentSize(), size) << "the nail keeps its place and size on the hand";
    step(1);
    const Vec2 centre = button->getParent()->convertToWorldSpace(button->getPosition());
    int lowest = 255, highest = 0;
    for (int dy = -6; dy <= 6; dy += 2) {
        // Steps one pixel across the stripes but two along them, as the colour changes only from
        // left to right.
        for (int dx = -6; dx <= 6; ++dx) {
            const int r = readPixel(centre.x + dx, centre.y + dy).r;
            lowest = std::min(lowest, r);
            highest = std::max(highest, r);
        }
    }
    // Picking single texels would give both 0 and 255, a spread of 255, while averaged pixels lie
    // close together.
    EXPECT_LT(highest - lowest, 64) << "an even grey, not stripes and speckles";
    // Needed beside the spread check, which a plain black or white nail would pass with 0. The
    // middle must lie between 104 and 152.
    EXPECT_NEAR((lowest + highest) / 2, 128, 24);
}

TEST_F(ViewsTest, YesToTheBackQuestionOnTheLoadingScreenGoesHome) {
    show(Loadinglayer::scene());
    Loadinglayer* loading = running<Loadinglayer>();
    ASSERT_NE(loading, nullptr);
    pressBack();
    advance(0.4f);
    // There is no make screen here, so dialog() cannot be used and the question comes from the
    // layer base instead.
    kids::KDDialog* question = LayerBase::getBackKeyDialog();
    ASSERT_NE(question, nullptr);
    tapAt(widget(question->getStudioRoot(), "popup_btn_yes"));
    advance(0.5f);
    EXPECT_NE(running<HomeLayer>(), nullptr) << "well before the bear has finished (3.84 s)";
    // Brings the time since the back key to about 4.4 s, past the end of the bear at 3.84 s, so a
    // scene change still waiting on it would have happened by now.
    advance(3.5f);
    EXPECT_NE(running<HomeLayer>(), nullptr) << "and the home screen is not replaced again";
    // The loading pictures are looked up in the texture cache by name, and null means that the
    // cache has let them go.
    for (const std::string& name : allLoadingPictures())
        EXPECT_EQ(director()->getTextureCache()->getTextureForKey(name), nullptr) << name << " is not kept";
}

}  // namespace
