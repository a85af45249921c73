/*
 * Runs the game headless and steps it through its screens for benchmarks. The constructor swaps a
 * view of the wanted size into the director and sets up metrics, files and platform; the
 * destructor hands the director back. The show functions build on one another: hand, polish
 * close-up, painted close-up, decorate view, show screen. Each sends touches, runs frames so
 * animations can finish, and checks the state reached, returning null or false when a step did not
 * take.
 */
#include "bench_game.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "Depends/extend/KDDialog.h"
#include "Depends/extend/KDGameControllerBase.h"
#include "STSystemFunction.h"
#include "SystemFunctionManager.h"
#include "framework/DisplayMetrics.h"
#include "layer/GameLayer.h"
#include "layer/HomeLayer.h"
#include "layer/NailNode.h"
#include "layer/PalmLayer.h"
#include "layer/ShareLayer.h"
#include "layer/SingleFingerBase.h"
#include "layer/WholeControSlider.h"

using namespace stage;

namespace bench {

namespace {

// Photos of the show screen go into a temporary folder, removed when the process ends.
class ScratchPlatform : public STSystemFunction {
public:
    ScratchPlatform() {
        std::string pattern = (std::filesystem::temp_directory_path() / "glimmerly-bench-XXXXXX").string();
        // mkdtemp() replaces the X characters in the string itself, hence the writable data(). If
        // it fails, m_root stays empty, which callers read as no photo storage.
        if (mkdtemp(pattern.data())) m_root = pattern;
    }
    ~ScratchPlatform() override {
        // With an error_code, remove_all() reports file system errors without throwing out of the
        // destructor.
        std::error_code ec;
        if (!m_root.empty()) std::filesystem::remove_all(m_root, ec);
    }
    std::string getSdCardPath() override { return m_root; }
    void refreshDCIM(const std::string&) override {}
    void showMoreGame() override {}
    void newsBlast() override {}
    void endSession() override {}

private:
    std::string m_root;
};

ScratchPlatform& scratchPlatform() {
    static ScratchPlatform* platform = new ScratchPlatform();
    return *platform;
}

// Benchmarks print figures; the engine's log lines would only bury them.
void quietLog() {
    static bool done = false;
    if (done) return;
    done = true;
    // Setting the variable, to whatever value, leaves the engine's log hook as it is.
    if (!std::getenv("GLIMMERLY_BENCH_LOG")) setLogHook([](const std::string&) {});
}

}  // namespace

std::string assetsRoot() {
    if (const char* env = std::getenv("GLIMMERLY_ASSETS")) return env;
    return GLIMMERLY_BENCH_ASSETS;
}

GLView* viewOfSize(int width, int height) {
    // The list holds a reference to each view and is not deleted, so no static destructor drops
    // views or their contexts at exit.
    static std::vector<RefPtr<GLView>>* views = new std::vector<RefPtr<GLView>>();
    for (const auto& v : *views) {
        if (v->getFrameSize() == Size(float(width), float(height))) return v.get();
    }
    // The final 0 keeps a driver already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Every context after the first shares its objects with the one current when it is made.
    if (Director::getInstance()->getOpenGLView() || !views->empty())
        SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    GLView* view = GLView::create("glimmerly bench", width, height, true);
    if (!view) return nullptr;
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    views->emplace_back(view);
    return view;
}

GameBench::GameBench(int width, int height) {
    quietLog();
    Director* d = director();
    m_previousView = d->getOpenGLView();
    // Retained so the earlier view outlives its replacement in the director; the destructor
    // releases it.
    if (m_previousView) m_previousView->retain();
    m_view = viewOfSize(width, height);
    // ok() is false from here on. The destructor copes with this by skipping the reset and still
    // restoring the previous view.
    if (!m_view) return;
    d->reset();
    d->setOpenGLView(m_view);
    m_view->makeCurrent();

    // What the launch does for this frame size.
    const pavoFramework::DisplayMetrics metrics = pavoFramework::computeDisplayMetrics(
        m_view->getFrameSize(), Size(640, 960), false, TargetPlatform::LINUX, 0);
    pavoFramework::applyDisplayMetrics(metrics);
    m_view->setDesignResolutionSize(metrics.designResolution.width, metrics.designResolution.height,
                                    ResolutionPolicy::NO_BORDER);
    // The same step that frame() passes to mainLoop(), so animations advance 1/60 s per frame
    // however long the frame takes to draw.
    d->setFixedDeltaTime(kFrameTime);
    d->setAnimationInterval(kFrameTime);
    d->setClearColor(Color4F(0, 0, 0, 1));
    // The frame figures time drawing: every frame is drawn, changed or not.
    d->setSkipUnchangedFrames(false);
    d->getEventDispatcher()->setEnabled(true);

    FileUtils* files = FileUtils::getInstance();
    files->setAssetsRoot(assetsRoot());
    files->setSearchPaths({"res-normal", "audio", "fonts"});
    // The folder is created before it becomes the writable path and before UserDefault is pointed
    // at a file inside it.
    const std::string data = scratchPlatform().getSdCardPath() + "/data/";
    files->createDirectory(data);
    files->setWritablePath(data);
    UserDefault::setFilePath(data + "UserDefault.json");

    kids::KDDialog::m_strStudioJsonPath = "config/popup.json";
    kids::KDDialog::DefaultInitType = kids::KDDialog::kInitTypeStudio;
    kids::KDGameControllerBase::getInstance()->setSoundState(true);
    SystemFunctionManager::getInstance()->registerPlatform(&scratchPlatform());
}

GameBench::~GameBench() {
    Director* d = director();
    if (m_view) {
        // The context has to be current before reset() drops the scenes, because GL objects are
        // deleted in whichever context is current.
        m_view->makeCurrent();
        d->reset();
    }
    SystemFunctionManager::getInstance()->unregisterPlatform(&scratchPlatform());
    d->setSkipUnchangedFrames(true);
    d->setOpenGLView(m_previousView);
    if (m_previousView) {
        m_previousView->makeCurrent();
        // Balances the constructor's retain(). It comes last because the view is still used on the
        // line before.
        m_previousView->release();
    }
}

void GameBench::frame() { director()->mainLoop(kFrameTime); }

void GameBench::frames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

// The three touch functions use the same id, 0, so the view sees one finger going down, moving and
// lifting.
void GameBench::down(const Vec2& p) { m_view->handleTouchesBegin({0}, {m_view->worldToWindow(p)}); }
void GameBench::move(const Vec2& p) { m_view->handleTouchesMove({0}, {m_view->worldToWindow(p)}); }
void GameBench::up(const Vec2& p) { m_view->handleTouchesEnd({0}, {m_view->worldToWindow(p)}); }

void GameBench::tap(const Vec2& p) {
    down(p);
    frame();
    up(p);
    frame();
}

Vec2 GameBench::centreOf(Node* node) {
    const Size s = node->getContentSize();
    // Starting from the node's own space lets the conversion apply its and its parents' position,
    // scale and rotation.
    return node->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
}

bool GameBench::tapNode(Node* node) {
    if (!node) return false;
    tap(centreOf(node));
    // True means the touches were sent, not that the node reacted, so the show functions check the
    // resulting state themselves.
    return true;
}

void GameBench::stroke(const std::vector<Vec2>& points) {
    // front() and back() need at least one point. A single point gives a down and an up with no
    // move. No frame runs in between, so the caller must run one to see the result.
    if (points.empty()) return;
    down(points.front());
    for (size_t i = 1; i < points.size(); ++i) move(points[i]);
    up(points.back());
}

std::vector<Vec2> GameBench::strokeOnCurrentNail(int points) const {
    std::vector<Vec2> path;
    if (!m_game || !m_game->getWorkspace()) return path;
    SingleFingerBase* ws = m_game->getWorkspace();
    NailNode* nail = ws->getNail(ws->getCurrentFinger());
    if (!nail) return path;
    // The middle half of the nail, in world units, walked in rows of 8-unit steps.
    const Size s = nail->getContentSize();
    const Vec2 a = nail->convertToWorldSpace(Vec2(s.width * 0.25f, s.height * 0.3f));
    const Vec2 b = nail->convertToWorldSpace(Vec2(s.width * 0.75f, s.height * 0.7f));
    // Sorting the corners keeps the range valid if the nail's transform puts the first corner to
    // the right of or above the second.
    const float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y);
    Vec2 p(x0, y0);
    float dir = 1;
    path.push_back(p);
    while (int(path.size()) < points) {
        const float nx = p.x + 8 * dir;
        // With x0 = 100 and x1 = 130, the row is 100, 108, 116, 124. The next x, 132, is outside,
        // so the point moves up 8 at x = 124 and the row runs back to 100. Each pass adds one
        // point, turns included, so the path ends at the requested length.
        if (nx > x1 || nx < x0) {
            p.y += 8;
            dir = -dir;
        } else {
            p.x = nx;
        }
        path.push_back(p);
    }
    return path;
}

bool GameBench::showHome() {
    HomeLayer::setFirstEntry(false);
    director()->replaceScene(HomeLayer::scene());
    frames(2);
    if (!runningLayer<HomeLayer>()) return false;
    wait(1.0f);  // the buttons' entry animations
    return true;
}

GameLayer* GameBench::showHand() {
    // Cleared first so that a failed build does not leave pointers to earlier screens.
    m_game = nullptr;
    m_share = nullptr;
    GameLayer::setFirstFingerFlag(false);
    GameLayer* game = GameLayer::create();
    if (!game) return nullptr;
    director()->replaceScene(game->createScene());
    frames(2);
    // Comparing pointers, not just finding a GameLayer, proves that the new layer is running and
    // not an earlier one. From the next line on, m_game stays set even if a later step returns
    // null.
    if (runningLayer<GameLayer>() != game) return nullptr;
    m_game = game;
    wait(0.6f);  // the shape panel slides in
    if (!tapNode(game->getUIChildByName("finger_2"))) return nullptr;
    if (!game->getSlider()) return nullptr;
    game->getSlider()->setvalue(1);
    wait(1.0f);  // the nails are copied onto the hand, the tips start blinking
    return game;
}

GameLayer* GameBench::showPolishCloseUp() {
    GameLayer* game = showHand();
    if (!game) return nullptr;
    // A player taps the first nail on the hand.
    PalmLayer* palm = game->getPalm();
    if (!palm || !tapNode(palm->getNailByType(1))) return nullptr;
    SingleFingerBase* ws = game->getWorkspace();
    // The later steps work on nail 1, so the close-up must be open on that finger, not merely
    // visible.
    if (!ws || !ws->isVisible() || ws->getCurrentFinger() != 1) return nullptr;
    wait(0.7f);  // the category list sweeps past

    if (!tapNode(ws->getUIChildByName("nail_polish1"))) return nullptr;
    wait(0.4f);  // the colour wheel slides in
    NailNode* nail = ws->getNail(1);
    // An enabled polish node shows that choosing the category took effect; without it a stroke
    // would not be a painting stroke.
    if (!nail || !nail->getPolishNode()->isEnabled()) return nullptr;
    return game;
}

GameLayer* GameBench::showCloseUp() {
    GameLayer* game = showPolishCloseUp();
    if (!game) return nullptr;
    SingleFingerBase* ws = game->getWorkspace();
    NailNode* nail = ws->getNail(1);
    // Paints before the decorations are added. nail needs no null test, as showPolishCloseUp()
    // succeeds only when nail 1 exists.
    stroke(strokeOnCurrentNail(64));
    frame();

    if (!tapNode(ws->getUIChildByName("deco"))) return nullptr;
    wait(0.4f);
    ws->onItemClick("deco", 0);
    frame();
    ws->onItemClick("deco", 5);
    // Confirms that both direct item clicks placed a decoration, so a benchmark does not time an
    // emptier scene.
    if (nail->getDecoSprites().size() != 2) return nullptr;
    wait(1.0f);
    return game;
}

GameLayer* GameBench::showDecorate() {
    GameLayer* game = showCloseUp();
    if (!game) return nullptr;
    // The hand button keeps the result on this nail and goes back to the hand.
    if (!tapNode(game->getWorkspace()->getUIChildByName("public_btn_hand"))) return nullptr;
    wait(0.8f);  // the nails are copied back
    if (!game->getPalm()->isVisible()) return nullptr;
    if (!tapNode(game->getUIChildByName("public_btn_ring"))) return nullptr;
    if (!game->getDecorateLayer() || !game->getDecorateLayer()->isVisible()) return nullptr;
    game->onItemClick("ring", 2);
    game->onItemClick("bracelet", 1);
    wait(0.6f);
    return game;
}

ShareLayer* GameBench::showShare() {
    GameLayer* game = showDecorate();
    if (!game) return nullptr;
    wait(0.6f);  // the decorate view's buttons take touches again after their debounce
    if (!tapNode(ui::seekWidgetByName(game->getDecorateLayer(), "public_btn_next"))) return nullptr;
    frames(2);
    // Null when the show screen did not open, so the returned pointer also reports failure.
    m_share = runningLayer<ShareLayer>();
    return m_share;
}

ShareLayer* GameBench::reshowShare() {
    // m_share is compared with the running layer before it is used, so a pointer to a screen that
    // has since been left is not followed.
    if (!m_share || !m_game || runningLayer<ShareLayer>() != m_share) return nullptr;
    // The show screen's hand button goes back; "next" comes here again with fresh stars.
    if (!tapNode(ui::seekWidgetByName(m_share->getStudioRoot(), "public_btn_hand"))) return nullptr;
    frames(2);
    // Forgotten as soon as the screen is left. If a later step fails, m_share stays null and
    // another reshowShare() is refused.
    m_share = nullptr;
    // Going back must bring up the same GameLayer, since the next tap looks for its button through
    // m_game.
    if (runningLayer<GameLayer>() != m_game) return nullptr;
    wait(0.6f);
    if (!tapNode(ui::seekWidgetByName(m_game->getDecorateLayer(), "public_btn_next"))) return nullptr;
    frames(2);
    m_share = runningLayer<ShareLayer>();
    return m_share;
}

}  // namespace bench
