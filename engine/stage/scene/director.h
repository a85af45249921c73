// The director owns the frame loop, the scene stack and the engine's singletons (scheduler,
// action manager, event dispatcher, renderer, texture cache).
// One frame (mainLoop): apply a pending scene change -> poll input and dispatch events ->
// scheduler (timers, updates, actions) -> visit the running scene -> Renderer::render() ->
// present -> drain the autorelease pool. Scene changes asked for during a frame take effect at
// the start of the next frame. runWithScene is the exception when nothing runs yet: there is no
// frame to wait for, so the first scene enters at once.
// Scene stack: pushing exits the covered scene (its actions and timers pause) and enters the
// new one; popping exits and cleans up the popped scene, then enters the revealed one; replacing
// exits and cleans up the old top, then enters the new one.
// It does NOT make the window: the application makes it and hands it in (setOpenGLView).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "stage/base/ref_ptr.h"
#include "stage/base/types.h"

namespace stage {

class ActionManager;
class EventDispatcher;
class GLView;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;
class View;

class Director {
public:
    static Director* getInstance();

    // The screen to draw on and read input from, handed in by the application (retained).
    // setOpenGLView is the same for the real window and is defined with it in app/, so this
    // layer never sees the window's type.
    void setView(View* view);
    View* getView() const { return m_view; }
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return m_glView; }

    // --- scene stack ---
    void runWithScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    void popToRootScene();
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const;
    size_t getSceneCount() const;

    // --- frame loop ---
    // One frame with the real time since the last frame (or the fixed step when set).
    void mainLoop();
    // One frame advancing time by dt seconds.
    void mainLoop(float dt);
    // With a fixed step (> 0) every mainLoop() advances exactly that much (tests, headless play).
    void setFixedDeltaTime(float dt) { m_fixedDt = dt; }
    float getFixedDeltaTime() const { return m_fixedDt; }
    void setAnimationInterval(float interval) { m_animationInterval = interval; }
    float getAnimationInterval() const { return m_animationInterval; }
    float getDeltaTime() const { return m_deltaTime; }
    unsigned int getTotalFrames() const { return m_totalFrames; }
    // Runs `work` once at the end of the next frame, after it has been drawn and presented (or
    // found unchanged): for work the frame on screen does not need, such as decoding the
    // pictures of later screens, which would otherwise take cores from the first frame.
    void runAfterNextFrame(std::function<void()> work) { m_afterNextFrame.push_back(std::move(work)); }
    // Stops / restarts the frame loop (the host stops calling mainLoop while stopped).
    void stopAnimation() { m_animating = false; }
    void startAnimation();
    bool isAnimating() const { return m_animating; }
    // Pauses scene processing: timers, updates and actions stop, drawing goes on.
    void pause();
    void resume();
    bool isPaused() const { return m_paused; }
    // Asks the loop to end; the host checks hasEnded() after each frame. A status other than 0
    // says the program cannot go on (the run's exit status).
    void end(int exitStatus = 0) {
        m_ended = true;
        if (exitStatus != 0) m_exitStatus = exitStatus;
    }
    bool hasEnded() const { return m_ended; }
    int getExitStatus() const { return m_exitStatus; }
    // Releases every scene and cached resource (used at shutdown and between tests).
    void reset();

    // --- metrics, in design (world) units ---
    Size getWinSize() const;  // the design resolution
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Size getWinSizeInPixels() const;

    Scheduler* getScheduler() const { return m_scheduler; }
    ActionManager* getActionManager() const { return m_actionManager; }
    EventDispatcher* getEventDispatcher() const { return m_eventDispatcher; }
    Renderer* getRenderer() const { return m_renderer; }
    TextureCache* getTextureCache() const { return m_textureCache; }

    // A frame whose drawing would be exactly the last one's is not drawn or presented again:
    // the last picture stands (on by default; benchmarks of drawing turn it off).
    void setSkipUnchangedFrames(bool skip) { m_skipUnchangedFrames = skip; }
    bool getSkipUnchangedFrames() const { return m_skipUnchangedFrames; }
    // Frames drawn and frames left standing since the start.
    unsigned int getDrawnFrames() const { return m_drawnFrames; }
    unsigned int getSkippedFrames() const { return m_skippedFrames; }
    // Clear colour of the screen at the start of each frame.
    void setClearColor(const Color4F& c) { m_clearColor = c; }

private:
    Director();
    void applyPendingSceneChange();
    void drawScene();
    void askForSceneChange();
    void dropScene(Scene* scene);
    bool isInStack(const Scene* scene) const;

    View* m_view = nullptr;
    GLView* m_glView = nullptr;  // m_view when it is the GL window
    std::vector<RefPtr<Scene>> m_stack;
    RefPtr<Scene> m_running;
    RefPtr<Scene> m_next;  // the scene to show at the start of the next frame
    bool m_sceneChangePending = false;
    bool m_trimTextures = false;  // a scene changed this frame: drop pictures nobody uses
    std::vector<std::function<void()>> m_afterNextFrame;
    // Scenes taken off the stack since the last change was applied; they are exited and cleaned
    // up then, not while a callback of the frame may still be running.
    std::vector<RefPtr<Scene>> m_dropped;
    float m_fixedDt = 0;
    float m_animationInterval = 1.0f / 60;
    float m_deltaTime = 0;
    unsigned int m_totalFrames = 0;
    bool m_animating = true, m_paused = false, m_ended = false;
    int m_exitStatus = 0;
    double m_lastTime = -1;
    Color4F m_clearColor{0, 0, 0, 1};
    bool m_skipUnchangedFrames = true;
    bool m_haveLastFrame = false;
    uint64_t m_lastFrameSignature = 0;
    unsigned int m_drawnFrames = 0, m_skippedFrames = 0;
    Scheduler* m_scheduler;
    ActionManager* m_actionManager;
    EventDispatcher* m_eventDispatcher;
    Renderer* m_renderer;
    TextureCache* m_textureCache;
};

}  // namespace stage
