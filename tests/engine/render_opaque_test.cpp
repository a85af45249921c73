// Opaque pictures skip blending: a picture whose every pixel has full alpha, drawn at full
// opacity with the standard program and an "over" blend, replaces what is under it, exactly as
// blending would. Everything else must still blend: transparent pixels, lowered opacity, other
// blend functions, canvases (GL draws into them), pictures made transparent by an update, and
// programs of their own (their output alpha is theirs).
#include "render_support.h"

using namespace stage;
using namespace render_test;

namespace {

const RGBA kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};

class OpaqueTest : public RenderTest {
protected:
    // A blue 100x100 square at (100, 100)-(200, 200) under whatever the test draws.
    void SetUp() override {
        RenderTest::SetUp();
        Sprite* under = Sprite::createWithTexture(solidTexture(100, 100, Color4B(0, 0, 255, 255)));
        under->setPosition(150, 150);
        scene()->addChild(under);
    }
    Sprite* over(Texture2D* texture) {
        Sprite* s = Sprite::createWithTexture(texture);
        s->setPosition(150, 150);
        scene()->addChild(s);
        return s;
    }
};

TEST_F(OpaqueTest, PicturesKnowWhetherEveryPixelIsOpaque) {
    EXPECT_TRUE(solidTexture(8, 8, Color4B(10, 20, 30, 255))->isOpaque());
    EXPECT_FALSE(solidTexture(8, 8, Color4B(10, 20, 30, 254))->isOpaque());
    Texture2D* onePixel = makeTexture(8, 8, [](int x, int y) {
        return x == 7 && y == 7 ? Color4B(0, 0, 0, 0) : Color4B(255, 255, 255, 255);
    });
    EXPECT_FALSE(onePixel->isOpaque()) << "the last pixel counts too";

    Texture2D* updated = solidTexture(8, 8, Color4B(10, 20, 30, 255));
    const std::vector<uint8_t> clear(4 * 4 * 4, 0);
    ASSERT_TRUE(updated->updateWithData(clear.data(), 2, 2, 4, 4));
    EXPECT_FALSE(updated->isOpaque());
    const std::vector<uint8_t> solid(4 * 4 * 4, 255);
    ASSERT_TRUE(updated->updateWithData(solid.data(), 2, 2, 4, 4));
    EXPECT_FALSE(updated->isOpaque()) << "an update cannot tell about the rest of the picture";

    RenderTexture* canvas = RenderTexture::create(8, 8);
    canvas->clear(1, 0, 0, 1);
    EXPECT_FALSE(canvas->getTexture()->isOpaque());
}

TEST_F(OpaqueTest, AnOpaquePictureCoversWhatIsUnderIt) {
    over(solidTexture(100, 100, Color4B(255, 0, 0, 255)));
    ImageRef image(frame());
    EXPECT_TRUE(near(worldPixel(image.get(), 150, 150), kRed));
    EXPECT_TRUE(near(worldPixel(image.get(), 101, 199), kRed));
}

TEST_F(OpaqueTest, ATintedOpaquePictureCoversToo) {
    over(solidTexture(100, 100, Color4B(255, 255, 255, 255)))->setColor(Color3B(0, 255, 0));
    ImageRef image(frame());
    EXPECT_TRUE(near(worldPixel(image.get(), 150, 150), RGBA{0, 255, 0, 255}));
}

TEST_F(OpaqueTest, LoweredOpacityStillBlends) {
    over(solidTexture(100, 100, Color4B(255, 0, 0, 255)))->setOpacity(128);
    ImageRef image(frame());
    EXPECT_TRUE(near(worldPixel(image.get(), 150, 150), RGBA{128, 0, 127, 255}, 3));
}

TEST_F(OpaqueTest, TransparentPixelsStillShowWhatIsUnder) {
    over(makeTexture(100, 100,
                     [](int x, int) { return x < 50 ? Color4B(255, 0, 0, 255) : Color4B(0, 0, 0, 0); }));
    ImageRef image(frame());
    EXPECT_TRUE(near(worldPixel(image.get(), 120, 150), kRed));
    EXPECT_TRUE(near(worldPixel(image.get(), 180, 150), kBlue));
}

TEST_F(OpaqueTest, AnAdditivePictureStillAdds) {
    Sprite* s = over(solidTexture(100, 100, Color4B(255, 0, 0, 255)));
    s->setBlendFunc(BlendFunc::ADDITIVE);
    ImageRef image(frame());
    EXPECT_TRUE(near(worldPixel(image.get(), 150, 150), RGBA{255, 0, 255, 255}));
}

TEST_F(OpaqueTest, AProgramOfItsOwnStillBlends) {
    // Half the picture's colour and alpha: an opaque picture through this program is not opaque.
    const char* half = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() { gl_FragColor = 0.5 * v_fragmentColor * texture2D(u_texture, v_texCoord); }
)";
    GLProgram* program = GLProgram::createWithSources(GLProgram::standardVertexShaderNoMVP(), half, "half");
    ASSERT_NE(program, nullptr);
    over(solidTexture(100, 100, Color4B(255, 0, 0, 255)))->setGLProgram(program);
    ImageRef image(frame());
    EXPECT_TRUE(near(worldPixel(image.get(), 150, 150), RGBA{128, 0, 128, 255}, 3));
}

TEST_F(OpaqueTest, AnOpaqueCanvasPictureStillBlendsAfterItIsDrawnTransparent) {
    RefPtr<RenderTexture> canvas = RenderTexture::create(100, 100);
    canvas->clear(1, 0, 0, 1);
    canvas->setPosition(150, 150);
    scene()->addChild(canvas.get());
    ImageRef first(frame());
    EXPECT_TRUE(near(worldPixel(first.get(), 150, 150), kRed));
    canvas->clear(0, 0, 0, 0);
    ImageRef second(frame());
    EXPECT_TRUE(near(worldPixel(second.get(), 150, 150), kBlue));
}

}  // namespace

namespace {

// Full-screen opaque pictures hide what was queued for the screen before them: those draws are
// skipped (counted neither as draws nor as pixels) without changing a pixel, while drawing into
// canvases, custom commands and anything not entirely covered still happen.
class OpaqueCoverTest : public RenderTest {
protected:
    // A sprite exactly covering the 640 x 960 frame (or inset by `inset` units on the right).
    Sprite* fullScreen(const Color4B& colour, float inset = 0) {
        Sprite* s = Sprite::createWithTexture(solidTexture(640, 960, colour));
        s->setAnchorPoint(Vec2(0, 0));
        s->setPosition(-inset, 0);
        return s;
    }
    Sprite* small(const Color4B& colour, float x, float y) {
        Sprite* s = Sprite::createWithTexture(solidTexture(20, 20, colour));
        s->setPosition(x, y);
        return s;
    }
    // Runs a frame and returns what it drew, counting draws and pixels.
    Image* countedFrame() {
        renderer()->resetCounters();
        return frame();
    }
};

TEST_F(OpaqueCoverTest, WhatACoverHidesIsNotDrawnAndTheFrameIsTheSame) {
    scene()->addChild(small(Color4B(255, 0, 0, 255), 100, 100));
    scene()->addChild(fullScreen(Color4B(0, 0, 255, 255)));
    scene()->addChild(small(Color4B(0, 255, 0, 255), 300, 300));
    ImageRef image(countedFrame());
    EXPECT_TRUE(near(worldPixel(image.get(), 100, 100), kBlue)) << "the red square is under the cover";
    EXPECT_TRUE(near(worldPixel(image.get(), 300, 300), RGBA{0, 255, 0, 255})) << "drawn after it";
    EXPECT_EQ(renderer()->getDrawCallCount(), 2u) << "the hidden square is skipped";
    EXPECT_NEAR(renderer()->getPixelCount(), 640.0 * 960 + 400, 1);
}

TEST_F(OpaqueCoverTest, ACoverThatMissesAColumnOfPixelsHidesNothing) {
    scene()->addChild(small(Color4B(255, 0, 0, 255), 630, 100));
    scene()->addChild(fullScreen(Color4B(0, 0, 255, 255), 1));
    ImageRef image(countedFrame());
    EXPECT_TRUE(near(worldPixel(image.get(), 639.5f, 100), kRed));
    EXPECT_EQ(renderer()->getDrawCallCount(), 2u);
}

TEST_F(OpaqueCoverTest, ATranslucentCoverHidesNothing) {
    scene()->addChild(small(Color4B(255, 0, 0, 255), 100, 100));
    fullScreen(Color4B(0, 0, 255, 255));
    Sprite* veil = fullScreen(Color4B(0, 0, 255, 255));
    veil->setOpacity(128);
    scene()->addChild(veil);
    ImageRef image(countedFrame());
    EXPECT_TRUE(near(worldPixel(image.get(), 100, 100), RGBA{127, 0, 128, 255}, 3));
    EXPECT_EQ(renderer()->getDrawCallCount(), 2u);
}

TEST_F(OpaqueCoverTest, CanvasDrawingAndCustomCommandsBeforeACoverStillHappen) {
    RefPtr<RenderTexture> canvas = RenderTexture::create(40, 40);
    int customRuns = 0;
    struct Painter : Node {
        RenderTexture* canvas = nullptr;
        int* runs = nullptr;
        void draw(Renderer* r, const AffineTransform&) override {
            canvas->begin();
            LayerColor::create(Color4B(255, 0, 0, 255), 10, 10)->visit(r);
            canvas->end();
            r->addCustom([this] { ++*runs; });
        }
    };
    auto* painter = new Painter();
    painter->canvas = canvas.get();
    painter->runs = &customRuns;
    painter->autorelease();
    scene()->addChild(small(Color4B(255, 0, 0, 255), 50, 50));  // before the custom: kept
    scene()->addChild(painter);
    scene()->addChild(small(Color4B(0, 255, 0, 255), 100, 100));  // after it: hidden
    scene()->addChild(fullScreen(Color4B(0, 0, 255, 255)));
    ImageRef image(countedFrame());
    EXPECT_EQ(customRuns, 1);
    ImageRef pixels(canvas->newImage(false));
    EXPECT_TRUE(near(pixels->pixelAt(5, 5), kRed)) << "the canvas got its drawing";
    EXPECT_TRUE(near(worldPixel(image.get(), 100, 100), kBlue));
    EXPECT_EQ(renderer()->getDrawCallCount(), 3u)
        << "the canvas quad, the square before the custom, the cover";
}

}  // namespace
