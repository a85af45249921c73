// Canvases drawn into one after another and then deleted give their storage back to the heap
// within a few frames, although software GL's batches of work kept references to them (see
// stage/renderer/gl/retired_storage.h); and the memory of a burst of work queued for live
// canvases is given back within a few dozen frames.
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

class DriverStorageTest : public RenderTest {
protected:
    // Drawn frames in each of which something moves, so that none is left standing.
    void frames(int n) {
        if (!m_moving) {
            m_moving = LayerColor::create(Color4B(0, 0, 255, 255), 40, 40);
            scene()->addChild(m_moving, 1);
        }
        for (int i = 0; i < n; ++i) {
            m_moving->setPositionX(m_moving->getPositionX() < 100 ? m_moving->getPositionX() + 1 : 0);
            step(1);
        }
    }

private:
    LayerColor* m_moving = nullptr;
};

TEST_F(DriverStorageTest, DeletedCanvasesGiveTheirStorageBackWithinAFewFrames) {
#if !HEAP_MEASURED_BY_GLIBC
    GTEST_SKIP() << "the heap is measured with glibc's mallinfo2, and only without AddressSanitizer";
#else
    // Frames as slow to rasterize as a game's (full-screen layers, blended), and something
    // changes in every one, so that no frame is left standing.
    for (int i = 0; i < 24; ++i) scene()->addChild(LayerColor::create(Color4B(255, 255, 255, 8)));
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

TEST_F(DriverStorageTest, TheDriverLetsGoOfABurstOfWorkWithinAFewDozenFrames) {
#if !HEAP_MEASURED_BY_GLIBC
    GTEST_SKIP() << "the heap is measured with glibc's mallinfo2, and only without AddressSanitizer";
#else
    // The canvases live on: nothing is deleted, so only the walk every few dozen frames can make
    // the driver let go of the work queued for them.
    constexpr int kCanvases = 24, kDabs = 600, kSide = 256, kDab = 64;
    std::vector<RefPtr<RenderTexture>> canvases;
    for (int i = 0; i < kCanvases; ++i) canvases.emplace_back(RenderTexture::create(kSide, kSide));
    frames(40);
    const double before = heapMiB();

    // A burst: canvas after canvas, each painted with a stroke of large soft dabs and handed to
    // the driver at once, faster than software GL rasterizes them, so each takes a batch of
    // work of its own.
    LayerColor* dab = LayerColor::create(Color4B(255, 0, 0, 16), kDab, kDab);
    for (RefPtr<RenderTexture>& canvas : canvases) {
        canvas->begin();
        for (int d = 0; d < kDabs; ++d) {
            dab->setPosition(Vec2(float((d * 7) % (kSide - kDab)), float((d * 13) % (kSide - kDab))));
            dab->visit(renderer());
        }
        canvas->end();
        renderer()->render();
    }
    frames(1);
    const double burst = heapMiB() - before;

    frames(35);
    // A driver that keeps up (or frees its work as it finishes it) leaves nothing to let go of.
    if (burst < 4.0) GTEST_SKIP() << "the burst took only " << burst << " MiB of the driver's memory";
    // The walk visits more scenes than a game's frames queue; a burst this long leaves a few
    // beyond it. Before the walks ran without deletions, nearly all of it stayed.
    EXPECT_LT(heapMiB() - before, burst / 2) << "MiB left of the " << burst << " MiB the burst took";
#endif
}

}  // namespace
