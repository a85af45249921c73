/*
 * Adds this game's steps around the shared launch: picture decoding before the window opens, then
 * resource folders, ads, the first scene and the dialog settings. On termination it lets listeners
 * save before waiting for the store.
 */
#include "framework/GameApplication.h"

#include "Depends/extend/KDAdBridge.h"
#include "Depends/extend/KDDialog.h"
#include "framework/FirstScene.h"
#include "layer/MakeoverStore.h"

GameApplication::GameApplication() = default;

GameApplication::~GameApplication() = default;

void GameApplication::applicationWillOpenView() {
    // The base call comes first because it installs the folders in which the pictures are looked
    // up.
    LaunchDelegate::applicationWillOpenView();
    // The first scene takes them from the cache (waiting for any still being decoded); the
    // folders they come from do not depend on the window, as the game has no HD mode.
    stage::Director::getInstance()->getTextureCache()->preload(firstScenePictures());
}

bool GameApplication::applicationDidFinishLaunching() {
    // Must succeed before anything else here, since it provides the view and the metrics that
    // positions are computed from.
    if (!LaunchDelegate::applicationDidFinishLaunching()) return false;

    stage::FileUtils* files = stage::FileUtils::getInstance();
    files->addSearchPath("audio");
    files->addSearchPath("fonts");

    kids::KDAdBridge::getInstance()->preloadAllAds();

    stage::Scene* first = createFirstScene();
    if (!first) {
        stage::log("GameApplication::applicationDidFinishLaunching() no first scene");
        return false;
    }
    stage::Director::getInstance()->runWithScene(first);

    // Set after the first scene is built, so createFirstScene must not depend on these values.
    kids::KDDialog::m_strStudioJsonPath = "config/popup.json";
    kids::KDDialog::DefaultInitType = kids::KDDialog::kInitTypeStudio;
    return true;
}

void GameApplication::applicationDidEnterBackground() { LaunchDelegate::applicationDidEnterBackground(); }

void GameApplication::applicationWillTerminate() {
    // Posted before the flush, so that a save started by a listener is covered by the wait.
    stage::NotificationCenter::getInstance()->postNotification(kWillTerminate);
    MakeoverStore::getInstance()->flush();
}

void GameApplication::applicationWillEnterForeground() { LaunchDelegate::applicationWillEnterForeground(); }

stage::Size GameApplication::initDesignSize() { return stage::Size(640, 960); }

bool GameApplication::isEnableHDDisplay() { return false; }
