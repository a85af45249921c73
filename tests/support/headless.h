// The shared headless fixture. The engine starts once per test binary: a hidden window on SDL's
// offscreen driver with Mesa's software GL, a 640 x 960 frame (a fixture may ask for another
// size), a 640 x 960 design resolution with the no-border policy and a fixed frame time of
// 1/60 s. Every test gets a fresh running scene, the generated assets with the game's search
// folders, a private writable folder (so settings never touch the user's files) and captured
// log lines. Input goes through GLView::handleTouches* / handleKey, the path real input takes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stage.h"

namespace test_support {

constexpr float kFrameTime = 1.0f / 60;

::testing::AssertionResult colorNear(const stage::Color4B& actual, const stage::Color4B& expected,
                                     int tolerance = 2);
// Pixel comparisons allow for rounding: +-2 per channel unless told otherwise.
void expectColorNear(const stage::Color4B& actual, const stage::Color4B& expected, int tolerance = 2);
std::string describe(const stage::Color4B& c);

// The helpers are public so that small helper objects and lambdas of a test can use them.
class HeadlessTest : public ::testing::Test {
public:
    // The frame size in pixels for this fixture's tests. Views of each size are made once and
    // share textures, programs and buffers; framebuffers (canvases) are not shared between GL
    // contexts, so a canvas must not outlive a test that runs on another frame size.
    virtual stage::Size frameSize() const { return stage::Size(640, 960); }

    void SetUp() override;
    void TearDown() override;

    stage::Director* director() const { return stage::Director::getInstance(); }
    stage::GLView* view() const { return stage::Director::getInstance()->getOpenGLView(); }
    // The scene that was running when the test began (the running one may have changed since).
    stage::Scene* scene() const { return m_scene.get(); }

    // Runs whole frames of 1/60 s.
    void step(int frames = 1);
    // Runs enough frames that everything started before the call has seen `seconds` pass, plus
    // one frame so that a scene change asked for on the last of them has taken effect. (The first
    // frame after something starts counts as its time zero.)
    void advance(float seconds);

    // Input in world (design) coordinates. Nothing is stepped: the dispatch happens at once, as
    // it would during the next frame's event polling.
    void touchDown(float x, float y, int id = 0);
    void touchMove(float x, float y, int id = 0);
    void touchUp(float x, float y, int id = 0);
    void touchCancel(float x, float y, int id = 0);
    void tap(float x, float y, int id = 0);
    // The back key (code 6) pressed and released.
    void pressBack();

    // What the last frame showed at a world point.
    stage::Color4B readPixel(float x, float y);
    // A canvas pixel, (0, 0) at the canvas's bottom-left.
    stage::Color4B readRenderTexture(stage::RenderTexture* rt, int x, int y);

    const std::vector<std::string>& logLines() const { return m_log; }
    bool logged(const std::string& substring) const;
    int countLogged(const std::string& substring) const;
    void clearLog() { m_log.clear(); }

    // This test's private writable folder (ends in '/').
    const std::string& scratchDir() const { return m_scratch; }

private:
    stage::RefPtr<stage::Scene> m_scene;
    std::vector<std::string> m_log;
    stage::LogHook m_previousHook;
    std::string m_scratch;
    stage::Image* m_frame = nullptr;
    unsigned int m_frameNumber = 0;
    void dropFrame();
    // The parts every backend shares (support/fixture.cpp).
    void captureLog();
    void startEngine();
    void stopEngine();
};

}  // namespace test_support
