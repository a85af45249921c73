// Frames that would draw exactly what the last one drew are left standing. Replays seeded
// random changes of every kind that alters the picture (node properties, actions, touches on a
// menu, label text, canvas drawing, texture filtering, program uniforms, children added and
// removed) between runs of still frames, and holds every frame the director showed against the
// same scene drawn again from scratch, pixel for pixel.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "render_support.h"

using namespace stage;
using namespace render_test;

namespace {

constexpr const char* kFont = "fonts/Marker Felt.ttf";

// A fragment shader that tints its sprite by a uniform: a change of the uniform alone changes
// the picture.
const char* const kTintFragment = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec4 u_tint;
void main() { gl_FragColor = texture2D(u_texture, v_texCoord) * v_fragmentColor * u_tint; }
)";

class IdleFramesTest : public RenderTest {
protected:
    // The scene drawn again, whatever the director decided, read back.
    Image* redrawn() {
        renderer()->beginFrame(Color4F(0, 0, 0, 1));
        director()->getRunningScene()->visit(renderer(), AffineTransform::IDENTITY);
        renderer()->render();
        return view()->captureFrame();
    }

    // How many pixels differ, by more than rounding, between two frames.
    static int differingPixels(const Image* a, const Image* b) {
        int count = 0;
        for (int y = 0; y < a->getHeight(); ++y)
            for (int x = 0; x < a->getWidth(); ++x) {
                const RGBA p = unpack(a->pixelAt(x, y)), q = unpack(b->pixelAt(x, y));
                if (std::abs(p.r - q.r) > 1 || std::abs(p.g - q.g) > 1 || std::abs(p.b - q.b) > 1) ++count;
            }
        return count;
    }
};

TEST_F(IdleFramesTest, EveryShownFrameIsTheSceneAsItIsNow) {
    std::mt19937 random(20261225);
    auto pick = [&](int n) { return int(random() % unsigned(n)); };

    std::vector<Sprite*> sprites;
    for (int i = 0; i < 6; ++i) {
        Sprite* s = Sprite::createWithTexture(makeTexture(40, 40, [i](int x, int y) {
            return Color4B(uint8_t(40 * i), uint8_t(5 * x), uint8_t(5 * y), 255);
        }));
        s->setPosition(float(80 + 90 * i), 200);
        scene()->addChild(s, i);
        sprites.push_back(s);
    }
    GLProgram* tint =
        GLProgram::createWithSources(GLProgram::standardVertexShaderNoMVP(), kTintFragment, "tint");
    ASSERT_NE(tint, nullptr);
    tint->setUniformVec4("u_tint", Color4F(1, 1, 1, 1));
    sprites[5]->setGLProgram(tint);

    RenderTexture* canvas = RenderTexture::create(128, 128);
    ASSERT_NE(canvas, nullptr);
    canvas->setPosition(320, 500);
    canvas->setScale(1.7f);  // shown scaled, so its filtering shows too
    scene()->addChild(canvas);
    Sprite* brush =
        Sprite::createWithTexture(makeTexture(16, 16, [](int, int) { return Color4B(255, 255, 0, 255); }));
    brush->retain();

    const bool haveFont = !FileUtils::getInstance()->fullPathForFilename(kFont).empty();
    Label* label = haveFont ? Label::createWithTTF("0", kFont, 40) : nullptr;
    if (label) {
        label->setPosition(320, 800);
        scene()->addChild(label);
    }

    bool pressed = false;
    auto* item = MenuItemSprite::create(
        Sprite::createWithTexture(makeTexture(60, 60, [](int, int) { return Color4B(0, 0, 255, 255); })),
        Sprite::createWithTexture(makeTexture(60, 60, [](int, int) { return Color4B(255, 0, 0, 255); })),
        [&](Ref*) {
            pressed = !pressed;
            sprites[0]->setVisible(pressed);
        });
    Menu* menu = Menu::createWithArray({item});
    menu->setPosition(100, 700);
    scene()->addChild(menu);

    Node* extra = nullptr;
    int skipped = 0, shown = 0;
    const unsigned skippedAtStart = director()->getSkippedFrames();
    for (int round = 0; round < 120; ++round) {
        Sprite* s = sprites[size_t(pick(int(sprites.size())))];
        switch (pick(12)) {
        case 0:
            s->setPosition(s->getPosition() + Vec2(float(pick(9) - 4), float(pick(9) - 4)));
            break;
        case 1:
            s->setRotation(float(pick(360)));
            break;
        case 2:
            s->setScale(0.5f + float(pick(10)) / 10);
            break;
        case 3:
            s->setOpacity(uint8_t(pick(256)));
            break;
        case 4:
            s->setColor(Color3B(uint8_t(pick(256)), 255, uint8_t(pick(256))));
            break;
        case 5:
            s->setLocalZOrder(pick(8));
            break;
        case 6:
            s->runAction(MoveBy::create(float(pick(3)) / 10, Vec2(float(pick(21) - 10), 0)));
            break;
        case 7:  // a touch on the menu: pressed shows the other picture, released toggles a sprite
            touchDown(100, 700);
            step(pick(3));
            touchUp(100, 700);
            break;
        case 8:
            if (label) label->setString(std::to_string(round));
            break;
        case 9:
            brush->setPosition(float(pick(128)), float(pick(128)));
            canvas->begin();
            brush->visit(renderer(), AffineTransform::IDENTITY);
            canvas->end();
            // Executed at once, as a read-back or a painter does: the frame's own queue then
            // holds nothing of it but the canvas's picture.
            if (pick(2) == 0) renderer()->render();
            break;
        case 10:
            tint->setUniformVec4("u_tint", Color4F(float(pick(2)), 1, float(pick(2)), 1));
            break;
        case 11:
            if (extra) {
                extra->removeFromParent();
                extra = nullptr;
            } else {
                extra = Sprite::createWithTexture(
                    makeTexture(30, 30, [](int, int) { return Color4B(255, 255, 255, 255); }));
                extra->setPosition(float(100 + pick(400)), 400);
                scene()->addChild(extra);
            }
            break;
        }
        if (pick(4) == 0) canvas->getSprite()->getTexture()->setAliasTexParameters();
        if (pick(4) == 0) canvas->getSprite()->getTexture()->setAntiAliasTexParameters();

        // A few frames after each change: the first shows it (or an action's motion), the
        // rest are still unless an action runs.
        for (int f = 0; f < 1 + pick(4); ++f) {
            ImageRef shownFrame(frame());
            ImageRef truth(redrawn());
            ASSERT_NE(shownFrame.get(), nullptr);
            ASSERT_NE(truth.get(), nullptr);
            ASSERT_EQ(differingPixels(shownFrame.get(), truth.get()), 0)
                << "round " << round << ", frame " << f;
            ++shown;
        }
    }
    skipped = int(director()->getSkippedFrames() - skippedAtStart);
    brush->release();
    // The replay only means something if frames were really left standing, and others drawn.
    EXPECT_GT(skipped, shown / 4);
    EXPECT_LT(skipped, shown);
}

// The window system's loss of the shown picture forces the next frame to be drawn.
TEST_F(IdleFramesTest, RedrawRequestDrawsAnUnchangedFrame) {
    Sprite* s =
        Sprite::createWithTexture(makeTexture(20, 20, [](int, int) { return Color4B(255, 0, 0, 255); }));
    s->setPosition(100, 100);
    scene()->addChild(s);
    step(2);
    const unsigned drawn = director()->getDrawnFrames();
    step(1);
    EXPECT_EQ(director()->getDrawnFrames(), drawn) << "a still frame is not drawn again";
    view()->requestRedraw();
    step(1);
    EXPECT_EQ(director()->getDrawnFrames(), drawn + 1);
    director()->setSkipUnchangedFrames(false);
    step(1);
    EXPECT_EQ(director()->getDrawnFrames(), drawn + 2) << "with skipping off every frame is drawn";
}

}  // namespace
