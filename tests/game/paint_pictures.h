// Small pictures made in memory or written as PNG files for the painting and nail tests, and a
// canvas read back once for many pixel checks.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "stage.h"
#include "support/headless.h"
#include "support/pictures.h"

namespace paint_test {

using test_support::PixelFn;
using test_support::rasterize;

// Autoreleased; whatever shows it keeps it alive.
inline stage::Texture2D* makeTexture(int w, int h, const PixelFn& fn) {
    const std::vector<uint8_t> rgba = rasterize(w, h, fn);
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

inline stage::Sprite* makeSprite(int w, int h, const PixelFn& fn) {
    return stage::Sprite::createWithTexture(makeTexture(w, h, fn));
}

// Writes `root`/`name` as a PNG, making the folders on the way.
inline void writePicture(const std::string& root, const std::string& name, int w, int h, const PixelFn& fn) {
    test_support::writePng((std::filesystem::path(root) / name).string(), w, h, fn);
}

// Inside the ellipse that fills a w x h picture (pixel centres).
inline bool insideEllipse(int x, int y, int w, int h) {
    const double dx = (x + 0.5 - w / 2.0) / (w / 2.0), dy = (y + 0.5 - h / 2.0) / (h / 2.0);
    return dx * dx + dy * dy <= 1.0;
}

// A canvas pixel position (from the canvas's bottom-left) as the world point over it.
inline stage::Vec2 canvasToWorld(stage::RenderTexture* canvas, float x, float y) {
    return canvas->getSprite()->convertToWorldSpace(stage::Vec2(x, y));
}

// A canvas read back once; (0, 0) is its bottom-left pixel, as canvas coordinates count.
class CanvasPixels {
public:
    explicit CanvasPixels(stage::RenderTexture* canvas) : m_image(canvas->newImage(false)) {
        if (m_image) m_image->release();  // the RefPtr holds it now
    }
    bool ok() const { return m_image.get() != nullptr; }
    int width() const { return m_image ? m_image->getWidth() : 0; }
    int height() const { return m_image ? m_image->getHeight() : 0; }
    stage::Color4B at(int x, int y) const {
        const uint32_t p = m_image->pixelAt(x, y);
        return stage::Color4B(uint8_t(p >> 24), uint8_t((p >> 16) & 255), uint8_t((p >> 8) & 255),
                              uint8_t(p & 255));
    }
    bool painted(int x, int y) const { return at(x, y).a > 0; }
    // Pixels with any alpha in the half-open rectangle [x0, x1) x [y0, y1).
    int countPainted(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += painted(x, y) ? 1 : 0;
        return n;
    }

private:
    stage::RefPtr<stage::Image> m_image;
};

}  // namespace paint_test
