// The desktop host's run: reads the command line, writes the entry line, creates the one
// GameApplication, registers the desktop's platform object and runs the game, in a window or
// headless, optionally replaying a script and writing the last frame as a PNG.
#include "HostMain.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "AssetsFolder.h"
#include "DesktopSystemFunction.h"
#include "HeapTrim.h"
#include "HostOptions.h"
#include "MonkeyDriver.h"
#include "ScriptPlayer.h"
#include "SystemFunctionManager.h"
#include "framework/GameApplication.h"
#include "layer/HomeLayer.h"
#include "layer/PhotoLoader.h"
#include "stage.h"

namespace {

// Without a script or a frame limit a headless run would never end on its own.
constexpr int kDefaultHeadlessFrames = 600;

// The game lays out once, in a portrait frame from 3:4 (a tablet) to 9:21 (a tall phone); a
// landscape window gets a 9:16 phone frame as tall as the window. Whatever shape the window
// takes later, that frame is shown whole, scaled and centred.
const stage::FrameShape kGameFrameShape{{3, 4}, {9, 21}, {9, 16}};

// The bars beside the frame have the colour of the desk the hand lies on: calm, and part of
// the picture rather than a black hole.
const stage::Color4F kDeskColour{255 / 255.0f, 227 / 255.0f, 207 / 255.0f, 1};

// The window icon, from the generated icons.
constexpr const char* kWindowIcon = "res-normal/icons/glimmerly-128.png";

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return "";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

int runHost(int argc, char** argv) {
    HostOptions options;
    std::string error;
    if (!parseHostOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "glimmerly: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(hostUsage(argv[0]).c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("Glimmerly %s\n", GLIMMERLY_VERSION);
        return 0;
    }
    stage::setLogLevel(options.verbose ? stage::LogLevel::Debug : stage::LogLevel::Info);
    // Nobody listens to a headless run: the dummy audio driver keeps sound working for the game
    // without touching the sound card (a driver the user chose is kept).
    if (options.headless) setenv("SDL_AUDIODRIVER", "dummy", 0);

    const std::string assets =
        options.assetsDir.empty()
            ? findAssetsFolder(programFolder(), GLIMMERLY_ASSETS_FROM_BINARY, GLIMMERLY_DEFAULT_ASSETS)
            : options.assetsDir;
    const std::string assetsProblem = assetsFolderProblem(assets);
    if (!assetsProblem.empty()) {
        std::fprintf(stderr, "glimmerly: %s\n", assetsProblem.c_str());
        return 1;
    }
    stage::logDebug("main: assets from %s", assets.c_str());

    std::unique_ptr<ScriptPlayer> script;
    if (!options.scriptFile.empty()) {
        std::string text;
        if (!readScriptFile(options.scriptFile, text, error)) {
            std::fprintf(stderr, "glimmerly: %s: %s\n", options.scriptFile.c_str(), error.c_str());
            return 2;
        }
        std::vector<ScriptCommand> commands;
        if (!parseScript(text, commands, error)) {
            std::fprintf(stderr, "glimmerly: %s: %s\n", options.scriptFile.c_str(), error.c_str());
            return 2;
        }
        script = std::make_unique<ScriptPlayer>(std::move(commands), folderOf(options.screenshotFile));
    }

    std::unique_ptr<MonkeyDriver> monkey;
    if (options.monkeyEvents > 0) {
        if (script) {
            std::fprintf(stderr, "glimmerly: --monkey and --script cannot be combined\n");
            return 2;
        }
        // A soak saves many photos: never into the user's pictures unless asked to.
        if (!MonkeyDriver::useScratchFolders(options.photosDir, options.dataDir)) return 1;
        monkey = std::make_unique<MonkeyDriver>(options.monkeyEvents, options.seed);
    }

    stage::logDebug("main: Glimmerly %s native entry", GLIMMERLY_VERSION);
    GameApplication app;
    DesktopSystemFunction platform(options.photosDir);
    SystemFunctionManager::getInstance()->registerPlatform(&platform);

    stage::FileUtils::getInstance()->setAssetsRoot(assets);
    if (!options.dataDir.empty()) {
        // The settings file is kept in the writable folder; make it exist so the first save works.
        if (!stage::FileUtils::getInstance()->createDirectory(options.dataDir)) {
            stage::log("main: cannot create the data folder %s; settings will not be kept",
                       options.dataDir.c_str());
        }
        stage::FileUtils::getInstance()->setWritablePath(options.dataDir);
        stage::UserDefault::reload();
    }
    // A run told where its settings go keeps its thumbnails beside them, not in the user's cache.
    if (!options.cacheDir.empty()) {
        PhotoLoader::setCacheFolder(options.cacheDir);
    } else if (!options.dataDir.empty()) {
        PhotoLoader::setCacheFolder(options.dataDir + "/cache");
    }
    if (!options.language.empty()) stage::Application::setLanguageCodeOverride(options.language);

    const std::string shotFolder = folderOf(options.screenshotFile);
    if (!shotFolder.empty() && !stage::FileUtils::getInstance()->createDirectory(shotFolder)) {
        stage::log("main: cannot create the screenshot folder %s", shotFolder.c_str());
    }

    // The host makes the view itself so the window carries the game's name. A window without
    // --size is sized from the display (0 x 0); a headless run is always --size.
    const bool sizeFromDisplay = !options.headless && !options.sizeGiven;
    stage::GLView::setLaunchOptions(sizeFromDisplay ? 0 : options.width, sizeFromDisplay ? 0 : options.height,
                                    options.headless, kGameFrameShape);
    // Opening the window and its GL context takes a good part of the launch; the game starts
    // decoding its first pictures before, on other cores.
    app.applicationWillOpenView();
    stage::GLView* view = stage::GLView::createWithLaunchOptions("Glimmerly");
    if (!view) {
        if (stage::GLView::lastCreateFoundNoDisplay()) {
            std::fprintf(stderr, "glimmerly: no display found; run with --headless\n");
        } else {
            std::fprintf(stderr, "glimmerly: no window could be opened (try --headless)\n");
        }
        return 1;
    }
    view->setBarColor(kDeskColour);
    {
        stage::Image icon;
        if (!options.headless && icon.initWithImageFile(assets + "/" + kWindowIcon))
            view->setWindowIcon(icon);
    }
    stage::Director* director = stage::Director::getInstance();
    director->setOpenGLView(view);
    // Said once the game can run: where a parent finds the photos and the settings.
    stage::log("main: photos go to %s/Glimmerly", platform.getSdCardPath().c_str());
    stage::log("main: settings are kept in %sUserDefault.json",
               stage::FileUtils::getInstance()->getWritablePath().c_str());
    // A window's back buffer is undefined after a swap, so screenshots of a windowed run need
    // each frame kept; offscreen frames can be read back as they are.
    if (!options.headless && (script || !options.screenshotFile.empty())) view->setKeepLastFrame(true);
    // Headless runs and scripts are replays: the same input must give the same frames.
    if (options.headless || script || monkey) director->setFixedDeltaTime(1.0f / 60);
    if (monkey) view->setInputFeeder([driver = monkey.get()] { driver->feedInput(); });

    int frameLimit = options.frames;
    if (frameLimit < 0 && options.headless && !script && !monkey) frameLimit = kDefaultHeadlessFrames;

    int framesRun = 0;
    bool screenshotWritten = false;
    HeapTrim heapTrim;
    app.setFrameCallback([&]() {
        heapTrim.beforeFrame(stage::Director::getInstance()->getRunningScene());
        // Called before each frame: the frame on screen now is the last one drawn.
        if (framesRun == 0 && options.skipLoading) {
            // The launch has started the loading screen; the home screen takes its place before
            // the first frame is drawn.
            stage::Director::getInstance()->replaceScene(HomeLayer::scene());
        }
        bool goOn = frameLimit < 0 || framesRun < frameLimit;
        if (goOn && script) goOn = script->beforeFrame();
        if (goOn && monkey) goOn = monkey->beforeFrame();
        if (!goOn && !options.screenshotFile.empty() && !screenshotWritten) {
            screenshotWritten = writeScreenshot(options.screenshotFile);
            if (screenshotWritten) stage::log("main: screenshot %s", options.screenshotFile.c_str());
        }
        if (goOn) ++framesRun;
        return goOn;
    });

    const int status = app.run();
    SystemFunctionManager::getInstance()->unregisterPlatform(&platform);
    stage::logDebug("main: ended after %d frames with status %d", framesRun, status);
    if (monkey) {
        std::printf("%s\n", monkey->summary().c_str());
        const bool failed = monkey->failed() || monkey->eventsSent() < options.monkeyEvents;
        MonkeyDriver::endScratchFolders(failed);
        if (failed) return status == 0 ? 1 : status;
    }
    if (!options.screenshotFile.empty() && !screenshotWritten) return status == 0 ? 1 : status;
    return status;
}
