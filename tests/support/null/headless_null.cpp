// The test fixture on the null renderer: no window, no SDL video, no GL library. The view is a
// 640 x 960 frame showing the 640 x 960 design area; input goes straight to the event
// dispatcher in world coordinates (there are no window pixels to map), and there are no pixels
// to read.
#include "support/headless.h"

namespace test_support {

namespace {

// Stands in for a window by giving fixed answers. Polling and swapping do nothing, so input
// reaches a test only through the fixture's helpers.
class NullView : public stage::View {
public:
    explicit NullView(const stage::Size& frame) : m_frame(frame) {}
    stage::Size getFrameSize() const override { return m_frame; }
    stage::Rect getFrameRectInPixels() const override {
        return stage::Rect(0, 0, m_frame.width, m_frame.height);
    }
    bool frameFillsWindow() const override { return true; }
    stage::Color4F getBarColor() const override { return stage::Color4F(0, 0, 0, 1); }
    // The design area does not follow m_frame: a fixture that asks for another frame size changes
    // the frame and viewport, while layout still sees 640 x 960.
    stage::Size getDesignResolutionSize() const override { return stage::Size(640, 960); }
    stage::Size getVisibleSize() const override { return stage::Size(640, 960); }
    stage::Vec2 getVisibleOrigin() const override { return stage::Vec2::ZERO; }
    stage::Rect getViewportInPixels() const override {
        return stage::Rect(0, 0, m_frame.width, m_frame.height);
    }
    bool isHeadless() const override { return true; }
    void pollEvents() override {}
    void swapBuffers() override {}

private:
    stage::Size m_frame;
};

// Wraps one touch as the list the dispatcher takes. The id is what ties a move or an end to its
// beginning, so a test with two fingers must give them different ids.
std::vector<std::pair<int, stage::Vec2>> at(float x, float y, int id) { return {{id, stage::Vec2(x, y)}}; }

}  // namespace

void HeadlessTest::SetUp() {
    // Capture starts first, so that lines logged while the view is set and the engine starts are
    // kept too. The view must be in place before startEngine, which runs a scene.
    captureLog();
    stage::RefPtr<NullView> view;
    view = new NullView(frameSize());
    // Gives up the reference that came with new. This has to follow the assignment, by which time
    // the RefPtr holds its own.
    view->release();
    director()->setView(view.get());
    startEngine();
}

void HeadlessTest::TearDown() { stopEngine(); }

void HeadlessTest::touchDown(float x, float y, int id) {
    director()->getEventDispatcher()->dispatchTouchesBegan(at(x, y, id));
}

void HeadlessTest::touchMove(float x, float y, int id) {
    director()->getEventDispatcher()->dispatchTouchesMoved(at(x, y, id));
}

void HeadlessTest::touchUp(float x, float y, int id) {
    director()->getEventDispatcher()->dispatchTouchesEnded(at(x, y, id));
}

void HeadlessTest::touchCancel(float x, float y, int id) {
    director()->getEventDispatcher()->dispatchTouchesCancelled(at(x, y, id));
}

void HeadlessTest::tap(float x, float y, int id) {
    // Both halves use the same id, and no frame runs between them.
    touchDown(x, y, id);
    touchUp(x, y, id);
}

void HeadlessTest::pressBack() {
    director()->getEventDispatcher()->dispatchKey(stage::KeyCode::KEY_BACK, true);
    director()->getEventDispatcher()->dispatchKey(stage::KeyCode::KEY_BACK, false);
}

// Nothing to release: this backend does not assign m_frame.
void HeadlessTest::dropFrame() {}

stage::Color4B HeadlessTest::readPixel(float, float) {
    // Marks the test as failed but does not leave it: the caller goes on with transparent black.
    // The fatal assertions cannot be used in a function that returns a value.
    ADD_FAILURE() << "the null renderer has no pixels; this test belongs with the GL tests";
    return stage::Color4B(0, 0, 0, 0);
}

stage::Color4B HeadlessTest::readRenderTexture(stage::RenderTexture*, int, int) {
    ADD_FAILURE() << "the null renderer has no pixels; this test belongs with the GL tests";
    return stage::Color4B(0, 0, 0, 0);
}

}  // namespace test_support
