// The view: an SDL2 window with a GL ES 2 context, or the same thing offscreen (SDL's offscreen
// video driver) when headless. It maps window pixels to design (world) coordinates under the
// no-border policy and is the single path through which input reaches the event dispatcher:
// real SDL events and test injections both come in through handleTouches*/handleKey.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "stage/base/types.h"
#include "stage/renderer/view.h"

namespace stage {

enum class ResolutionPolicy : int { EXACT_FIT = 0, NO_BORDER = 1, SHOW_ALL = 2 };

class Image;

class GLView : public View {
public:
    // A window of w x h pixels titled `title`; headless uses the offscreen driver.
    // Returns null (and logs) when no GL context can be made.
    static GLView* create(const std::string& title, int width, int height, bool headless);
    // The size the host asked for at launch (set before the application starts).
    static void setLaunchOptions(int width, int height, bool headless);
    static GLView* createWithLaunchOptions(const std::string& title);
    ~GLView() override;

    Size getFrameSize() const { return m_frameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return m_designSize; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    bool isHeadless() const { return m_headless; }

    // Window pixels (origin top-left, y down) <-> world coordinates (y up).
    Vec2 windowToWorld(const Vec2& pixel) const;
    Vec2 worldToWindow(const Vec2& world) const;

    // Input in window pixels; converted and handed to the director's event dispatcher.
    void handleTouchesBegin(const std::vector<int>& ids, const std::vector<Vec2>& pixels);
    void handleTouchesMove(const std::vector<int>& ids, const std::vector<Vec2>& pixels);
    void handleTouchesEnd(const std::vector<int>& ids, const std::vector<Vec2>& pixels);
    void handleTouchesCancel(const std::vector<int>& ids, const std::vector<Vec2>& pixels);
    void handleKey(int keyCode, bool pressed);
    // Hosts that make input themselves (a soak) feed it from here: pollEvents calls the feeder
    // after the real events, so its touches and keys arrive where real ones do, after the
    // frame's pending scene change has been applied. Input sent from outside the frame would
    // still meet the scene that was just replaced. Empty = none.
    void setInputFeeder(const std::function<void()>& feeder) { m_inputFeeder = feeder; }

    // Reads SDL events (window, mouse, touch, keys) and turns them into the calls above.
    void pollEvents();
    void swapBuffers();
    bool isOpen() const { return m_open; }
    void close() { m_open = false; }
    // Reads the current back buffer into an image (image orientation, opaque). A new image with
    // a reference count of one: the caller releases it. Headless surfaces keep their pixels
    // after a swap, so this shows the last frame drawn. A window's back buffer is undefined
    // after a swap: with setKeepLastFrame(true) every swap first copies the frame, and this
    // returns that copy.
    Image* captureFrame();
    // Costs one read-back per frame; meant for screenshots of windowed runs.
    void setKeepLastFrame(bool keep);
    // Makes this view's GL context current again (after another context was used).
    void makeCurrent();
    // Where the design area lies on the frame, in pixels from the bottom left.
    Rect getViewportInPixels() const;
    // Going to the background and back (idempotent). The window's own events call these; a
    // host that learns of it elsewhere (a browser tab hidden) calls them itself.
    void enterBackground();
    void enterForeground();

private:
    GLView() = default;
    bool initWindow(const std::string& title, int width, int height, bool headless);
    void updateScale();
    void* m_window = nullptr;   // SDL_Window*
    void* m_context = nullptr;  // SDL_GLContext
    Size m_frameSize;
    Size m_designSize;
    ResolutionPolicy m_policy = ResolutionPolicy::NO_BORDER;
    float m_scaleX = 1, m_scaleY = 1;
    Rect m_viewport;  // in pixels
    bool m_headless = false;
    bool m_open = true;
    bool m_mouseDown = false;
    bool m_inBackground = false;
    bool m_keepLastFrame = false;
    Image* m_lastFrame = nullptr;  // owned; the copy made before the last swap
    std::function<void()> m_inputFeeder;
    Image* readBackBuffer() const;
};

}  // namespace stage
