// The framework's application base. It owns the launch steps every game of the framework
// shares: a view, the display metrics, 60 frames a second, the localized search folders and the
// stored sound setting; and the pause/resume handling of background and foreground. A game
// derives from it, answers the two questions (design frame, HD allowed) and adds its own launch.
#pragma once

#include "stage.h"

namespace pavoFramework {

class LaunchDelegate : public stage::Application {
public:
    ~LaunchDelegate() override;

    // Installs the localized search folders, so pictures can be found before the view exists.
    void applicationWillOpenView() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The game's design frame.
    virtual stage::Size initDesignSize() = 0;
    // Whether the game allows the doubled HD coordinate mode.
    virtual bool isEnableHDDisplay() = 0;

    // Advertising notifications; each only writes one log line.
    virtual void onBannerAdLoaded();
    virtual void onBannerAdLoadFailed();
    virtual void onBannerAdClicked();
    virtual void onBannerAdDismiss();
    virtual void onInterstitialAdLoaded();
    virtual void onInterstitialAdLoadFailed();
    virtual void onInterstitialAdDismiss();
    virtual void onInterstitialAdShown();

    // Computes the display metrics from the view's frame and sets the view's design resolution.
    void _initialPavoResolution();
    // The same for a given frame size, without touching a view; returns the design resolution
    // the view should get.
    stage::Size _initialPavoResolution(const stage::Size& frameSize);

protected:
    LaunchDelegate() = default;

private:
    bool m_foldersBeforeView = false;
};

}  // namespace pavoFramework
