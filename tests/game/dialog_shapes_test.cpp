// A question is modal on every screen shape the game lays out in: a phone (9:16), a tall phone
// (9:21), a tablet (3:4) and a landscape window showing a 9:16 frame between bars. Each question
// is opened as a player opens it, and while it grows in and once it stands, the buttons at the
// screen's edges are tapped by name, with the screen's corners: nothing behind it may change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Depends/extend/KDDialog.h"
#include "Depends/extend/KDGameControllerBase.h"
#include "STSystemFunction.h"
#include "SystemFunctionManager.h"
#include "framework/DisplayMetrics.h"
#include "layer/FoldMenu.h"
#include "layer/GameLayer.h"
#include "layer/HomeLayer.h"
#include "layer/WholeControSlider.h"
#include "shell_support.h"
#include "support/headless.h"

using namespace stage;

namespace {

// A platform with every page, so the "more games" buttons are shown and can be tapped.
struct PagesPlatform : STSystemFunction {
    int pagesOpened = 0;
    std::string getSdCardPath() override { return ""; }
    void refreshDCIM(const std::string&) override {}
    void showMoreGame() override { ++pagesOpened; }
    void newsBlast() override {}
    void endSession() override {}
};

struct Shape {
    const char* name;
    Size frame;
    Size window;  // the window the frame is shown in
};

class DialogShapesTest : public test_support::HeadlessTest, public ::testing::WithParamInterface<Shape> {
public:
    Size frameSize() const override { return GetParam().frame; }

    void SetUp() override {
        HeadlessTest::SetUp();
        // What the launch does: metrics from the frame, the design resolution the screen's size.
        const pavoFramework::DisplayMetrics metrics = pavoFramework::computeDisplayMetrics(
            frameSize(), Size(640, 960), false, TargetPlatform::LINUX, 0);
        pavoFramework::applyDisplayMetrics(metrics);
        view()->setDesignResolutionSize(metrics.designResolution.width, metrics.designResolution.height,
                                        ResolutionPolicy::NO_BORDER);
        view()->setWindowSize(GetParam().window);
        kids::KDDialog::m_strStudioJsonPath = "config/popup.json";
        kids::KDDialog::DefaultInitType = kids::KDDialog::kInitTypeStudio;
        kids::KDGameControllerBase::getInstance()->setSoundState(true);
        HomeLayer::setFirstEntry(false);
        SystemFunctionManager::getInstance()->registerPlatform(&m_platform);
    }
    void TearDown() override {
        SystemFunctionManager::getInstance()->unregisterPlatform(&m_platform);
        HeadlessTest::TearDown();
    }

    static Node* findShown(Node* node, const std::string& name) {
        if (!node || !node->isVisible()) return nullptr;
        if (node->getName() == name) return node;
        for (Node* child : node->getChildren()) {
            if (Node* found = findShown(child, name)) return found;
        }
        return nullptr;
    }
    void tapNamed(const std::string& name) {
        Node* node = findShown(director()->getRunningScene(), name);
        if (!node) return;  // not on this screen now
        const Size s = node->getContentSize();
        const Vec2 p = node->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
        touchDown(p.x, p.y);
        step(1);
        touchUp(p.x, p.y);
        step(1);
        ++m_tapped;
    }
    // The buttons along the screen's edges, by name, and the screen's four corners.
    void tapEverythingAtTheEdges(const std::vector<std::string>& names) {
        for (const auto& name : names) tapNamed(name);
        const Size visible = director()->getVisibleSize();
        for (const Vec2& corner : {Vec2(4, 4), Vec2(visible.width - 4, 4), Vec2(4, visible.height - 4),
                                   Vec2(visible.width - 4, visible.height - 4)}) {
            tap(corner.x, corner.y);
            step(1);
        }
    }
    static int dialogCount(Node* parent) { return int(shell_test::dialogsOf(parent).size()); }
    void answerNo(kids::KDDialog* dialog) {
        Node* no = findShown(dialog, "popup_btn_no");
        ASSERT_NE(no, nullptr);
        const Size s = no->getContentSize();
        const Vec2 p = no->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
        tap(p.x, p.y);
        advance(0.6f);
    }
    static kids::KDDialog* dialogOf(Node* parent) {
        const std::vector<kids::KDDialog*> dialogs = shell_test::dialogsOf(parent);
        return dialogs.empty() ? nullptr : dialogs.front();
    }

    PagesPlatform m_platform;
    int m_tapped = 0;
};

const std::vector<std::string> kMakeScreenEdges = {
    "settings_toggle", "public_btn_more", "public_btn_ring", "finger_1", "finger_2", "finger_3", "finger_4"};

TEST_P(DialogShapesTest, TheMakeScreensQuestionsLetNothingThroughToTheScreenBehind) {
    GameLayer* game = GameLayer::create();
    ASSERT_NE(game, nullptr);
    director()->replaceScene(game->createScene());
    advance(0.6f);  // the shape panel slides in
    ASSERT_EQ(shell_test::runningLayer<GameLayer>(), game);

    // Each question as a player opens it: the back key, and the fold-out menu's home and reset.
    struct Question {
        const char* name;
        int menuItem;  // 0 for the back key
    };
    for (const Question& q : {Question{"back", 0}, Question{"home", GameLayer::kHomeItemTag},
                              Question{"reset", GameLayer::kResetItemTag}}) {
        SCOPED_TRACE(q.name);
        if (q.menuItem == 0) {
            pressBack();
        } else {
            tapNamed("settings_toggle");
            advance(0.6f);
            ASSERT_TRUE(game->getFoldMenu()->isFoldOpen());
            tapNamed(q.menuItem == GameLayer::kHomeItemTag ? "settings_home" : "settings_reset");
        }
        step(1);
        kids::KDDialog* dialog = dialogOf(game);
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(game->getChildByName(q.name), dialog);
        const bool menuOpen = game->getFoldMenu()->isFoldOpen();

        m_tapped = 0;
        tapEverythingAtTheEdges(kMakeScreenEdges);  // while it grows in
        advance(0.4f);
        tapEverythingAtTheEdges(kMakeScreenEdges);  // and once it stands
        EXPECT_GE(m_tapped, 2 * 4) << "the edge buttons were on screen to be tapped";

        EXPECT_EQ(shell_test::runningLayer<GameLayer>(), game) << "still the make screen";
        EXPECT_EQ(dialogOf(game), dialog) << "the same question is still up";
        EXPECT_EQ(dialogCount(game), 1);
        EXPECT_TRUE(game->getStudioRoot()->isVisible()) << "still the hand view";
        EXPECT_FALSE(game->getDecorateLayer()->isVisible()) << "the ring button took a tap";
        EXPECT_EQ(game->getSlider()->getParent(), nullptr) << "a shape button took a tap";
        EXPECT_EQ(game->getFoldMenu()->isFoldOpen(), menuOpen) << "the settings toggle took a tap";
        EXPECT_EQ(m_platform.pagesOpened, 0) << "the more-games button took a tap";

        answerNo(dialog);
        EXPECT_EQ(dialogCount(game), 0) << "NO closes the question";
        if (game->getFoldMenu()->isFoldOpen()) {
            tapNamed("settings_toggle");
            advance(0.6f);
        }
    }
}

TEST_P(DialogShapesTest, TheExitQuestionLetsNothingThroughToTheHomeScreen) {
    director()->replaceScene(HomeLayer::scene());
    step(2);
    HomeLayer* home = shell_test::runningLayer<HomeLayer>();
    ASSERT_NE(home, nullptr);
    Scene* homeScene = director()->getRunningScene();
    const bool sound = kids::KDGameControllerBase::getInstance()->getSoundState();

    pressBack();
    step(1);
    ASSERT_EQ(dialogCount(home), 1);
    const std::vector<std::string> edges = {"home_btn_more", "home_btn_music", "home_btn_play"};
    m_tapped = 0;
    tapEverythingAtTheEdges(edges);
    advance(0.4f);
    tapEverythingAtTheEdges(edges);
    EXPECT_GE(m_tapped, 2 * 2);
    step(2);
    EXPECT_EQ(director()->getRunningScene(), homeScene) << "play took a tap: the make screen opened";
    EXPECT_EQ(kids::KDGameControllerBase::getInstance()->getSoundState(), sound)
        << "the music button took a tap";
    EXPECT_EQ(m_platform.pagesOpened, 0);
    ASSERT_EQ(dialogCount(home), 1);
    answerNo(dialogOf(home));  // the home screen remembers its open exit question until answered
    EXPECT_EQ(dialogCount(home), 0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, DialogShapesTest,
                         ::testing::Values(Shape{"Phone9x16", {360, 640}, {360, 640}},
                                           Shape{"TallPhone9x21", {360, 840}, {360, 840}},
                                           Shape{"Tablet3x4", {480, 640}, {480, 640}},
                                           Shape{"LandscapeWindow", {270, 480}, {854, 480}}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
