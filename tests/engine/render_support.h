// Helpers for the rendering tests, on top of the shared headless fixture: whole captured
// frames, pixel comparison of packed RGBA values, textures made in memory and scratch files.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "stage.h"
#include "support/headless.h"

namespace render_test {

constexpr int kWidth = 640;
constexpr int kHeight = 960;

struct RGBA {
    int r, g, b, a;
};

inline RGBA unpack(uint32_t p) {
    return RGBA{int(p >> 24), int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255)};
}

inline ::testing::AssertionResult near(uint32_t packed, RGBA want, int tolerance = 2) {
    return test_support::colorNear(
        stage::Color4B(uint8_t(packed >> 24), uint8_t(packed >> 16), uint8_t(packed >> 8), uint8_t(packed)),
        stage::Color4B(uint8_t(want.r), uint8_t(want.g), uint8_t(want.b), uint8_t(want.a)), tolerance);
}

// Pixel of a captured screen frame at a world point: the 640x960 frame is 1:1 with the design
// area, and image rows count from the top.
inline uint32_t worldPixel(const stage::Image* frame, float x, float y) {
    return frame->pixelAt(int(x), kHeight - 1 - int(y));
}

// Holds an image returned with a reference the caller owns.
class ImageRef {
public:
    explicit ImageRef(stage::Image* i) : m_image(i) {}
    ~ImageRef() {
        if (m_image) m_image->release();
    }
    ImageRef(const ImageRef&) = delete;
    ImageRef& operator=(const ImageRef&) = delete;
    stage::Image* operator->() const { return m_image; }
    stage::Image* get() const { return m_image; }

private:
    stage::Image* m_image;
};

using PixelFn = std::function<stage::Color4B(int x, int y)>;

// A texture from straight-alpha pixels (rows from the top), premultiplied as pictures are.
inline stage::Texture2D* makeTexture(int w, int h, const PixelFn& fn) {
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const stage::Color4B c = fn(x, y);
            uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    stage::Image image;
    image.initWithRawData(rgba.data(), w, h, false);
    auto* texture = new stage::Texture2D();
    texture->initWithImage(&image);
    texture->autorelease();
    return texture;
}

inline stage::Texture2D* solidTexture(int w, int h, stage::Color4B c) {
    return makeTexture(w, h, [c](int, int) { return c; });
}

// A busy opaque background filling the 640x960 frame, so any pixel drawn differently shows.
inline stage::Sprite* busyBackground() {
    stage::Sprite* s = stage::Sprite::createWithTexture(makeTexture(kWidth, kHeight, [](int x, int y) {
        return stage::Color4B(uint8_t(x % 256), uint8_t(y % 256), uint8_t((x ^ y) % 256), 255);
    }));
    s->setAnchorPoint(stage::Vec2(0, 0));
    return s;
}

// The largest difference in any channel between two captured frames, and the first pixel
// (image rows from the top) that has it.
struct FrameDifference {
    int worst = 0, x = 0, y = 0;
};

inline FrameDifference compareFrames(const stage::Image* a, const stage::Image* b) {
    FrameDifference d;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const RGBA p = unpack(a->pixelAt(x, y)), q = unpack(b->pixelAt(x, y));
            const int most = std::max(
                {std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
            if (most > d.worst) d = FrameDifference{most, x, y};
        }
    return d;
}

// How a test places a sprite: turned (degrees), scaled, flipped, faded and tinted.
struct Pose {
    float rotation, scaleX, scaleY;
    bool flipX, flipY;
    uint8_t opacity;
    stage::Color3B tint;
};

inline stage::Sprite* posedSprite(stage::Texture2D* texture, const stage::Vec2& at, const Pose& p) {
    stage::Sprite* s = stage::Sprite::createWithTexture(texture);
    s->setPosition(at);
    s->setRotation(p.rotation);
    s->setScaleX(p.scaleX);
    s->setScaleY(p.scaleY);
    s->setFlippedX(p.flipX);
    s->setFlippedY(p.flipY);
    s->setOpacity(p.opacity);
    s->setColor(p.tint);
    return s;
}

// The test name of a parameter case with a `name` field: its words joined by underscores.
template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

class RenderTest : public test_support::HeadlessTest {
protected:
    static stage::Renderer* renderer() { return stage::Director::getInstance()->getRenderer(); }
    // Runs one director frame and reads back what it showed (the caller releases the image).
    stage::Image* frame() {
        step(1);
        return view()->captureFrame();
    }
    std::string scratchFile(const std::string& name) const { return scratchDir() + name; }
    std::string writeScratch(const std::string& name, const std::string& bytes) const {
        const std::string path = scratchFile(name);
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        return path;
    }
};

}  // namespace render_test
