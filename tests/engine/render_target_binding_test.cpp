// The renderer binds a target's framebuffer only when something draws into it, so a canvas
// painted with one render() per dab stays bound from dab to dab. Whatever GL had bound before
// (a canvas left by the last render(), a read-back, a custom command's own framebuffer), each
// draw must still land in the target its command was queued for.
#include <GLES2/gl2.h>

#include "render_support.h"

using namespace stage;
using namespace render_test;

namespace {

const RGBA kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kClear{0, 0, 0, 0}, kBlack{0, 0, 0, 255};

LayerColor* block(const Color4B& c, float x, float y) {
    LayerColor* layer = LayerColor::create(c, 10, 10);
    layer->setPosition(x, y);
    return layer;
}

TEST_F(RenderTest, DabsRenderedOneByOneAllLandInTheirCanvasAndNotOnScreen) {
    RefPtr<RenderTexture> canvas = RenderTexture::create(40, 40);  // outlives the frame
    ASSERT_NE(canvas, nullptr);
    for (int i = 0; i < 4; ++i) {
        canvas->begin();
        block(Color4B(255, 0, 0, 255), 10.0f * float(i), 0)->visit(renderer());
        canvas->end();
        renderer()->render();
    }
    ImageRef screen(frame());  // the canvas is not on screen
    ASSERT_NE(screen.get(), nullptr);
    EXPECT_TRUE(near(worldPixel(screen.get(), 5, 5), kBlack));
    EXPECT_TRUE(near(worldPixel(screen.get(), 35, 5), kBlack));
    ImageRef pixels(canvas->newImage(false));
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(near(pixels->pixelAt(10 * i + 5, 5), kRed)) << "dab " << i;
    EXPECT_TRUE(near(pixels->pixelAt(5, 20), kClear));
}

TEST_F(RenderTest, AFrameAfterACanvasRenderDrawsOnTheScreen) {
    RefPtr<RenderTexture> canvas = RenderTexture::create(40, 40);
    canvas->begin();
    block(Color4B(255, 0, 0, 255), 0, 0)->visit(renderer());
    canvas->end();
    renderer()->render();  // leaves the canvas bound
    scene()->addChild(block(Color4B(0, 255, 0, 255), 100, 100));
    ImageRef screen(frame());
    EXPECT_TRUE(near(worldPixel(screen.get(), 105, 105), kGreen));
    ImageRef pixels(canvas->newImage(false));
    EXPECT_TRUE(near(pixels->pixelAt(5, 5), kRed));
    EXPECT_TRUE(near(pixels->pixelAt(25, 25), kClear)) << "the screen's drawing stayed out of the canvas";
}

TEST_F(RenderTest, ACustomCommandThatBindsItsOwnFramebufferDoesNotMisdirectTheNextDraws) {
    RenderTexture* canvas = RenderTexture::create(40, 40);
    RenderTexture* other = RenderTexture::create(40, 40);
    canvas->begin();
    renderer()->addCustom([other] { glBindFramebuffer(GL_FRAMEBUFFER, other->getFramebuffer()); });
    block(Color4B(0, 255, 0, 255), 0, 0)->visit(renderer());
    canvas->end();
    renderer()->render();
    ImageRef mine(canvas->newImage(false));
    ImageRef theirs(other->newImage(false));
    EXPECT_TRUE(near(mine->pixelAt(5, 5), kGreen));
    EXPECT_TRUE(near(theirs->pixelAt(5, 5), kClear));
}

TEST_F(RenderTest, ACanvasMadeBetweenRendersLeavesTheQueuedTargetsAlone) {
    RenderTexture* canvas = RenderTexture::create(40, 40);
    canvas->begin();
    block(Color4B(255, 0, 0, 255), 0, 0)->visit(renderer());
    canvas->end();
    renderer()->render();
    // Making a canvas binds and unbinds framebuffers of its own.
    RenderTexture* made = RenderTexture::create(20, 20);
    ASSERT_NE(made, nullptr);
    canvas->begin();
    block(Color4B(255, 0, 0, 255), 20, 20)->visit(renderer());
    canvas->end();
    renderer()->render();
    ImageRef pixels(canvas->newImage(false));
    EXPECT_TRUE(near(pixels->pixelAt(5, 5), kRed));
    EXPECT_TRUE(near(pixels->pixelAt(25, 25), kRed));
    ImageRef fresh(made->newImage(false));
    EXPECT_TRUE(near(fresh->pixelAt(5, 5), kClear));
}

}  // namespace

namespace {

TEST_F(RenderTest, AFramebufferBoundByOtherCodeBetweenRendersIsNotDrawnInto) {
    RenderTexture* canvas = RenderTexture::create(40, 40);
    RenderTexture* other = RenderTexture::create(40, 40);
    canvas->begin();
    block(Color4B(255, 0, 0, 255), 0, 0)->visit(renderer());
    canvas->end();
    renderer()->render();                                        // the canvas stays bound
    glBindFramebuffer(GL_FRAMEBUFFER, other->getFramebuffer());  // raw GL code elsewhere
    canvas->begin();
    block(Color4B(0, 255, 0, 255), 20, 20)->visit(renderer());
    canvas->end();
    renderer()->render();
    ImageRef mine(canvas->newImage(false));
    ImageRef theirs(other->newImage(false));
    EXPECT_TRUE(near(mine->pixelAt(25, 25), kGreen));
    EXPECT_TRUE(near(theirs->pixelAt(25, 25), kClear));
}

}  // namespace
