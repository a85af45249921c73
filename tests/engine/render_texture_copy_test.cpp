// Copying one canvas into another: byte for byte what the source holds at the copy's place in
// the queue, only inside the rectangle asked for, and never outside either canvas. Reading a
// canvas back sees everything queued for it, and runs nothing else.
#include "render_support.h"

using namespace stage;
using namespace render_test;

namespace {

constexpr int kW = 64, kH = 48;

// Every pixel different, with partial alpha, so a copy that blends, filters or shifts by a
// row shows in the bytes.
Color4B patternA(int x, int y) {
    return Color4B(uint8_t(x * 4), uint8_t(y * 5), uint8_t(200 - x - y), uint8_t(60 + x + y));
}
Color4B patternB(int x, int y) { return Color4B(uint8_t(255 - y * 3), 90, uint8_t(x * 3), 255); }

// A canvas with the pattern drawn into it (queued, not yet executed).
RenderTexture* paintedCanvas(int w, int h, Color4B (*pattern)(int, int)) {
    RenderTexture* canvas = RenderTexture::create(w, h);
    if (!canvas) return nullptr;
    Sprite* picture = Sprite::createWithTexture(makeTexture(w, h, pattern));
    picture->setPosition(Vec2(w / 2.0f, h / 2.0f));
    picture->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
    canvas->begin();
    picture->visit(Director::getInstance()->getRenderer());
    canvas->end();
    return canvas;
}

std::vector<uint8_t> bytesOf(RenderTexture* canvas) {
    std::vector<uint8_t> out(size_t(canvas->getPixelsWide()) * size_t(canvas->getPixelsHigh()) * 4);
    canvas->readPixels(0, 0, canvas->getPixelsWide(), canvas->getPixelsHigh(), out.data());
    return out;
}

TEST_F(RenderTest, CopyFromGivesTheSourceBytesAsDrawnBeforeTheCopy) {
    RenderTexture* source = paintedCanvas(kW, kH, patternA);
    RenderTexture* copy = paintedCanvas(kW, kH, patternB);
    RenderTexture* reference = paintedCanvas(kW, kH, patternA);
    ASSERT_TRUE(source && copy && reference);
    ASSERT_TRUE(copy->copyFrom(source));
    // Drawn into the source after the copy was queued: it must not reach the copy.
    source->begin();
    LayerColor::create(Color4B(255, 0, 0, 255), 20, 10)->visit(renderer());
    source->end();
    renderer()->render();

    const std::vector<uint8_t> want = bytesOf(reference);
    EXPECT_NE(bytesOf(source), want);  // the red block landed in the source
    EXPECT_EQ(bytesOf(copy), want);
    EXPECT_NE(want[size_t((10 * kW + 30) * 4) + 3], 255);  // the bytes tested hold partial alpha
}

TEST_F(RenderTest, CopyOfARectangleLeavesTheRestOfTheCanvasAlone) {
    RenderTexture* source = paintedCanvas(kW, kH, patternA);
    RenderTexture* copy = paintedCanvas(kW, kH, patternB);
    ASSERT_TRUE(source && copy);
    const std::vector<uint8_t> from = bytesOf(source), before = bytesOf(copy);
    const int rx = 10, ry = 5, rw = 20, rh = 15;
    ASSERT_TRUE(copy->copyFrom(source, rx, ry, rw, rh));
    const std::vector<uint8_t> after = bytesOf(copy);
    int wrongInside = 0, wrongOutside = 0;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const long at = long(y * kW + x) * 4;
            const bool in = x >= rx && x < rx + rw && y >= ry && y < ry + rh;
            const std::vector<uint8_t>& want = in ? from : before;
            if (!std::equal(want.begin() + at, want.begin() + at + 4, after.begin() + at))
                ++(in ? wrongInside : wrongOutside);
        }
    }
    EXPECT_EQ(wrongInside, 0) << "of " << rw * rh << " pixels copied";
    EXPECT_EQ(wrongOutside, 0) << "of " << kW * kH - rw * rh << " pixels left alone";
}

struct RefusedCopy {
    const char* name;
    int sourceW, sourceH;
    bool whole;  // copyFrom(source); otherwise the rectangle below
    int x, y, w, h;
};

const RefusedCopy kRefused[] = {
    {"whole copy from a narrower canvas", kW - 1, kH, true, 0, 0, 0, 0},
    {"whole copy from a taller canvas", kW, kH + 1, true, 0, 0, 0, 0},
    {"rectangle past the canvas's right edge", kW + 40, kH, false, 50, 0, 20, 10},
    {"rectangle past the source's top edge", kW, kH / 2, false, 0, 0, 10, kH / 2 + 1},
    {"rectangle starting left of the canvas", kW, kH, false, -1, 0, 10, 10},
    {"rectangle starting below the canvas", kW, kH, false, 0, -3, 10, 10},
    {"empty rectangle", kW, kH, false, 5, 5, 0, 5},
    {"rectangle so wide its end overflows", kW, kH, false, 8, 0, 0x7fffffff, 4},
};

TEST_F(RenderTest, CopiesThatLeaveEitherCanvasAreRefusedWithALogLine) {
    RenderTexture* copy = paintedCanvas(kW, kH, patternB);
    ASSERT_NE(copy, nullptr);
    const std::vector<uint8_t> before = bytesOf(copy);
    for (const RefusedCopy& c : kRefused) {
        SCOPED_TRACE(c.name);
        RenderTexture* source = paintedCanvas(c.sourceW, c.sourceH, patternA);
        ASSERT_NE(source, nullptr);
        renderer()->render();
        clearLog();
        EXPECT_FALSE(c.whole ? copy->copyFrom(source) : copy->copyFrom(source, c.x, c.y, c.w, c.h));
        EXPECT_TRUE(renderer()->isQueueEmpty());  // nothing queued
        ASSERT_EQ(logLines().size(), 1u);
        EXPECT_NE(logLines()[0].find("RenderTexture"), std::string::npos) << logLines()[0];
    }
    clearLog();
    EXPECT_FALSE(copy->copyFrom(copy));
    EXPECT_FALSE(copy->copyFrom(nullptr, 0, 0, 4, 4));
    EXPECT_EQ(logLines().size(), 2u);
    EXPECT_EQ(bytesOf(copy), before);
}

// A read-back runs the queue only when it holds drawing or a copy into the canvas read: other
// queued work stays queued (so a frame's work is not split by it), and what it reads is still
// exactly what was queued for that canvas.
TEST_F(RenderTest, ReadingACanvasBackRunsTheQueueOnlyWhenItWritesThatCanvas) {
    RenderTexture* read = paintedCanvas(kW, kH, patternA);
    RenderTexture* reference = paintedCanvas(kW, kH, patternA);
    ASSERT_TRUE(read && reference);
    renderer()->render();
    const std::vector<uint8_t> want = bytesOf(reference);

    RenderTexture* other = paintedCanvas(kW, kH, patternB);  // queued, into another canvas
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(bytesOf(read), want);
    EXPECT_FALSE(renderer()->isQueueEmpty()) << "drawing into another canvas was run for the read";
    EXPECT_NE(bytesOf(other), want) << "the other canvas's own read runs its drawing";
    EXPECT_TRUE(renderer()->isQueueEmpty());

    // Drawing and copies into the canvas read must land before it is read.
    RenderTexture* target = paintedCanvas(kW, kH, patternB);
    ASSERT_NE(target, nullptr);
    renderer()->render();
    ASSERT_TRUE(target->copyFrom(read));
    EXPECT_EQ(bytesOf(target), want);
    target->begin();
    LayerColor::create(Color4B(255, 0, 0, 255), 20, 10)->visit(renderer());
    target->end();
    EXPECT_NE(bytesOf(target), want);
    EXPECT_TRUE(renderer()->isQueueEmpty());
}

}  // namespace
