// The game's application: the 640 x 960 portrait design frame, no HD mode, and the game's own
// launch steps on top of the framework's (audio and font folders, the first scene, the dialogs
// built from the JSON layout). Exactly one exists, created by the program's entry.
#pragma once

#include "framework/LaunchDelegate.h"

class GameApplication : public pavoFramework::LaunchDelegate {
public:
    GameApplication();
    ~GameApplication() override;

    // Starts decoding the first scene's pictures on worker threads while the window opens.
    void applicationWillOpenView() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    // Posts kWillTerminate (the make screen saves the makeover) and waits for the save to land.
    void applicationWillTerminate() override;
    static constexpr const char* kWillTerminate = "event_app_will_terminate";

    stage::Size initDesignSize() override;
    bool isEnableHDDisplay() override;
};
