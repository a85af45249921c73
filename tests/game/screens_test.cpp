// The four screens driven the way a player drives them: taps on the layout's own widgets
// (found by name, so the tests follow the layouts), the back key, and time.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Depends/extend/KDDialog.h"
#include "Depends/extend/KDGameControllerBase.h"
#include "STSystemFunction.h"
#include "SystemFunctionManager.h"
#include "framework/DisplayMetrics.h"
#include "layer/FoldMenu.h"
#include "layer/FrameCopy.h"
#include "layer/GameLayer.h"
#include "layer/HomeLayer.h"
#include "layer/Loadinglayer.h"
#include "layer/PalmLayer.h"
#include "layer/PicturesAhead.h"
#include "layer/ShareLayer.h"
#include "layer/SingleFingerBase.h"
#include "layer/WholeControSlider.h"
#include "support/headless.h"

using namespace stage;

namespace {

// Stands in for the device behind the system functions. The SD card is an ordinary folder, so a
// saved photo can be read back from disk, and the remaining requests do nothing.
class FolderPlatform : public STSystemFunction {
public:
    // Has to be set before a photo is saved. SetUp points it into the scratch folder, and photos()
    // looks below the same path.
    std::string root;
    std::string getSdCardPath() override { return root; }
    void refreshDCIM(const std::string&) override {}
    void showMoreGame() override {}
    void newsBlast() override {}
    void endSession() override {}
};

// Fixture for the screen tests: it fixes the display size and the game's shared flags, records the
// sounds played, and offers helpers that find and tap widgets. Sounds pile up in m_sounds for a
// whole test, so a test that wants the sounds of one step clears the list or compares counts
// before and after.
class ScreensTest : public test_support::HeadlessTest {
public:
    // The base set-up comes first because the frame size and the scratch folder are taken from it.
    // The flags set here are shared by the whole process, not held by one screen, so without this
    // a test's result would depend on which tests ran before it.
    void SetUp() override {
        HeadlessTest::SetUp();
        // The layouts are laid out against 640 x 960, whatever the frame size of the headless view
        // is.
        pavoFramework::applyDisplayMetrics(pavoFramework::computeDisplayMetrics(
            frameSize(), Size(640, 960), false, TargetPlatform::LINUX, 0));
        kids::KDDialog::m_strStudioJsonPath = "config/popup.json";
        kids::KDDialog::DefaultInitType = kids::KDDialog::kInitTypeStudio;
        kids::KDGameControllerBase::getInstance()->setSoundState(true);
        // Arms the first-entry voice again. An earlier test that opened the home screen would
        // otherwise have used it up.
        HomeLayer::setFirstEntry(true);
        GameLayer::setFirstFingerFlag(true);
        m_platform.root = scratchDir() + "photos";
        // The manager is handed the address of a member, so the platform has to be unregistered
        // before the fixture is destroyed.
        SystemFunctionManager::getInstance()->registerPlatform(&m_platform);
        // The observer captures this fixture and has to be removed in TearDown for the same
        // reason. The second argument is ignored; just the file name is kept.
        AudioEngine::getInstance()->setPlayObserver(
            [this](const std::string& file, bool) { m_sounds.push_back(file); });
    }
    // Cuts both links into this object, the sound observer and the platform, while it still
    // exists, and then lets the base class tear down the rest.
    void TearDown() override {
        AudioEngine::getInstance()->setPlayObserver(nullptr);
        SystemFunctionManager::getInstance()->unregisterPlatform(&m_platform);
        HeadlessTest::TearDown();
    }

    // Replaces whatever runs with the scene and lets it enter.
    void show(Scene* scene) {
        // A failed ASSERT in a helper leaves the helper alone and the test goes on. That is why
        // the tests check runningLayer() again after calling show().
        ASSERT_NE(scene, nullptr);
        director()->replaceScene(scene);
        step(2);
    }
    Node* find(Node* root, const std::string& name) { return ui::seekWidgetByName(root, name); }
    // Taps the middle of a node as it lies on screen.
    void tapNode(Node* node) {
        // The middle is worked out in the node's own space and then converted, so position, scale
        // and parents are taken into account. A node of 100 x 40 is tapped at its local point (50,
        // 20).
        ASSERT_NE(node, nullptr);
        const Size s = node->getContentSize();
        const Vec2 p = node->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
        tap(p.x, p.y);
        step(1);
    }
    // Looks the widget up below root by its layout name. If the name is missing, the failure
    // message carries it, which points straight at a renamed or removed widget.
    void tapWidget(Node* root, const std::string& name) {
        Node* node = find(root, name);
        ASSERT_NE(node, nullptr) << name;
        tapNode(node);
    }
    // Counts exact matches of the file name since the list was last cleared; each comparison adds
    // 0 or 1.
    int soundCount(const std::string& file) const {
        int n = 0;
        for (const auto& s : m_sounds) n += (s == file);
        return n;
    }
    // Returns the full paths of the entries in the "Glimmerly" folder below the platform's root.
    // With the error code passed in, a folder that does not exist gives an empty list instead of
    // an exception. The order of the entries is unspecified, so an index is meaningful just when
    // there is a single photo.
    std::vector<std::string> photos() const {
        std::vector<std::string> found;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(m_platform.root + "/Glimmerly", ec)) {
            found.push_back(e.path().string());
        }
        return found;
    }
    // Looks through the direct children of the running scene and returns the first one of type T
    // or derived from it. Null means that no scene runs or that another screen is showing, so the
    // tests use it to prove absence as well as presence.
    template <typename T>
    T* runningLayer() {
        Scene* running = director()->getRunningScene();
        if (!running) return nullptr;
        for (Node* child : running->getChildren()) {
            if (T* layer = dynamic_cast<T*>(child)) return layer;
        }
        return nullptr;
    }
    // Dialog children of a node.
    static int dialogCount(Node* parent) {
        // Counts direct children only; a dialog placed deeper in the tree would not be seen.
        int n = 0;
        for (Node* child : parent->getChildren()) n += dynamic_cast<kids::KDDialog*>(child) != nullptr;
        return n;
    }
    // Taps the positive or negative button of the dialog on `parent`, once it has grown.
    void answer(Node* parent, bool positive) {
        // The button is tapped where it lies on screen, so the dialog has to reach its full size
        // first.
        advance(0.5f);
        for (Node* child : parent->getChildren()) {
            if (auto* dialog = dynamic_cast<kids::KDDialog*>(child)) {
                tapWidget(dialog->getStudioRoot(), positive ? "popup_btn_yes" : "popup_btn_no");
                // Gives the dialog time to close. The home screen test expects a dialog count of 0
                // straight after this call.
                advance(0.6f);
                // The dialog has left the parent's children during the wait above, so the loop
                // must not continue over a list that has changed under it.
                return;
            }
        }
        // Reached just when no child is a dialog. It ends this helper, not the calling test.
        FAIL() << "no dialog to answer";
    }

    FolderPlatform m_platform;
    std::vector<std::string> m_sounds;
};

TEST_F(ScreensTest, LoadingHandsOverToHomeAfterThePawChain) {
    show(Loadinglayer::scene());
    // 3.7 s stays just short of the hand-over at 3.84 s, and the next 0.3 s reaches 4.0 s, just
    // past it. Changing the length of the paw chain means moving both waits.
    advance(3.7f);
    EXPECT_NE(runningLayer<Loadinglayer>(), nullptr) << "still loading just before 3.84 s";
    advance(0.3f);
    EXPECT_EQ(runningLayer<Loadinglayer>(), nullptr);
    EXPECT_NE(runningLayer<HomeLayer>(), nullptr);
}

// The paw sheets are the game's biggest pictures: each leaves the texture cache once it has
// played, and the make screen's pictures are decoded only once the loading screen is gone.
TEST_F(ScreensTest, LoadingLetsGoOfEachSheetOnceItHasPlayedAndTheMakeScreensPicturesComeAfter) {
    TextureCache* cache = director()->getTextureCache();
    // Looks the picture up by name without asking for it to be loaded, so the question does not
    // alter the answer.
    auto cached = [cache](const std::string& name) { return cache->getTextureForKey(name) != nullptr; };
    show(Loadinglayer::scene());
    // The cache is sampled at about 1.0, 1.4, 2.6 and 4.0 s from the start. The first three fall
    // inside the loading screen and the last one after the hand-over, so these times depend on the
    // length of each animation.
    advance(1.0f);
    EXPECT_TRUE(cached("loading/left.png"));
    EXPECT_TRUE(cached("loading/right1.png")) << "decoded while the left paw waves";
    EXPECT_TRUE(cached("bg/bg_home.jpg"));
    EXPECT_FALSE(cached("loading/right2.png")) << "waits for the left paw's sheet to go";
    EXPECT_FALSE(cached("bg/bg_make.jpg"));
    advance(0.4f);
    EXPECT_FALSE(cached("loading/left.png")) << "the left paw has played";
    advance(1.2f);
    EXPECT_FALSE(cached("loading/right1.png"));
    EXPECT_FALSE(cached("loading/eye_animation.png"));
    EXPECT_TRUE(cached("loading/right2.png"));
    EXPECT_FALSE(cached("bg/bg_make.jpg")) << "not while the loading screen still plays";
    advance(1.4f);
    // The home screen has to be up before the preloading is drained. The loop below runs frames
    // until uploadPreloaded reports nothing more to do, so both lists are then judged in their
    // final state.
    ASSERT_NE(runningLayer<HomeLayer>(), nullptr);
    while (cache->uploadPreloaded(0)) step(1);
    for (const std::string& name : allLoadingPictures()) EXPECT_FALSE(cached(name)) << name;
    for (const std::string& name : makeScreenPictures()) EXPECT_TRUE(cached(name)) << name;
}

// After its sheet has gone, a paw's holder shows the same last frame, from a copy of it: the
// same pixels on screen, here scaled and off the pixel grid as the loading screen draws it.
TEST_F(ScreensTest, ACopyOfASheetsFrameShowsTheSamePixelsAsTheFrameItself) {
    Texture2D* sheet = director()->getTextureCache()->addImage("loading/left.png");
    ASSERT_NE(sheet, nullptr);
    // Cells are 480 x 420. Column 6, counted from 0, starts at 6 * 480 = 2880, and 420 down is the
    // second row. The RefPtr keeps the frame alive over the frames stepped in shown().
    RefPtr<SpriteFrame> frame(SpriteFrame::createWithTexture(sheet, Rect(6 * 480, 420, 480, 420)));
    RefPtr<SpriteFrame> copy(copyFrameToOwnTexture(frame.get()));
    ASSERT_TRUE(copy);
    // The copy must sit in a texture of its own, exactly one cell big. If it still pointed at the
    // sheet, the sheet could not be freed.
    EXPECT_NE(copy->getTexture(), sheet);
    EXPECT_EQ(copy->getTexture()->getPixelsWide(), 480);
    EXPECT_EQ(copy->getTexture()->getPixelsHigh(), 420);

    // Draws one frame alone in the scene and returns the pixels of the whole view. Position and
    // scale are the same for both calls, so a difference can come from the frame's texture alone.
    // The fractional position and uneven scale make the drawing sample between pixels, where a
    // wrong edge or offset in the copy would show.
    auto shown = [this](SpriteFrame* f) {
        scene()->removeAllChildren();
        Sprite* sprite = Sprite::createWithSpriteFrame(f);
        sprite->setPosition(Vec2(300.3f, 480.6f));
        sprite->setScale(1.125f, 1.185f);
        scene()->addChild(sprite);
        step(1);
        Image* image = view()->captureFrame();
        // The bytes are copied out before the image that owns them is released.
        std::vector<uint8_t> pixels(image->getData(), image->getData() + image->getDataLen());
        image->release();
        return pixels;
    };
    const std::vector<uint8_t> fromSheet = shown(frame.get());
    // Two black pictures would also be equal, so the test first makes sure something was drawn.
    // Pixels are four bytes each; the first three are added as ints, so the sum cannot wrap, and
    // the fourth is left out.
    size_t painted = 0;
    for (size_t i = 0; i < fromSheet.size(); i += 4)
        painted += fromSheet[i] + fromSheet[i + 1] + fromSheet[i + 2] > 0;
    EXPECT_GT(painted, 10000u) << "the frame shows the bear's arm";
    EXPECT_TRUE(shown(copy.get()) == fromSheet);

    // A frame off the pixel grid cannot be copied exactly, so it is not copied.
    RefPtr<SpriteFrame> between(SpriteFrame::createWithTexture(sheet, Rect(10.5f, 0, 100, 100)));
    // The left edge at 10.5 cuts through the middle of a pixel. The result has to be null, so
    // callers must be ready to keep the original frame.
    EXPECT_FALSE(RefPtr<SpriteFrame>(copyFrameToOwnTexture(between.get())));
}

TEST_F(ScreensTest, HomeSaysItsNameOnlyOnTheFirstEntryAndAsksOnceBeforeExit) {
    show(HomeLayer::scene());
    HomeLayer* home = runningLayer<HomeLayer>();
    ASSERT_NE(home, nullptr);
    // SetUp armed the first-entry flag, so the voice is expected here exactly once, together with
    // the music.
    EXPECT_EQ(soundCount("update_v11/Shimmerly.mp3"), 1);
    EXPECT_EQ(soundCount("bg/piano-bar.mp3"), 1);

    // Play pushes the make screen; coming back plays the music again but not the voice.
    tapWidget(home->getStudioRoot(), "home_btn_play");
    step(2);
    ASSERT_NE(runningLayer<GameLayer>(), nullptr);
    // Starts the counts afresh, so that the sounds below belong to the return and not to the first
    // entry.
    m_sounds.clear();
    director()->popScene();
    step(2);
    // The same pointer shows that the home screen waited under the make screen and was not built
    // anew.
    EXPECT_EQ(runningLayer<HomeLayer>(), home);
    EXPECT_EQ(soundCount("update_v11/Shimmerly.mp3"), 0) << "the voice is for the first entry only";
    EXPECT_EQ(soundCount("bg/piano-bar.mp3"), 1);

    // The second press comes while the question is already open and must not stack another one on
    // top.
    pressBack();
    step(1);
    pressBack();
    step(1);
    EXPECT_EQ(dialogCount(home), 1);
    answer(home, false);
    EXPECT_EQ(dialogCount(home), 0);
    EXPECT_EQ(runningLayer<HomeLayer>(), home) << "NO keeps the game running";
    pressBack();
    step(1);
    EXPECT_EQ(dialogCount(home), 1) << "the next back key asks again";
}

// A screen covered by another is not drawn: its full-screen backgrounds go while it is covered
// and come back, the same picture at the same size, when it shows again.
TEST_F(ScreensTest, CoveredScreensLetGoOfTheirBackgroundsUntilTheyShowAgain) {
    TextureCache* cache = director()->getTextureCache();
    auto cached = [cache](const std::string& name) { return cache->getTextureForKey(name) != nullptr; };
    show(HomeLayer::scene());
    HomeLayer* home = runningLayer<HomeLayer>();
    ASSERT_NE(home, nullptr);
    const Vec2 corner(20, 20);  // background there, no button
    // Taken before the home screen is covered, to compare with the same point once its background
    // has been loaded again.
    const Color4B homeCorner = readPixel(corner.x, corner.y);
    tapWidget(home->getStudioRoot(), "home_btn_play");
    step(2);
    GameLayer* game = runningLayer<GameLayer>();
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(cached("bg/bg_home.jpg"));
    advance(0.6f);  // the make screen takes taps again

    // The make screen under the photo screen, from the decorate view.
    tapWidget(game->getStudioRoot(), "public_btn_ring");
    advance(0.6f);
    ASSERT_TRUE(cached("bg/bg_make.jpg"));
    // Remembered because a sprite that loses its texture could come back with another size and
    // shift the layout around it.
    const Size makeSize = game->getBackground()->getContentSize();
    tapWidget(game->getDecorateLayer(), "public_btn_next");
    step(2);
    ShareLayer* share = runningLayer<ShareLayer>();
    ASSERT_NE(share, nullptr);
    EXPECT_FALSE(cached("bg/bg_make.jpg")) << "neither the decorate view nor the close-up keeps it";
    EXPECT_FALSE(cached(PalmLayer::kHandPicture));
    EXPECT_FALSE(cached("gelnail/finger.png"));

    tapWidget(share->getStudioRoot(), "public_btn_hand");
    step(2);
    ASSERT_EQ(runningLayer<GameLayer>(), game);
    // Checked for null first: if the texture were neither restored nor cached, the next line would
    // compare two null pointers and pass.
    ASSERT_NE(game->getBackground()->getTexture(), nullptr);
    EXPECT_EQ(game->getBackground()->getTexture(), cache->getTextureForKey("bg/bg_make.jpg"));
    EXPECT_EQ(game->getBackground()->getContentSize(), makeSize);
    ASSERT_NE(game->getWorkspace()->getBackground()->getTexture(), nullptr);
    // The make screen and the close-up share one background texture, so both have to be given the
    // reloaded one.
    EXPECT_EQ(game->getWorkspace()->getBackground()->getTexture(), game->getBackground()->getTexture());
    EXPECT_EQ(game->getPalm()->getHand()->getTexture(), cache->getTextureForKey(PalmLayer::kHandPicture));
    EXPECT_EQ(game->getWorkspace()->getFinger()->getTexture(), cache->getTextureForKey("gelnail/finger.png"));
    // Rules out that the line above matched null with null.
    EXPECT_NE(game->getWorkspace()->getFinger()->getTexture(), nullptr);

    director()->popScene();
    step(2);
    ASSERT_EQ(runningLayer<HomeLayer>(), home);
    EXPECT_TRUE(cached("bg/bg_home.jpg"));
    // The cache check shows that the picture is loaded, and the pixel shows that it is really
    // drawn again in its old place.
    EXPECT_EQ(readPixel(corner.x, corner.y), homeCorner);
}

// The open exit question belongs to its home screen: when the screen goes (the tests start a new
// one for every case), no pointer to the freed question stays, and the next home screen asks.
TEST_F(ScreensTest, AHomeScreenGoneWithItsQuestionOpenLeavesNoQuestionBehind) {
    show(HomeLayer::scene());
    pressBack();
    step(1);
    ASSERT_NE(HomeLayerBase::getExitDialog(), nullptr);
    // Destroys the home screen while its question is still open. The pointer behind
    // getExitDialog() is reached without any screen, so it outlives this one and has to be cleared
    // when the screen goes.
    director()->reset();
    EXPECT_EQ(HomeLayerBase::getExitDialog(), nullptr);

    show(HomeLayer::scene());
    HomeLayer* home = runningLayer<HomeLayer>();
    ASSERT_NE(home, nullptr);
    // A stale pointer would look like a question already open, and the back key would then ask
    // nothing.
    pressBack();
    step(1);
    EXPECT_EQ(dialogCount(home), 1);
}

// The game cannot go on without its home screen: a missing or broken "config/home.json" ends
// the run with a failure (and a line saying so) instead of an empty screen and a success.
TEST_F(ScreensTest, WithoutItsLayoutTheHomeScreenEndsTheRunWithAFailure) {
    struct Case {
        const char* what;
        const char* layout;  // nullptr: no file
    };
    // The second layout is JSON cut off in the middle of an object, so the file exists but cannot
    // be parsed.
    const Case cases[] = {{"a missing layout", nullptr}, {"a broken layout", "{\"root\": {\"type\": "}};
    for (const Case& c : cases) {
        // Each case gets its own folder, so the broken file of one cannot turn up in the other.
        const std::string root = scratchDir() + (c.layout ? "broken" : "missing");
        FileUtils::getInstance()->createDirectory(root + "/res-normal/config");
        if (c.layout)
            FileUtils::getInstance()->writeFileAtomically(root + "/res-normal/config/home.json", c.layout);
        FileUtils::getInstance()->setAssetsRoot(root);
        // The first case leaves an ended run and a log line behind. Reset and clearLog come before
        // each attempt so that the second case is not judged by those leftovers.
        director()->reset();
        clearLog();
        Scene* scene = HomeLayer::scene();
        // Even on failure the caller gets a scene, an empty one, and not null. The failure is
        // reported through the director's exit status.
        ASSERT_NE(scene, nullptr) << c.what;
        EXPECT_TRUE(scene->getChildren().empty()) << c.what;
        EXPECT_TRUE(director()->hasEnded()) << c.what;
        EXPECT_EQ(director()->getExitStatus(), 1) << c.what;
        EXPECT_TRUE(logged("the game cannot go on")) << c.what;
    }
}

TEST_F(ScreensTest, HomeMusicCheckBoxTogglesTheStoredSound) {
    // Overrides the value from SetUp, and has to come before the scene is built so that the check
    // box starts out from it.
    kids::KDGameControllerBase::getInstance()->setSoundState(false);
    show(HomeLayer::scene());
    HomeLayer* home = runningLayer<HomeLayer>();
    ASSERT_NE(home, nullptr);
    ASSERT_NE(home->getMusicCheckBox(), nullptr);
    EXPECT_TRUE(home->getMusicCheckBox()->isSelected()) << "selected means muted";
    tapNode(home->getMusicCheckBox());
    EXPECT_TRUE(kids::KDGameControllerBase::getInstance()->getSoundState());
    EXPECT_FALSE(home->getMusicCheckBox()->isSelected());
    EXPECT_EQ(soundCount("ui/button_common1.mp3"), 1);
}

// Adds a running make screen to the fixture, past its opening animation and ready for taps.
class MakeScreenTest : public ScreensTest {
public:
    void SetUp() override {
        ScreensTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // asked for here before going on.
        if (HasFatalFailure()) return;
        GameLayer* game = GameLayer::create();
        ASSERT_NE(game, nullptr);
        show(game->createScene());
        m_game = runningLayer<GameLayer>();
        // createScene() is called on an existing layer and has to put that same layer into the
        // scene, not a second one.
        ASSERT_EQ(m_game, game);
        advance(0.6f);  // the shape panel slides in
    }
    // Shapes count from 0 and the widgets from 1: chooseShape(1) taps "finger_2".
    void chooseShape(int shape) { tapWidget(m_game->getStudioRoot(), "finger_" + std::to_string(shape + 1)); }
    // Counts the tips by their tag, so other children of the tips layer do not disturb the number.
    int tipsShown() const {
        int n = 0;
        for (Node* child : m_game->getTipsLayer()->getChildren()) n += child->getTag() == GameLayer::kTipTag;
        return n;
    }
    // Belongs to the running scene, not to the fixture, so it is valid just as long as that screen
    // exists.
    GameLayer* m_game = nullptr;
};

TEST_F(MakeScreenTest, ANewShapeResetsTheLengthAndTheFirstLengthShowsFiveTips) {
    chooseShape(1);
    WholeControSlider* slider = m_game->getSlider();
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->getParent(), m_game) << "a shape tap shows the slider";
    // The length is set through the slider, as a player would do it, and has to arrive in the
    // workspace.
    slider->setvalue(2);
    EXPECT_EQ(m_game->getWorkspace()->getLengthIndex(), 2);
    EXPECT_EQ(tipsShown(), 5);
    EXPECT_EQ(soundCount("update_v11/Choose a nail.mp3"), 1);

    chooseShape(3);
    EXPECT_EQ(m_game->getWorkspace()->getShapeIndex(), 3);
    EXPECT_EQ(m_game->getWorkspace()->getLengthIndex(), 0) << "showing the slider resets the length";
    EXPECT_EQ(tipsShown(), 5) << "later length changes add no tips";
    EXPECT_EQ(soundCount("update_v11/Choose a nail.mp3"), 1);
}

TEST_F(MakeScreenTest, TappingANailRemovesOnlyItsTipAndApplyToAllRemovesEveryTip) {
    chooseShape(0);
    m_game->getSlider()->setvalue(1);
    ASSERT_EQ(tipsShown(), 5);
    // Opens the close-up for one nail: palm and workspace swap places, and 5 - 1 = 4 tips remain.
    m_game->onFingerSelect(3);
    EXPECT_FALSE(m_game->getPalm()->isVisible());
    EXPECT_TRUE(m_game->getWorkspace()->isVisible());
    EXPECT_EQ(tipsShown(), 4);
    EXPECT_EQ(soundCount("update_v11/Choose your polish color.mp3"), 1);

    m_game->getWorkspace()->applyToAll();
    // Waits for the change back to the palm before looking at it.
    advance(0.5f);
    EXPECT_TRUE(m_game->getPalm()->isVisible());
    EXPECT_EQ(tipsShown(), 0);
}

TEST_F(MakeScreenTest, OneRingAtATimeAndResetInTheDecorateViewTakesJewelleryOff) {
    tapWidget(m_game->getStudioRoot(), "public_btn_ring");
    ASSERT_TRUE(m_game->getDecorateLayer()->isVisible());
    m_game->onItemClick("ring", 2);
    m_game->onItemClick("ring", 4);
    m_game->onItemClick("bracelet", 1);
    // Two rings were chosen and the bracelet does not count, so a result of 1 means that the
    // second ring replaced the first.
    int rings = 0;
    for (Node* child : m_game->getPalm()->getChildren()) rings += child->getName() == "ring";
    EXPECT_EQ(rings, 1);
    m_game->onItemClick("ring", 0);
    EXPECT_EQ(m_game->getPalm()->getChildByName("ring"), nullptr) << "position 0 takes it off";
    // Puts a ring on again, so that the reset below has both a ring and a bracelet to take off.
    m_game->onItemClick("ring", 1);

    // Calls the menu's callback with the item found by its tag, so the test does not have to
    // unfold the menu first.
    m_game->foldMenuCallBack(m_game->getFoldMenu()->getItemsMenu()->getChildByTag(GameLayer::kResetItemTag));
    ASSERT_NE(m_game->getChildByName("reset"), nullptr);
    answer(m_game, true);
    EXPECT_EQ(m_game->getPalm()->getChildByName("ring"), nullptr);
    EXPECT_EQ(m_game->getPalm()->getChildByName("bracelet"), nullptr);
    EXPECT_EQ(runningLayer<GameLayer>(), m_game) << "the nails stay: the screen is not replaced";
}

TEST_F(MakeScreenTest, BackWithTheHomeDialogOpenOnlyPlaysItsSound) {
    m_game->foldMenuCallBack(m_game->getFoldMenu()->getItemsMenu()->getChildByTag(GameLayer::kHomeItemTag));
    ASSERT_NE(m_game->getChildByName("home"), nullptr);
    // Compared as a difference, because the sound may already have been played before the key.
    const int before = soundCount("ui/button_previous.mp3");
    EXPECT_FALSE(m_game->onKeyReleased());
    EXPECT_EQ(soundCount("ui/button_previous.mp3"), before + 1);
    EXPECT_EQ(m_game->getChildByName("back"), nullptr);
    EXPECT_EQ(dialogCount(m_game), 1);
}

TEST_F(MakeScreenTest, NextShowsTheHandOnTheShowScreenAndSavesOnePhotoPerDebounce) {
    tapWidget(m_game->getStudioRoot(), "public_btn_ring");
    m_game->onItemClick("ring", 1);
    advance(0.6f);
    Node* decorate = m_game->getDecorateLayer();
    tapWidget(decorate, "public_btn_next");
    step(2);
    ShareLayer* share = runningLayer<ShareLayer>();
    ASSERT_NE(share, nullptr);

    // Two presses within 0.5 s save one photo.
    Node* photo = find(share->getStudioRoot(), "share_btn_photo");
    tapNode(photo);
    tapNode(photo);
    EXPECT_EQ(photos().size(), 1u);
    ASSERT_EQ(share->getChildByTag(ShareLayer::kDialogTag) != nullptr, true) << "the result dialog";
    Image decoded;
    // Decoding the file proves that a complete picture was written, at the full size of the frame.
    ASSERT_TRUE(decoded.initWithImageFile(photos()[0]));
    EXPECT_EQ(decoded.getWidth(), int(frameSize().width));
    EXPECT_EQ(decoded.getHeight(), int(frameSize().height));

    // With the result dialog open, back and the hand button do nothing.
    pressBack();
    step(2);
    EXPECT_EQ(runningLayer<ShareLayer>(), share);
    answer(share, true);

    // The counter is shared by the share screens and may have been moved by an earlier one, so the
    // test starts from its current value and does not assume 0.
    const int counter = ShareLayer::getBackgroundCounter();
    for (int i = 0; i < 4; ++i) {
        tapWidget(share->getStudioRoot(), "share_btn_bg");
        // With a counter of 2 the four taps show pictures 3, 0, 1 and 2.
        const std::string expected = "bg_show" + std::to_string((counter + i + 1) % 4) + ".jpg";
        ASSERT_NE(share->getBackground()->getTexture(), nullptr);
        const std::string shown = share->getBackground()->getTexture()->getPath();
        // Compares just the end of the path, since the folder in front depends on where the
        // resources lie.
        EXPECT_EQ(shown.substr(shown.size() - expected.size()), expected);
        advance(0.6f);
    }
    // The counter itself keeps growing; the wrap to four pictures happens where the name is made.
    EXPECT_EQ(ShareLayer::getBackgroundCounter(), counter + 4);

    tapWidget(share->getStudioRoot(), "public_btn_hand");
    step(2);
    EXPECT_EQ(runningLayer<GameLayer>(), m_game);
    EXPECT_TRUE(m_game->getDecorateLayer()->isVisible()) << "back to the decorate view";
}

}  // namespace
