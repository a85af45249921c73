/*
 * Brings up the parts every game needs before its first scene, and pauses and resumes them with
 * the application. The launch runs in a fixed order: view, display metrics, frame rate, search
 * folders, sound state. The design frame and the HD choice come from the derived class through
 * virtual calls made while the metrics are computed.
 */
#include "framework/LaunchDelegate.h"

#include "Depends/extend/KDGameControllerBase.h"
#include "framework/DisplayMetrics.h"
#include "framework/Localization.h"

namespace pavoFramework {

LaunchDelegate::~LaunchDelegate() = default;

void LaunchDelegate::applicationWillOpenView() {
    // Called for its effect alone: asking for the instance sets up the search folders.
    SingleTon<Localization>::getInstance();
    m_foldersBeforeView = true;
}

bool LaunchDelegate::applicationDidFinishLaunching() {
    stage::Director* director = stage::Director::getInstance();
    // A view that is already set is kept, and only its metrics are computed.
    if (!director->getOpenGLView()) {
        stage::GLView* view = stage::GLView::createWithLaunchOptions("CF");
        if (!view) {
            stage::log("LaunchDelegate::applicationDidFinishLaunching() no view could be made");
            return false;
        }
        director->setOpenGLView(view);
    }
    // Has to run before the HD check below, which reads the RESOLUTION_TYPE written here.
    _initialPavoResolution();
    setAnimationInterval(1.0f / 60);
    Localization* localization = SingleTon<Localization>::getInstance();
    // Folders installed before there was a frame are right unless HD mode, which depends on the
    // frame's size, is on: then they are built again from the frame.
    if (m_foldersBeforeView && RESOLUTION_TYPE == kResolutionHD) localization->_initSearchPath();
    kids::KDGameControllerBase* controller = kids::KDGameControllerBase::getInstance();
    // Passes the stored state through the setter again without changing the player's choice.
    controller->setSoundState(controller->getSoundState());
    return true;
}

void LaunchDelegate::applicationDidEnterBackground() {
    stage::Director* director = stage::Director::getInstance();
    director->stopAnimation();
    director->pause();
    stage::AudioEngine::getInstance()->pauseBackgroundMusic();
    // Effects are stopped, not paused, so returning to the foreground brings back only the music.
    stage::AudioEngine::getInstance()->stopAllEffects();
}

void LaunchDelegate::applicationWillEnterForeground() {
    stage::Director* director = stage::Director::getInstance();
    // Undoes the background steps in reverse order: resume first, then the animation.
    director->resume();
    director->startAnimation();
    stage::AudioEngine::getInstance()->resumeBackgroundMusic();
}

// These handlers are virtual, so a game can override the ones it wants to react to.
void LaunchDelegate::onBannerAdLoaded() { stage::logDebug("LaunchDelegate::onBannerAdLoaded()"); }
void LaunchDelegate::onBannerAdLoadFailed() { stage::logDebug("LaunchDelegate::onBannerAdLoadFailed()"); }
void LaunchDelegate::onBannerAdClicked() { stage::logDebug("LaunchDelegate::onBannerAdClicked()"); }
void LaunchDelegate::onBannerAdDismiss() { stage::logDebug("LaunchDelegate::onBannerAdDismiss()"); }
void LaunchDelegate::onInterstitialAdLoaded() { stage::logDebug("LaunchDelegate::onInterstitialAdLoaded()"); }
void LaunchDelegate::onInterstitialAdLoadFailed() {
    stage::logDebug("LaunchDelegate::onInterstitialAdLoadFailed()");
}
void LaunchDelegate::onInterstitialAdDismiss() {
    stage::logDebug("LaunchDelegate::onInterstitialAdDismiss()");
}
void LaunchDelegate::onInterstitialAdShown() { stage::logDebug("LaunchDelegate::onInterstitialAdShown()"); }

void LaunchDelegate::_initialPavoResolution() {
    stage::GLView* view = stage::Director::getInstance()->getOpenGLView();
    // Without a view the size is empty, and computeDisplayMetrics falls back to the design frame,
    // so the globals still get finite values.
    const stage::Size frame = view ? view->getFrameSize() : stage::Size();
    const stage::Size resolution = _initialPavoResolution(frame);
    if (view) {
        // For a usable frame the resolution has the frame's own proportions, 640 x 1137.8 for 1080
        // x 1920, so both axes scale by the same 1.6875.
        view->setDesignResolutionSize(resolution.width, resolution.height,
                                      stage::ResolutionPolicy::NO_BORDER);
    }
}

stage::Size LaunchDelegate::_initialPavoResolution(const stage::Size& frameSize) {
    const bool hd = isEnableHDDisplay();
    // The platform is only asked when HD is allowed, as the HD rule needs it.
    const stage::TargetPlatform platform = hd ? getTargetPlatform() : stage::TargetPlatform::LINUX;
    // The current type goes in as the starting value, so a second call on a tablet below 2048
    // pixels keeps the mode already chosen.
    const DisplayMetrics metrics =
        computeDisplayMetrics(frameSize, initDesignSize(), hd, platform, RESOLUTION_TYPE);
    // The globals change even though no view is touched, so calling this with another frame size
    // affects later position conversions.
    applyDisplayMetrics(metrics);
    return metrics.designResolution;
}

}  // namespace pavoFramework
