// Canvases: drawing into them is queued, world units are their pixels from the bottom-left,
// read-back comes out in picture orientation, the on-screen sprite is centred and upright, and
// the pixels survive going to the background.
#include "render_support.h"
#include "stage/renderer/render_target.h"

using namespace stage;
using namespace render_test;

namespace {

const RGBA kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kClear{0, 0, 0, 0};

// A red 20x10 block whose bottom-left corner is the canvas's bottom-left pixel.
LayerColor* redBlockAtOrigin() { return LayerColor::create(Color4B(255, 0, 0, 255), 20, 10); }

TEST_F(RenderTest, DrawingLandsAtTheBottomLeftAndReadsBackUpright) {
    RenderTexture* canvas = RenderTexture::create(100, 50);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->getPixelsWide(), 100);
    EXPECT_EQ(canvas->getPixelsHigh(), 50);
    canvas->begin();
    redBlockAtOrigin()->visit(renderer());
    canvas->end();
    ImageRef image(canvas->newImage());  // executes the queue first
    ASSERT_NE(image.get(), nullptr);
    ASSERT_EQ(image->getWidth(), 100);
    ASSERT_EQ(image->getHeight(), 50);
    // Image rows run from the top, so the block is in the last ten rows.
    EXPECT_TRUE(near(image->pixelAt(0, 49), kRed));
    EXPECT_TRUE(near(image->pixelAt(19, 40), kRed));
    EXPECT_TRUE(near(image->pixelAt(20, 45), kClear));
    EXPECT_TRUE(near(image->pixelAt(5, 39), kClear));
    EXPECT_TRUE(near(image->pixelAt(5, 0), kClear));

    ImageRef raw(canvas->newImage(false));  // GL order: bottom row first
    EXPECT_TRUE(near(raw->pixelAt(0, 0), kRed));
    EXPECT_TRUE(near(raw->pixelAt(5, 49), kClear));
}

TEST_F(RenderTest, DrawNowLandsTheNodesInOrderBeforeItReturns) {
    RenderTexture* canvas = RenderTexture::create(40, 20);
    ASSERT_NE(canvas, nullptr);
    LayerColor* blue = LayerColor::create(Color4B(0, 0, 255, 255), 10, 10);
    blue->setPosition(Vec2(5, 0));
    canvas->drawNow({redBlockAtOrigin(), nullptr, blue});
    EXPECT_TRUE(renderer()->isQueueEmpty());  // nothing left waiting for the next render()
    std::vector<uint8_t> pixels(40 * 20 * 4);
    canvas->getRenderTarget()->readPixels(pixels.data());  // no render() in between
    auto at = [&](int x, int y) {                          // GL order: bottom row first
        const uint8_t* p = &pixels[size_t(y * 40 + x) * 4];
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    };
    EXPECT_TRUE(near(at(2, 2), kRed));
    EXPECT_TRUE(near(at(7, 2), kBlue));  // drawn after the red, so on top of it
    EXPECT_TRUE(near(at(17, 2), kRed));
    EXPECT_TRUE(near(at(30, 2), kClear));
}

TEST_F(RenderTest, ClearAndBeginWithClearFillTheWholeCanvas) {
    RenderTexture* canvas = RenderTexture::create(30, 30);
    canvas->clear(0, 0, 1, 1);
    ImageRef blue(canvas->newImage());
    EXPECT_TRUE(near(blue->pixelAt(0, 0), kBlue));
    EXPECT_TRUE(near(blue->pixelAt(29, 29), kBlue));

    canvas->beginWithClear(0, 0, 0, 0);
    redBlockAtOrigin()->visit(renderer());
    canvas->end();
    ImageRef mixed(canvas->newImage());
    EXPECT_TRUE(near(mixed->pixelAt(2, 28), kRed));
    EXPECT_TRUE(near(mixed->pixelAt(25, 28), kClear));  // the blue is gone
    EXPECT_TRUE(near(mixed->pixelAt(2, 2), kClear));
}

TEST_F(RenderTest, NestedCanvasesRestoreTheOuterTarget) {
    RenderTexture* outer = RenderTexture::create(50, 50);
    RenderTexture* inner = RenderTexture::create(50, 50);
    outer->begin();
    inner->begin();
    redBlockAtOrigin()->visit(renderer());
    inner->end();
    LayerColor* blue = LayerColor::create(Color4B(0, 0, 255, 255), 10, 10);
    blue->setPosition(40, 40);
    blue->visit(renderer());
    outer->end();
    renderer()->render();
    ImageRef in(inner->newImage());
    ImageRef out(outer->newImage());
    EXPECT_TRUE(near(in->pixelAt(1, 48), kRed));
    EXPECT_TRUE(near(in->pixelAt(45, 5), kClear));
    EXPECT_TRUE(near(out->pixelAt(45, 5), kBlue));
    EXPECT_TRUE(near(out->pixelAt(1, 48), kClear));
}

TEST_F(RenderTest, CanvasShowsOnScreenCentredOnItsNodeAndUpright) {
    RenderTexture* canvas = RenderTexture::create(100, 50);
    canvas->begin();
    redBlockAtOrigin()->visit(renderer());
    canvas->end();
    canvas->setPosition(320, 480);
    scene()->addChild(canvas);
    ImageRef image(frame());
    // The canvas covers 270..370 x 455..505; its bottom-left block shows at the bottom-left.
    EXPECT_TRUE(near(worldPixel(image.get(), 272, 457), kRed));
    EXPECT_TRUE(near(worldPixel(image.get(), 272, 503), {0, 0, 0, 255}));
    EXPECT_TRUE(near(worldPixel(image.get(), 368, 457), {0, 0, 0, 255}));
    // World points convert into the picture's own coordinates through the canvas node.
    const Vec2 local = canvas->getSprite()->convertToNodeSpace(Vec2(270, 455));
    EXPECT_NEAR(local.x, 0, 1e-3);
    EXPECT_NEAR(local.y, 0, 1e-3);
}

TEST_F(RenderTest, FilteringSwitchesOnTheCanvasTexture) {
    RenderTexture* canvas = RenderTexture::create(8, 8);
    canvas->getTexture()->setAliasTexParameters();
    EXPECT_FALSE(canvas->getTexture()->isAntiAliased());
    canvas->getTexture()->setAntiAliasTexParameters();
    EXPECT_TRUE(canvas->getTexture()->isAntiAliased());
}

TEST_F(RenderTest, PixelsSurviveBackgroundAndForeground) {
    RenderTexture* canvas = RenderTexture::create(64, 64, true);
    ASSERT_NE(canvas, nullptr);
    canvas->begin();
    redBlockAtOrigin()->visit(renderer());  // queued, not yet executed
    canvas->end();
    NotificationCenter::getInstance()->postNotification("event_come_to_background");
    // Losing the context loses the texture's contents; stand in for that by wiping it.
    std::vector<uint8_t> zeros(64 * 64 * 4, 0);
    ASSERT_TRUE(canvas->getTexture()->updateWithData(zeros.data(), 0, 0, 64, 64));
    ImageRef wiped(canvas->newImage());
    ASSERT_TRUE(near(wiped->pixelAt(1, 62), kClear));
    NotificationCenter::getInstance()->postNotification("event_come_to_foreground");
    ImageRef restored(canvas->newImage());
    EXPECT_TRUE(near(restored->pixelAt(1, 62), kRed));
    EXPECT_TRUE(near(restored->pixelAt(30, 30), kClear));
}

TEST_F(RenderTest, DestroyedCanvasStopsObservingNotifications) {
    NotificationCenter* nc = NotificationCenter::getInstance();
    const int before = nc->getObserverCount("event_come_to_background");
    {
        RefPtr<RenderTexture> canvas = RenderTexture::create(4, 4);
        EXPECT_EQ(nc->getObserverCount("event_come_to_background"), before + 1);
        AutoreleasePool::getInstance()->clear();
    }
    EXPECT_EQ(nc->getObserverCount("event_come_to_background"), before);
    nc->postNotification("event_come_to_background");  // must not reach a dead canvas
    nc->postNotification("event_come_to_foreground");
}

TEST_F(RenderTest, SaveToFileWritesTheCanvasPicture) {
    RenderTexture* canvas = RenderTexture::create(16, 16);
    canvas->clear(1, 0, 0, 1);
    const std::string path = scratchFile("canvas.png");
    ASSERT_TRUE(canvas->saveToFile(path));
    Image loaded;
    ASSERT_TRUE(loaded.initWithImageFile(path));
    EXPECT_EQ(loaded.getWidth(), 16);
    EXPECT_TRUE(near(loaded.pixelAt(8, 8), kRed));
}

TEST_F(RenderTest, InvalidCanvasSizeGivesNull) {
    clearLog();
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    EXPECT_EQ(RenderTexture::create(10, -1), nullptr);
    EXPECT_EQ(logLines().size(), 2u);
}

}  // namespace
