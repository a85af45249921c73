// Borrowed canvas regions: a rectangle read from its lender's canvas until the lease ends or
// the rectangle is read back, checked by the pixels it gives back after the lender changed.
#include <cstdint>
#include <vector>

#include "layer/CanvasRegion.h"
#include "stage.h"
#include "support/headless.h"

namespace {

// Each region is borrowed from a lender canvas and then made independent in one of three ways: the
// lease ends, compact() reads it back, or write() puts it on another canvas. The lender is then
// painted red, so a region still reading from it would give red instead of the pixels saved
// beforehand. The last test covers rectangles that lie partly or wholly outside the lender.
constexpr int kSide = 64;
// Spans 8 to 28 both across and down, well inside the 64 pixel canvas, so no clipping takes part
// in the tests that use it.
const PixelRect kRect{8, 12, 20, 16};

class CanvasRegionTest : public test_support::HeadlessTest {
public:
    // A canvas holding a pattern no two neighbouring pixels share, opaque.
    stage::RefPtr<stage::RenderTexture> patterned(uint8_t seed) {
        stage::RefPtr<stage::RenderTexture> canvas = stage::RenderTexture::create(kSide, kSide);
        std::vector<uint8_t> pixels(size_t(kSide) * kSide * 4);
        // Every fourth byte is alpha. With seed 3 the first pixel is 3, 10, 17, 255 and the next
        // one starts at 4 * 7 + 3 = 31. Different seeds shift all colour bytes, which keeps the
        // lender and the target apart.
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = (i % 4 == 3) ? 255 : uint8_t(i * 7 + seed);
        canvas->writePixels(0, 0, kSide, kSide, pixels.data());
        return canvas;
    }
    static std::vector<uint8_t> read(stage::RenderTexture* canvas, const PixelRect& r) {
        std::vector<uint8_t> out(size_t(r.w) * r.h * 4);
        // A failed read gives an empty vector, which cannot equal the bytes of a real rectangle.
        if (!canvas->readPixels(r.x, r.y, r.w, r.h, out.data())) out.clear();
        return out;
    }
    static void paintOver(stage::RenderTexture* canvas) {
        canvas->clear(1, 0, 0, 1);
        // Runs what is waiting in the queue now, so the red is on the canvas before the next read.
        stage::Director::getInstance()->getRenderer()->render();
    }
};

TEST_F(CanvasRegionTest, ABorrowedRectangleQueuesNothingAndKeepsItsPixelsOnceTheLeaseEnds) {
    stage::RefPtr<stage::RenderTexture> lender = patterned(3);
    const std::vector<uint8_t> before = read(lender.get(), kRect);
    stage::Renderer* renderer = director()->getRenderer();
    // Has to hold beforehand, or an empty queue after borrowing would prove nothing.
    ASSERT_TRUE(renderer->isQueueEmpty());

    CanvasRegion::Lease lease;
    CanvasRegion region = CanvasRegion::borrow(lender.get(), kRect, lease);
    ASSERT_TRUE(region.valid());
    EXPECT_TRUE(renderer->isQueueEmpty()) << "borrowing draws nothing";
    EXPECT_EQ(lease.borrowers(), 1u);

    lease.end();
    EXPECT_EQ(lease.borrowers(), 0u);
    paintOver(lender.get());
    EXPECT_EQ(region.pixels(), before) << "the lease's end gave the region its own copy";
    step(1);
    // Repeats for as long as compact() reports progress. Because it also returns false when called
    // too early, isCompact() is checked afterwards.
    while (region.compact()) {}
    EXPECT_TRUE(region.isCompact());
    EXPECT_EQ(region.pixels(), before);
}

TEST_F(CanvasRegionTest, ReadingABorrowedRectangleBackLetsGoOfTheLender) {
    stage::RefPtr<stage::RenderTexture> lender = patterned(11);
    const std::vector<uint8_t> before = read(lender.get(), kRect);
    step(1);  // the frame's pool lets go of the new canvas
    // Counted only after the pool has let go; an earlier count would be one too high to compare
    // with below.
    const unsigned held = lender->getReferenceCount();
    CanvasRegion::Lease lease;
    CanvasRegion region = CanvasRegion::borrow(lender.get(), kRect, lease);
    EXPECT_GT(lender->getReferenceCount(), held) << "the region keeps its lender alive";

    EXPECT_FALSE(region.compact()) << "read back from the frame after it was borrowed";
    step(1);
    ASSERT_TRUE(region.compact());
    // The lender is released by the read back itself, while the lease is still open.
    EXPECT_EQ(lender->getReferenceCount(), held);
    EXPECT_EQ(lease.borrowers(), 0u);
    lease.end();
    EXPECT_TRUE(director()->getRenderer()->isQueueEmpty()) << "nothing left to copy when the lease ends";
    paintOver(lender.get());
    EXPECT_EQ(region.pixels(), before);
}

TEST_F(CanvasRegionTest, ABorrowedRectangleWrittenBackReplacesOnlyItsRectangleAndLeavesTheLease) {
    stage::RefPtr<stage::RenderTexture> lender = patterned(5);
    stage::RefPtr<stage::RenderTexture> target = patterned(200);
    const std::vector<uint8_t> rect = read(lender.get(), kRect);
    const PixelRect whole{0, 0, kSide, kSide};
    std::vector<uint8_t> expected = read(target.get(), whole);
    for (int y = 0; y < kRect.h; ++y) {
        for (int x = 0; x < kRect.w * 4; ++x) {
            // Row 0 of the rectangle lands at byte 12 * 256 + 8 * 4 = 3104 of the target and
            // covers 80 bytes; the next row starts 256 further on.
            expected[size_t((kRect.y + y) * kSide * 4 + kRect.x * 4 + x)] = rect[size_t(y * kRect.w * 4 + x)];
        }
    }

    CanvasRegion::Lease lease;
    CanvasRegion region = CanvasRegion::borrow(lender.get(), kRect, lease);
    ASSERT_TRUE(region.write(target.get()));
    EXPECT_EQ(lease.borrowers(), 0u) << "written back from a copy of its own";
    paintOver(lender.get());
    EXPECT_EQ(read(target.get(), whole), expected);
    EXPECT_EQ(region.pixels(), rect);
}

TEST_F(CanvasRegionTest, ARectangleOutsideTheLenderBorrowsNothing) {
    stage::RefPtr<stage::RenderTexture> lender = patterned(1);
    CanvasRegion::Lease lease;
    // Columns run from 0 to 63, so a rectangle starting at 64 does not overlap the canvas at all.
    EXPECT_FALSE(CanvasRegion::borrow(lender.get(), {kSide, 0, 10, 10}, lease).valid());
    EXPECT_FALSE(CanvasRegion::borrow(nullptr, kRect, lease).valid());
    EXPECT_EQ(lease.borrowers(), 0u);
    // From 60, ten pixels would reach 70; only the 4 up to the edge at 64 are kept in each
    // direction.
    const CanvasRegion clipped = CanvasRegion::borrow(lender.get(), {kSide - 4, kSide - 4, 10, 10}, lease);
    EXPECT_TRUE(clipped.rect() == (PixelRect{kSide - 4, kSide - 4, 4, 4}));
}

}  // namespace
