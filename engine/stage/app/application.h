// The application object: the engine calls its launch handler once, and its background and
// foreground handlers when the window is minimised and restored. Exactly one exists; creating
// it registers it. run() launches and then drives the director's frame loop until the
// director ends or the view closes.
#pragma once

#include <functional>
#include <string>

namespace stage {

enum class LanguageType {
    ENGLISH,
    CHINESE,
    FRENCH,
    ITALIAN,
    GERMAN,
    SPANISH,
    DUTCH,
    RUSSIAN,
    KOREAN,
    JAPANESE,
    HUNGARIAN,
    PORTUGUESE,
    ARABIC,
    NORWEGIAN,
    POLISH,
    TURKISH,
    UKRAINIAN,
    ROMANIAN,
    BULGARIAN,
    OTHER
};

// Platform codes; 5 is the iPad, as the display metrics expect.
enum class TargetPlatform : int { WINDOWS = 0, LINUX = 1, MAC = 2, ANDROID = 3, IPHONE = 4, IPAD = 5 };

class Application {
public:
    static Application* getInstance();
    Application();
    virtual ~Application();

    // Called by the host before it opens the window and its GL context, the slowest step of a
    // launch: work that needs neither (finding folders, decoding the first screen's pictures on
    // worker threads) can start here and run meanwhile. A host that does not call it loses only
    // that head start.
    virtual void applicationWillOpenView() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    virtual void setAnimationInterval(float interval);
    virtual LanguageType getCurrentLanguage();
    // Two-letter code from the locale ("en", "fr", ...); "" when none can be told.
    virtual std::string getCurrentLanguageCode();
    virtual TargetPlatform getTargetPlatform();
    virtual void applicationScreenSizeChanged(int width, int height);
    // Called once by run() when the loop ends normally (the window closed, the host stopped),
    // while the scenes and the GL context still exist: the last chance to keep the player's work.
    virtual void applicationWillTerminate() {}

    // Overrides for the host and tests (--lang, a simulated tablet).
    static void setLanguageCodeOverride(const std::string& code);
    static void setTargetPlatformOverride(TargetPlatform platform);
    static void clearOverrides();

    // Called before every frame by run(); returning false ends the loop (the host's script
    // player and soak driver use it).
    void setFrameCallback(const std::function<bool()>& callback) { m_frameCallback = callback; }
    // Launches, then loops. Returns the process exit status. In the browser the loop belongs
    // to the page's frame callback: run() launches, hands the loop over and returns 0 at once,
    // so the application object must outlive the call.
    int run();

private:
    // One turn of the loop; false when it ends (director ended, view closed, the frame
    // callback said stop, or no view: then status is set to 1).
    bool runFrame(int& status);

    void shutDown();
    std::function<bool()> m_frameCallback;
};

}  // namespace stage
