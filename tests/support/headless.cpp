#include "support/headless.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>

namespace test_support {

namespace {

stage::Color4B unpack(uint32_t p) {
    return stage::Color4B(uint8_t(p >> 24), uint8_t((p >> 16) & 255), uint8_t((p >> 8) & 255),
                          uint8_t(p & 255));
}

// A temporary folder for the whole test binary, removed when the process ends.
class ProcessScratch {
public:
    ProcessScratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "glimmerly-test-XXXXXX").string();
        if (mkdtemp(pattern.data())) m_root = pattern;
    }
    ~ProcessScratch() {
        std::error_code ec;
        if (!m_root.empty()) std::filesystem::remove_all(m_root, ec);
    }
    const std::string& root() const { return m_root; }

private:
    std::string m_root;
};

ProcessScratch& processScratch() {
    static ProcessScratch scratch;
    return scratch;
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

std::string describe(const stage::Color4B& c) {
    char text[48];
    std::snprintf(text, sizeof text, "(%d, %d, %d, %d)", c.r, c.g, c.b, c.a);
    return text;
}

::testing::AssertionResult colorNear(const stage::Color4B& actual, const stage::Color4B& expected,
                                     int tolerance) {
    const bool ok = std::abs(int(actual.r) - int(expected.r)) <= tolerance &&
                    std::abs(int(actual.g) - int(expected.g)) <= tolerance &&
                    std::abs(int(actual.b) - int(expected.b)) <= tolerance &&
                    std::abs(int(actual.a) - int(expected.a)) <= tolerance;
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "colour " << describe(actual) << " is not within "
                                         << tolerance << " of " << describe(expected);
}

void expectColorNear(const stage::Color4B& actual, const stage::Color4B& expected, int tolerance) {
    EXPECT_TRUE(colorNear(actual, expected, tolerance));
}

void HeadlessTest::SetUp() {
    m_log.clear();
    m_previousHook = stage::setLogHook([this](const std::string& line) { m_log.push_back(line); });

    stage::GLView* v = viewFor(frameSize());
    ASSERT_NE(v, nullptr) << "no headless GL view could be made";
    stage::Director* d = director();
    d->setOpenGLView(v);
    v->makeCurrent();
    // A test may have told the view its window changed; every test starts with the window
    // exactly the frame.
    v->setWindowSize(v->getFrameSize());
    v->setDesignResolutionSize(640, 960, stage::ResolutionPolicy::NO_BORDER);

    d->reset();
    d->setFixedDeltaTime(kFrameTime);
    d->setAnimationInterval(kFrameTime);
    d->setClearColor(stage::Color4F(0, 0, 0, 1));
    d->setSkipUnchangedFrames(true);
    d->getEventDispatcher()->setEnabled(true);
    stage::Application::clearOverrides();

    stage::FileUtils* files = stage::FileUtils::getInstance();
    files->setAssetsRoot(GLIMMERLY_TEST_ASSETS);
    files->setSearchPaths({"res-normal", "audio", "fonts"});

    static int testNumber = 0;
    ASSERT_FALSE(processScratch().root().empty()) << "no temporary folder";
    m_scratch = processScratch().root() + "/test-" + std::to_string(++testNumber) + "/";
    files->createDirectory(m_scratch);
    files->setWritablePath(m_scratch);
    stage::UserDefault::setFilePath(m_scratch + "UserDefault.json");
    // Caches the game keeps (the album's thumbnails) stay in the test's folder as well.
    ::setenv("XDG_CACHE_HOME", (m_scratch + "cache").c_str(), 1);

    m_scene = stage::Scene::create();
    d->runWithScene(m_scene.get());
}

void HeadlessTest::TearDown() {
    dropFrame();
    m_scene = nullptr;
    director()->reset();
    stage::setLogHook(m_previousHook);
    if (HasFailure() && !m_log.empty()) {
        const size_t first = m_log.size() > 200 ? m_log.size() - 200 : 0;
        std::fprintf(stderr, "--- engine log of the failed test (%zu lines) ---\n", m_log.size());
        for (size_t i = first; i < m_log.size(); ++i) std::fprintf(stderr, "%s\n", m_log[i].c_str());
    }
    std::error_code ec;
    if (!m_scratch.empty()) std::filesystem::remove_all(m_scratch, ec);
}

void HeadlessTest::step(int frames) {
    for (int i = 0; i < frames; ++i) director()->mainLoop();
}

void HeadlessTest::advance(float seconds) {
    const int frames = int(std::ceil(seconds / kFrameTime - 1e-3f));
    step(std::max(0, frames) + 2);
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

bool HeadlessTest::logged(const std::string& substring) const { return countLogged(substring) > 0; }

int HeadlessTest::countLogged(const std::string& substring) const {
    int n = 0;
    for (const auto& line : m_log) n += line.find(substring) != std::string::npos ? 1 : 0;
    return n;
}

}  // namespace test_support
