// Canvases drawn into one after another and then deleted give their storage back to the heap
// within a few frames, although software GL's batches of work kept references to them (see
// stage/renderer/gl/retired_storage.h).
#include <cstdlib>  // defines __GLIBC__ where it is glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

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

#if HEAP_MEASURED_BY_GLIBC
double heapMiB() {
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / (1 << 20);
}
#endif

TEST_F(RenderTest, DeletedCanvasesGiveTheirStorageBackWithinAFewFrames) {
#if !HEAP_MEASURED_BY_GLIBC
    GTEST_SKIP() << "the heap is measured with glibc's mallinfo2, and only without AddressSanitizer";
#else
    // Frames as slow to rasterize as a game's (full-screen layers, blended), and something
    // changes in every one, so that no frame is left standing.
    for (int i = 0; i < 24; ++i) scene()->addChild(LayerColor::create(Color4B(255, 255, 255, 8)));
    LayerColor* moving = LayerColor::create(Color4B(0, 0, 255, 255), 40, 40);
    scene()->addChild(moving);
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            moving->setPositionX(moving->getPositionX() < 100 ? moving->getPositionX() + 1 : 0);
            step(1);
        }
    };
    frames(5);
    const double before = heapMiB();

    // Eight canvases of 4 MiB, painted in one go and shown for a frame: software GL queues
    // them faster than it rasterizes them, each into a scene of its own.
    constexpr int kCanvases = 8, kSide = 1024;
    std::vector<RenderTexture*> canvases;
    for (int i = 0; i < kCanvases; ++i) {
        RenderTexture* canvas = RenderTexture::create(kSide, kSide);
        ASSERT_NE(canvas, nullptr);
        canvas->beginWithClear(float(i) / kCanvases, 0.5f, 0, 1);
        LayerColor::create(Color4B(255, 0, 0, 255), 300, 300)->visit(renderer());
        canvas->end();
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
#endif
}

}  // namespace
