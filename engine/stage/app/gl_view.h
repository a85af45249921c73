// The view: an SDL2 window with a GL ES 2 context, or the same thing offscreen (SDL's offscreen
// video driver) when headless. It keeps two sizes apart: the window (what the desktop gives, and
// may change at any time) and the game's frame (chosen once at creation from the window and the
// frame shape, and what the game lays out in). The frame is drawn scaled to fit and centred in
// the window, with bars around it (frame_fit.h). The view maps window pixels to design (world)
// coordinates through that placement and the design resolution, and is the single path through
// which input reaches the event dispatcher: real SDL events and test injections both come in
// through handleTouches*/handleKey.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "stage/app/frame_fit.h"
#include "stage/base/types.h"
#include "stage/renderer/view.h"

namespace stage {

enum class ResolutionPolicy : int { EXACT_FIT = 0, NO_BORDER = 1, SHOW_ALL = 2 };

class Image;

class GLView : public View {
public:
    // A window of w x h pixels titled `title`; headless uses the offscreen driver. A window
    // (not headless) of 0 x 0 is sized from the display: about 90 % of its usable height, in the
    // shape's landscape aspect (9 : 16 when none), centred. The frame follows `shape`.
    // Returns null (and logs) when no GL context can be made; lastCreateFoundNoDisplay() then
    // tells whether there was no display to open a window on.
    static GLView* create(const std::string& title, int width, int height, bool headless,
                          const FrameShape& shape = FrameShape());
    // The size the host asked for at launch (set before the application starts).
    static void setLaunchOptions(int width, int height, bool headless,
                                 const FrameShape& shape = FrameShape());
    static GLView* createWithLaunchOptions(const std::string& title);
    static bool lastCreateFoundNoDisplay();
    ~GLView() override;

    // The game's frame in pixels: fixed from creation on, whatever the window does later.
    Size getFrameSize() const override { return m_frameSize; }
    // The window's drawable area in pixels, as it is now.
    Size getWindowSize() const { return m_windowSize; }
    // Where the frame is drawn in the window (top-left origin, pixels).
    const FramePlacement& getFramePlacement() const { return m_placement; }
    // The window's drawable area changed (a resize, full screen): the frame is placed anew;
    // the game's frame and layout stay as they are.
    void setWindowSize(const Size& pixels);
    // The colour of the bars beside or above the frame when it does not fill the window.
    void setBarColor(const Color4F& color) { m_barColor = color; }
    Color4F getBarColor() const override { return m_barColor; }
    bool frameFillsWindow() const override { return m_placement.fillsWindow; }
    Rect getFrameRectInPixels() const override;
    // A window icon; ignored headless. The picture is copied.
    void setWindowIcon(const Image& picture);
    void toggleFullscreen();
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const override { return m_designSize; }
    Size getVisibleSize() const override;
    Vec2 getVisibleOrigin() const override;
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    bool isHeadless() const override { return m_headless; }

    // Window pixels (origin top-left, y down) <-> world coordinates (y up).
    Vec2 windowToWorld(const Vec2& pixel) const;
    Vec2 worldToWindow(const Vec2& world) const;
    // Whether a window pixel lies on the frame (not on the bars).
    bool isOnFrame(const Vec2& pixel) const;

    // Input in window pixels; converted and handed to the director's event dispatcher. A touch
    // that begins on a bar is dropped (nothing of the game is drawn there, so nothing may take
    // it); a touch that is down and moves or ends on a bar is held at the frame's edge.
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
    void pollEvents() override;
    void swapBuffers() override;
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
    // Where the design area lies in the window, in pixels from the bottom left: the design
    // viewport of the frame, scaled and moved with the frame to its place in the window.
    Rect getViewportInPixels() const override;
    // Going to the background and back (idempotent). The window's own events call these; a
    // host that learns of it elsewhere (a browser tab hidden) calls them itself.
    void enterBackground();
    void enterForeground();

private:
    GLView() = default;
    bool initWindow(const std::string& title, int width, int height, bool headless, const FrameShape& shape);
    void updateScale();
    Vec2 clampToFrame(const Vec2& pixel) const;
    std::vector<Vec2> clamped(const std::vector<Vec2>& pixels) const;
    void onWindowSizeChanged(int width, int height);
    void* m_window = nullptr;   // SDL_Window*
    void* m_context = nullptr;  // SDL_GLContext
    Size m_frameSize;
    Size m_windowSize;
    FramePlacement m_placement;
    float m_pixelsPerPoint = 1;  // drawable pixels per window coordinate (HiDPI)
    Color4F m_barColor{0, 0, 0, 1};
    Size m_designSize;
    ResolutionPolicy m_policy = ResolutionPolicy::NO_BORDER;
    float m_scaleX = 1, m_scaleY = 1;
    Rect m_viewport;  // in frame pixels, origin bottom-left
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
