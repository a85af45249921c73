// The program's entry in the browser. The page (index.html, page.js) sizes the canvas to the
// portrait frame and says how many pixels it has; this host loads the page's storage, points
// settings and photos into it, makes the view on the canvas and hands the frame loop to the
// browser. A hidden tab is the game's background, a visible one its foreground.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <string>

#include "SystemFunctionManager.h"
#include "WebStorage.h"
#include "WebSystemFunction.h"
#include "framework/GameApplication.h"
#include "stage.h"

namespace {

// Where the data package puts the assets (see platform/web/CMakeLists.txt).
constexpr const char* kAssetsRoot = "/assets";

// Both live as long as the page: the frame loop keeps running after main() has returned.
GameApplication* g_app = nullptr;
WebSystemFunction* g_platform = nullptr;

EM_BOOL onVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    stage::GLView* view = stage::Director::getInstance()->getOpenGLView();
    if (!view) return EM_FALSE;
    // Straight from the browser's event: a hidden tab gets no frames, so waiting for the next
    // one would leave the music playing behind it.
    if (event->hidden) {
        stage::log("web: the page is hidden; the game goes to the background");
        view->enterBackground();
        // A hidden tab may be closed without another word: whatever the game wrote goes back
        // into the browser's storage now.
        web::saveStorage();
    } else {
        stage::log("web: the page is visible again; the game comes back");
        view->enterForeground();
    }
    return EM_FALSE;
}

// The frame size in pixels the page chose for the canvas; 0 when it gave none.
int pageFrameSide(bool width) {
    return EM_ASM_INT(
        {
            var f = Module['glimmerlyFrame'];
            return f ? (($0 ? f.width : f.height) | 0) : 0;
        },
        width ? 1 : 0);
}

void start() {
    stage::FileUtils* files = stage::FileUtils::getInstance();
    files->setAssetsRoot(kAssetsRoot);
    const std::string root = web::kStorageRoot;
    const std::string data = root + "/data";
    if (!files->createDirectory(data)) stage::log("main: cannot create the data folder %s", data.c_str());
    files->setWritablePath(data);
    stage::UserDefault::reload();
    // Every settings write goes back into the browser's storage at once, so a reload or a
    // closed tab never loses the sound switch.
    files->setWriteListener([](const std::string&) { web::saveStorage(); });

    g_app = new GameApplication();
    g_platform = new WebSystemFunction(root + "/Pictures");
    SystemFunctionManager::getInstance()->registerPlatform(g_platform);
    stage::log("main: photos go to %s/Glimmerly", g_platform->getSdCardPath().c_str());

    int width = pageFrameSide(true), height = pageFrameSide(false);
    if (width <= 0 || height <= 0) {
        width = 720;
        height = 1280;
        stage::log("main: the page gave no frame size; using %dx%d", width, height);
    }
    stage::GLView::setLaunchOptions(width, height, false);
    stage::GLView* view = stage::GLView::createWithLaunchOptions("Glimmerly");
    if (!view) {
        stage::log("main: no WebGL canvas could be opened");
        EM_ASM({
            if (Module['glimmerlyFailed'])
                Module['glimmerlyFailed']('This browser cannot show the game (no WebGL).');
        });
        return;
    }
    stage::Director::getInstance()->setOpenGLView(view);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibilityChange);

    // start() returns once the browser has the loop; the count must outlive it.
    static int frames = 0;
    g_app->setFrameCallback([]() {
        // Called before each frame: once it comes the second time, the first one is on screen.
        if (++frames == 2) {
            stage::log("main: first frame drawn");
            EM_ASM({
                if (Module['glimmerlyFirstFrame']) Module['glimmerlyFirstFrame']();
            });
        }
        // The save dialog is named "saveImage"; it closes only through its tick.
        g_platform->offerPhotoAfterDialog(
            stage::findShownNode(stage::Director::getInstance()->getRunningScene(), "saveImage") != nullptr);
        return true;
    });
    stage::log("main: Glimmerly %s in a %dx%d canvas", GLIMMERLY_VERSION, width, height);
    if (g_app->run() != 0) {
        EM_ASM({
            if (Module['glimmerlyFailed']) Module['glimmerlyFailed']('The game could not start.');
        });
    }
}

}  // namespace

// Where the front-most shown node of that name is, in canvas pixels from the top left, as
// "X Y"; "" when it is not on screen. The browser test finds buttons with it, as a player finds
// them by looking; it only reads.
extern "C" EMSCRIPTEN_KEEPALIVE const char* glimmerly_locate(const char* target) {
    static std::string answer;
    answer.clear();
    stage::Director* director = stage::Director::getInstance();
    stage::GLView* view = director->getOpenGLView();
    stage::Node* node = target ? stage::findShownNode(director->getRunningScene(), target) : nullptr;
    if (!view || !node || !node->isVisibleInTree()) return answer.c_str();
    const stage::Size size = node->getContentSize();
    const stage::Vec2 pixel =
        view->worldToWindow(node->convertToWorldSpace(stage::Vec2(size.width / 2, size.height / 2)));
    answer = std::to_string(pixel.x) + " " + std::to_string(pixel.y);
    return answer.c_str();
}

// Every frame is drawn, changed or not (the game normally leaves an unchanged frame standing),
// so the benchmark's frame rate measures drawing, as the native frame benchmark does.
extern "C" EMSCRIPTEN_KEEPALIVE void glimmerly_draw_every_frame() {
    stage::Director::getInstance()->setSkipUnchangedFrames(false);
}

int main() {
    stage::log("main: Glimmerly %s web entry", GLIMMERLY_VERSION);
    web::loadStorage(start);
    return 0;
}
