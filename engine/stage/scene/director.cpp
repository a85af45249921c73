#include "stage/scene/director.h"

#include <algorithm>
#include <chrono>

#include "stage/base/log.h"
#include "stage/base/ref.h"
#include "stage/renderer/renderer.h"
#include "stage/renderer/texture_cache.h"
#include "stage/renderer/view.h"
#include "stage/scene/action_manager.h"
#include "stage/scene/event_dispatcher.h"
#include "stage/scene/scene.h"
#include "stage/scene/scheduler.h"
#include "stage/scene/sprite_frame.h"

namespace stage {

namespace {

constexpr int kPreloadedPerFrame = 4;

}  // namespace

namespace {

double nowSeconds() {
    using clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(clock::now().time_since_epoch()).count();
}

}  // namespace

Director* Director::getInstance() {
    // Never destroyed: nodes released during static destruction still reach the scheduler,
    // action manager and dispatcher through it.
    static Director* director = new Director();
    return director;
}

// The renderer is made here, before any GL context exists; it sets up its GL objects on first
// use.
Director::Director()
    : m_scheduler(new Scheduler()),
      m_actionManager(new ActionManager()),
      m_eventDispatcher(new EventDispatcher()),
      m_renderer(new Renderer()),
      m_textureCache(new TextureCache()) {
    ActionManager* actions = m_actionManager;
    m_scheduler->setSystemUpdate([actions](float dt) { actions->update(dt); });
}

void Director::setView(View* view) {
    // A new view shows nothing yet: its first frame is drawn whatever came before.
    m_haveLastFrame = false;
    m_glView = nullptr;  // setOpenGLView names it again when this is the GL window
    if (view == m_view) return;
    if (view) view->retain();
    View* old = m_view;
    m_view = view;
    m_renderer->setView(view);
    if (old) old->release();
}

// --- scene stack ----------------------------------------------------------------------------

bool Director::isInStack(const Scene* scene) const {
    for (const auto& s : m_stack) {
        if (s.get() == scene) return true;
    }
    return false;
}

void Director::askForSceneChange() {
    m_next = m_stack.empty() ? nullptr : m_stack.back().get();
    m_sceneChangePending = true;
}

void Director::dropScene(Scene* scene) {
    if (scene) m_dropped.emplace_back(scene);
}

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("Director::runWithScene: scene is null");
        return;
    }
    if (m_running || !m_stack.empty()) {
        log("Director::runWithScene: a scene is already running; replacing it");
        replaceScene(scene);
        return;
    }
    m_stack.emplace_back(scene);
    askForSceneChange();
    applyPendingSceneChange();
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        log("Director::pushScene: scene is null");
        return;
    }
    m_stack.emplace_back(scene);
    askForSceneChange();
}

void Director::popScene() {
    if (m_stack.empty()) {
        log("Director::popScene: no scene to pop");
        return;
    }
    if (m_stack.size() == 1) {
        // Nothing would be left to show; popping the root ends the program instead.
        log("Director::popScene: the root scene was popped; ending");
        end();
        return;
    }
    dropScene(m_stack.back().get());
    m_stack.pop_back();
    askForSceneChange();
}

void Director::popToRootScene() {
    if (m_stack.size() <= 1) return;
    while (m_stack.size() > 1) {
        dropScene(m_stack.back().get());
        m_stack.pop_back();
    }
    askForSceneChange();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("Director::replaceScene: scene is null");
        return;
    }
    if (m_stack.empty()) {
        runWithScene(scene);
        return;
    }
    dropScene(m_stack.back().get());
    m_stack.back() = scene;
    askForSceneChange();
}

Scene* Director::getRunningScene() const { return m_running.get(); }

size_t Director::getSceneCount() const { return m_stack.size(); }

void Director::applyPendingSceneChange() {
    if (!m_sceneChangePending) return;
    m_sceneChangePending = false;
    RefPtr<Scene> next = m_next;
    m_next = nullptr;
    RefPtr<Scene> old = m_running;
    std::vector<RefPtr<Scene>> dropped;
    dropped.swap(m_dropped);

    // Pictures only the old screen used go at the end of this frame.
    m_trimTextures = true;
    if (old != next) {
        if (old) {
            old->onExitTransitionDidStart();
            old->onExit();
            // A covered scene keeps its actions and timers (paused) for when it comes back.
            if (!isInStack(old.get())) old->cleanup();
        }
        m_running = next;
        m_eventDispatcher->setRunningScene(next.get());
        if (next) {
            next->onEnter();
            next->onEnterTransitionDidFinish();
        }
    }

    // Scenes that left the stack without being the one on screen (covered scenes under a pop to
    // the root, or a scene pushed and popped again before it ever showed).
    for (auto& scene : dropped) {
        if (scene == old || scene == m_running || isInStack(scene.get())) continue;
        if (scene->isRunning()) scene->onExit();
        scene->cleanup();
    }
}

// --- frame loop -----------------------------------------------------------------------------

void Director::startAnimation() {
    m_animating = true;
    // The time spent stopped is not a frame: the next frame gets an ordinary step.
    m_lastTime = -1;
}

void Director::mainLoop() {
    float dt;
    if (m_fixedDt > 0) {
        dt = m_fixedDt;
    } else {
        const double now = nowSeconds();
        dt = m_lastTime < 0 ? m_animationInterval : float(now - m_lastTime);
        m_lastTime = now;
    }
    mainLoop(dt);
}

void Director::mainLoop(float dt) {
    applyPendingSceneChange();
    if (m_view) m_view->pollEvents();
    m_deltaTime = dt;
    if (!m_paused) m_scheduler->update(dt);
    drawScene();
    AutoreleasePool::getInstance()->clear();
    // Pictures decoded ahead on worker threads become textures a few at a time, between frames.
    m_textureCache->uploadPreloaded(kPreloadedPerFrame);
    // Between frames nothing holds a picture it looked up without a reference.
    m_textureCache->trim(m_trimTextures);
    m_trimTextures = false;
    ++m_totalFrames;
    // Taken out first: work asked for by this work waits for the frame after.
    std::vector<std::function<void()>> after;
    after.swap(m_afterNextFrame);
    for (auto& work : after) work();
}

void Director::drawScene() {
    // Without a view there is no GL context to draw with; the rest of the frame still runs.
    if (!m_view) return;
    m_renderer->beginFrame(m_clearColor);
    if (m_running) m_running->visit(m_renderer, AffineTransform::IDENTITY);
    // Nothing moved, changed or was painted since the last frame: the picture shown is already
    // this one. Drawing it again would cost a tablet's battery the full frame.
    const uint64_t signature = m_renderer->getQueueSignature();
    const bool redrawAsked = m_view->takeRedrawRequest();
    if (m_skipUnchangedFrames && m_haveLastFrame && !redrawAsked && signature == m_lastFrameSignature) {
        m_renderer->clearQueue();
        ++m_skippedFrames;
        return;
    }
    m_lastFrameSignature = signature;
    m_haveLastFrame = true;
    ++m_drawnFrames;
    m_renderer->render();
    m_renderer->releaseRetiredStorage();
    m_view->swapBuffers();
    // Presenting a headless frame does not wait for the GL driver, so a loop that runs as fast
    // as it can would queue frame after frame, and software GL keeps each queued frame's work
    // in memory (hundreds of MiB over a makeover). The renderer keeps it two frames behind,
    // software GL one.
    m_renderer->endFrame(m_view->isHeadless());
}

void Director::pause() { m_paused = true; }

void Director::resume() {
    m_paused = false;
    m_lastTime = -1;
}

void Director::reset() {
    m_haveLastFrame = false;
    m_eventDispatcher->cancelAllTouches();
    RefPtr<Scene> old = m_running;
    m_running = nullptr;
    m_eventDispatcher->setRunningScene(nullptr);
    if (old && old->isRunning()) {
        old->onExitTransitionDidStart();
        old->onExit();
    }
    if (old) old->cleanup();
    std::vector<RefPtr<Scene>> rest;
    for (auto& s : m_stack) rest.push_back(s);
    for (auto& s : m_dropped) rest.push_back(s);
    if (m_next) rest.push_back(m_next);
    m_stack.clear();
    m_dropped.clear();
    m_next = nullptr;
    m_sceneChangePending = false;
    for (auto& s : rest) {
        if (s == old) continue;
        if (s->isRunning()) s->onExit();
        s->cleanup();
    }
    rest.clear();
    old = nullptr;

    m_afterNextFrame.clear();
    m_textureCache->removeAllTextures();
    SpriteFrameCache::getInstance()->removeAllSpriteFrames();
    // Releasing may autorelease more; a few rounds settle it.
    for (int round = 0; round < 8 && AutoreleasePool::getInstance()->size() > 0; ++round)
        AutoreleasePool::getInstance()->clear();

    m_paused = false;
    m_ended = false;
    m_exitStatus = 0;
    m_animating = true;
    m_lastTime = -1;
    m_deltaTime = 0;
}

// --- metrics --------------------------------------------------------------------------------

Size Director::getWinSize() const { return m_view ? m_view->getDesignResolutionSize() : Size::ZERO; }

Size Director::getVisibleSize() const { return m_view ? m_view->getVisibleSize() : Size::ZERO; }

Vec2 Director::getVisibleOrigin() const { return m_view ? m_view->getVisibleOrigin() : Vec2::ZERO; }

Size Director::getWinSizeInPixels() const { return m_view ? m_view->getFrameSize() : Size::ZERO; }

}  // namespace stage
