// Canvases drawn into one after another and then deleted give their storage back to the heap
// within a few frames, although software GL's batches of work kept references to them (see
// stage/renderer/gl/retired_storage.h); and frames of many pictures leave few batches full of
// their draws behind.
#include <cstdlib>  // defines __GLIBC__ where it is glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <GLES2/gl2.h>

#include <functional>
#include <vector>

#include "render_support.h"

// AddressSanitizer replaces malloc with its own allocator, which mallinfo2 knows nothing of.
#if defined(__SANITIZE_ADDRESS__)
#define HEAP_MEASURED_BY_GLIBC 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HEAP_MEASURED_BY_GLIBC 0
#endif
#endif
#if !defined(HEAP_MEASURED_BY_GLIBC) && defined(__GLIBC__)
#define HEAP_MEASURED_BY_GLIBC 1
#elif !defined(HEAP_MEASURED_BY_GLIBC)
#define HEAP_MEASURED_BY_GLIBC 0
#endif

using namespace stage;
using namespace render_test;

namespace {

double heapMiB() {
#if HEAP_MEASURED_BY_GLIBC
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / (1 << 20);
#else
    return 0;
#endif
}

// Frames as slow to rasterize as a game's (full-screen layers, blended), and something changes
// in every one, so that no frame is left standing: software GL lets go of what its idle
// batches hold only while the frame before is still being rasterized.
std::function<void(int)> slowChangingFrames(Scene* scene, std::function<void()> stepOnce) {
    for (int i = 0; i < 24; ++i) scene->addChild(LayerColor::create(Color4B(255, 255, 255, 8)));
    LayerColor* moving = LayerColor::create(Color4B(0, 0, 255, 255), 40, 40);
    scene->addChild(moving);
    return [moving, stepOnce](int n) {
        for (int i = 0; i < n; ++i) {
            moving->setPositionX(moving->getPositionX() < 100 ? moving->getPositionX() + 1 : 0);
            stepOnce();
        }
    };
}

// A canvas of side x side pixels cleared to a shade of its own, with `layers` translucent
// squares drawn over the whole of it: null if it could not be made.
RenderTexture* paintedCanvas(int side, float shade, int layers) {
    RenderTexture* canvas = RenderTexture::create(side, side);
    if (!canvas) return nullptr;
    canvas->beginWithClear(shade, 0.5f, 0, 1);
    for (int layer = 0; layer < layers; ++layer)
        LayerColor::create(Color4B(255, 0, 0, 64), float(side), float(side))
            ->visit(Director::getInstance()->getRenderer());
    canvas->end();
    return canvas;
}

// Slow frames running, and the heap measured before the canvases come.
class RetiredStorageTest : public RenderTest {
public:
    void SetUp() override {
        RenderTest::SetUp();
        if (!HEAP_MEASURED_BY_GLIBC)
            GTEST_SKIP() << "the heap is measured with glibc's mallinfo2, and only without AddressSanitizer";
        frames = slowChangingFrames(scene(), [this] { step(1); });
        frames(5);
        before = heapMiB();
    }

    std::function<void(int)> frames;
    double before = 0;
};

TEST_F(RetiredStorageTest, DeletedCanvasesGiveTheirStorageBackWithinAFewFrames) {
    // Eight canvases of 4 MiB, painted in one go and shown for a frame: software GL queues
    // them faster than it rasterizes them, each into a scene of its own.
    constexpr int kCanvases = 8, kSide = 1024;
    std::vector<RenderTexture*> canvases;
    for (int i = 0; i < kCanvases; ++i) {
        RenderTexture* canvas = paintedCanvas(kSide, float(i) / kCanvases, 1);
        ASSERT_NE(canvas, nullptr);
        canvas->getSprite()->setScale(0.05f);
        canvas->setPosition(Vec2(60.0f * float(i) + 30, 500));
        scene()->addChild(canvas);
        canvases.push_back(canvas);
    }
    frames(2);
    EXPECT_GT(heapMiB() - before, kCanvases * 4 * 0.9);

    for (RenderTexture* canvas : canvases) canvas->removeFromParent();
    canvases.clear();
    frames(6);
    // One canvas may stay a while longer; before the renderer made the driver let go, all
    // eight stayed.
    EXPECT_LT(heapMiB() - before, 8.0) << "MiB left of " << kCanvases * 4 << " MiB of canvases deleted";
}

TEST_F(RetiredStorageTest, CanvasesDrawnInARowLeaveNoBatchesBehind) {
    // Software GL gives every canvas drawn into a batch of its own and keeps every batch it
    // made, with references to what the batch last drew, for as long as the context lives.
    // Forty canvases drawn in one go, faster than they are rasterized, used to leave all forty
    // held after they were deleted (47.8 MiB): the walk through the idle batches found none of
    // them. With one change of framebuffer in flight at a time, the walk lets go of the
    // canvases of the batches it visits (28 MiB kept with 2 or 4 threads, 7 with 9).
    constexpr int kCanvases = 40, kSide = 512;
    std::vector<RefPtr<RenderTexture>> canvases;
    for (int i = 0; i < kCanvases; ++i) {
        RenderTexture* canvas = paintedCanvas(kSide, float(i) / kCanvases, 4);
        ASSERT_NE(canvas, nullptr);
        canvases.emplace_back(canvas);
    }
    frames(1);
    canvases.clear();
    frames(6);
    const double kept = heapMiB() - before;
    EXPECT_LT(kept, 40.0) << "MiB kept after " << kCanvases << " canvases of 1 MiB were drawn and deleted";
}

TEST_F(RetiredStorageTest, FramesOfManyPicturesKeepFewFramesOfDrawsQueued) {
    // Software GL copies its whole draw state (tens of KiB) into the frame's batch at every
    // change of picture, and a batch holds it until the batch is used again: a frame of a
    // hundred and fifty pictures is about 10 MiB. Every frame the driver may run behind is one
    // more batch holding a whole frame; two frames behind kept three of them (29.7 MiB).
    constexpr int kPictures = 150;
    for (int i = 0; i < kPictures; ++i) {
        Sprite* picture = Sprite::createWithTexture(solidTexture(4, 4, Color4B(uint8_t(i), 0, 255, 255)));
        ASSERT_NE(picture, nullptr);
        picture->setPosition(Vec2(float(20 + (i % 15) * 20), float(40 + (i / 15) * 20)));
        scene()->addChild(picture);
    }
    frames(1);
    glFinish();
    // The next frame takes the same, idle batch: one frame's draws are held now.
    const double oneFrame = heapMiB() - before;
    ASSERT_GT(oneFrame, 1.0) << "MiB held for one frame of " << kPictures << " pictures";

    frames(40);
    const double kept = heapMiB() - before;
    EXPECT_LT(kept, 2.5 * oneFrame) << "MiB held after frames of " << kPictures << " pictures, against "
                                    << oneFrame << " for one";
}

}  // namespace
