#include "support/headless.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace test_support {

namespace {

stage::Color4B unpack(uint32_t p) {
    return stage::Color4B(uint8_t(p >> 24), uint8_t((p >> 16) & 255), uint8_t((p >> 8) & 255),
                          uint8_t(p & 255));
}

// Views by frame size, made on first request and kept to the end of the process. Every GL
// context after the first shares its objects, so textures and programs cached while one view was
// current still work under another.
stage::GLView* viewFor(const stage::Size& size) {
    static std::vector<stage::RefPtr<stage::GLView>>* views = new std::vector<stage::RefPtr<stage::GLView>>();
    stage::GLView* current = stage::Director::getInstance()->getOpenGLView();
    if (current && current->getFrameSize() == size) return current;
    for (const auto& v : *views) {
        if (v->getFrameSize() == size) return v.get();
    }
    if (current || !views->empty()) SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    stage::GLView* view = stage::GLView::create("glimmerly tests", int(size.width), int(size.height), true);
    if (!view) return nullptr;
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    views->emplace_back(view);
    return view;
}

}  // namespace

void HeadlessTest::SetUp() {
    captureLog();
    stage::GLView* v = viewFor(frameSize());
    ASSERT_NE(v, nullptr) << "no headless GL view could be made";
    stage::Director* d = director();
    d->setOpenGLView(v);
    v->makeCurrent();
    // A test may have told the view its window changed; every test starts with the window
    // exactly the frame.
    v->setWindowSize(v->getFrameSize());
    v->setDesignResolutionSize(640, 960, stage::ResolutionPolicy::NO_BORDER);

    stage::Application::clearOverrides();
    startEngine();
}

void HeadlessTest::TearDown() {
    dropFrame();
    stopEngine();
}

void HeadlessTest::touchDown(float x, float y, int id) {
    view()->handleTouchesBegin({id}, {view()->worldToWindow(stage::Vec2(x, y))});
}

void HeadlessTest::touchMove(float x, float y, int id) {
    view()->handleTouchesMove({id}, {view()->worldToWindow(stage::Vec2(x, y))});
}

void HeadlessTest::touchUp(float x, float y, int id) {
    view()->handleTouchesEnd({id}, {view()->worldToWindow(stage::Vec2(x, y))});
}

void HeadlessTest::touchCancel(float x, float y, int id) {
    view()->handleTouchesCancel({id}, {view()->worldToWindow(stage::Vec2(x, y))});
}

void HeadlessTest::tap(float x, float y, int id) {
    touchDown(x, y, id);
    touchUp(x, y, id);
}

void HeadlessTest::pressBack() {
    view()->handleKey(static_cast<int>(stage::KeyCode::KEY_BACK), true);
    view()->handleKey(static_cast<int>(stage::KeyCode::KEY_BACK), false);
}

void HeadlessTest::dropFrame() {
    if (m_frame) m_frame->release();
    m_frame = nullptr;
}

stage::Color4B HeadlessTest::readPixel(float x, float y) {
    if (!m_frame || m_frameNumber != director()->getTotalFrames()) {
        dropFrame();
        m_frame = view()->captureFrame();
        m_frameNumber = director()->getTotalFrames();
    }
    if (!m_frame) {
        ADD_FAILURE() << "the frame could not be read back";
        return stage::Color4B(0, 0, 0, 0);
    }
    // The window pixel whose square holds the point; rows count from the top.
    const stage::Vec2 p = view()->worldToWindow(stage::Vec2(x, y));
    int col = int(std::floor(p.x));
    int row = int(std::ceil(p.y)) - 1;
    const int w = m_frame->getWidth(), h = m_frame->getHeight();
    if (col < -1 || row < -1 || col > w || row > h) {
        ADD_FAILURE() << "world point (" << x << ", " << y << ") is outside the frame";
        return stage::Color4B(0, 0, 0, 0);
    }
    col = std::clamp(col, 0, w - 1);
    row = std::clamp(row, 0, h - 1);
    return unpack(m_frame->pixelAt(col, row));
}

stage::Color4B HeadlessTest::readRenderTexture(stage::RenderTexture* rt, int x, int y) {
    if (!rt) {
        ADD_FAILURE() << "no canvas to read";
        return stage::Color4B(0, 0, 0, 0);
    }
    // Unflipped, the rows come bottom first, as canvas coordinates count them.
    stage::Image* image = rt->newImage(false);
    if (!image) {
        ADD_FAILURE() << "the canvas could not be read back";
        return stage::Color4B(0, 0, 0, 0);
    }
    if (x < 0 || y < 0 || x >= image->getWidth() || y >= image->getHeight())
        ADD_FAILURE() << "canvas pixel (" << x << ", " << y << ") is outside the canvas";
    const stage::Color4B c = unpack(image->pixelAt(x, y));
    image->release();
    return c;
}

}  // namespace test_support
