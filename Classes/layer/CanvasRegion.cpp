#include "layer/CanvasRegion.h"

#include <algorithm>

#include "stage/os/pixel_codec.h"
#include "stage/renderer/renderer.h"
#include "stage/renderer/texture2d.h"
#include "stage/scene/director.h"
#include "stage/scene/render_texture.h"
#include "stage/scene/sprite.h"

namespace {

// Queues drawing a texture that holds canvas pixels (bottom row first, as canvases keep them)
// into `target` with its bottom-left corner at (x, y), replacing what is there.
void drawReplacing(stage::Texture2D* texture, stage::RenderTexture* target, float x, float y) {
    stage::Sprite* sprite = stage::Sprite::createWithTexture(texture);
    if (!sprite) return;
    sprite->setFlippedY(true);
    sprite->setBlendFunc({stage::blend::ONE, stage::blend::ZERO});
    const stage::Size size = sprite->getContentSize();
    sprite->setPosition(stage::Vec2(x + size.width / 2, y + size.height / 2));
    target->begin();
    sprite->visit(stage::Director::getInstance()->getRenderer());
    target->end();
}

}  // namespace

PixelRect PixelRect::united(const PixelRect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    const int left = std::min(x, o.x), bottom = std::min(y, o.y);
    const int right = std::max(x + w, o.x + o.w), top = std::max(y + h, o.y + o.h);
    return {left, bottom, right - left, top - bottom};
}

PixelRect PixelRect::clipped(int width, int height) const {
    const int left = std::max(x, 0), bottom = std::max(y, 0);
    const int right = std::min(x + w, width), top = std::min(y + h, height);
    if (right <= left || top <= bottom) return {};
    return {left, bottom, right - left, top - bottom};
}

CanvasRegion CanvasRegion::copy(stage::RenderTexture* canvas, const PixelRect& rect) {
    CanvasRegion region;
    if (!canvas || !canvas->getTexture()) return region;
    const PixelRect r = rect.clipped(canvas->getPixelsWide(), canvas->getPixelsHigh());
    if (r.empty()) return region;
    stage::RenderTexture* copy = stage::RenderTexture::create(r.w, r.h);
    if (!copy) return region;
    // The whole canvas drawn shifted so the rectangle lands on the small canvas; the rest
    // falls outside it.
    drawReplacing(canvas->getTexture(), copy, float(-r.x), float(-r.y));
    region.m_pCopy = copy;
    region.m_rect = r;
    return region;
}

CanvasRegion CanvasRegion::copyWhole(stage::RenderTexture* canvas) {
    if (!canvas) return {};
    return copy(canvas, {0, 0, canvas->getPixelsWide(), canvas->getPixelsHigh()});
}

size_t CanvasRegion::bytes() const {
    const size_t gpu = m_pCopy ? size_t(m_rect.w) * size_t(m_rect.h) * 4 : 0;
    return gpu + m_raw.capacity() + m_packed.capacity();
}

CanvasRegion CanvasRegion::read(stage::RenderTexture* canvas, const PixelRect& rect) {
    CanvasRegion region;
    if (!canvas) return region;
    const PixelRect r = rect.clipped(canvas->getPixelsWide(), canvas->getPixelsHigh());
    if (r.empty()) return region;
    region.m_raw.resize(size_t(r.w) * size_t(r.h) * 4);
    if (!canvas->readPixels(r.x, r.y, r.w, r.h, region.m_raw.data())) {
        region.m_raw.clear();
        return region;
    }
    region.m_rect = r;
    return region;
}

CanvasRegion CanvasRegion::readWhole(stage::RenderTexture* canvas) {
    if (!canvas) return {};
    return read(canvas, {0, 0, canvas->getPixelsWide(), canvas->getPixelsHigh()});
}

std::vector<uint8_t> CanvasRegion::pixels() const {
    if (!m_raw.empty()) return m_raw;
    std::vector<uint8_t> out;
    if (m_pCopy) {
        out.resize(size_t(m_rect.w) * size_t(m_rect.h) * 4);
        if (!m_pCopy->readPixels(0, 0, m_rect.w, m_rect.h, out.data())) out.clear();
        return out;
    }
    if (!m_packed.empty()) {
        stage::decompressBytes(m_packed.data(), m_packed.size(), size_t(m_rect.w) * size_t(m_rect.h) * 4,
                               out);
    }
    return out;
}

bool CanvasRegion::write(stage::RenderTexture* canvas) const {
    if (!canvas || !valid()) return false;
    if (m_pCopy) {
        drawReplacing(m_pCopy->getTexture(), canvas, float(m_rect.x), float(m_rect.y));
        return true;
    }
    // Pixels kept on the CPU go up as a texture of their own and are drawn like a copy, so
    // the canvas is never written while a queued draw may still read it.
    const std::vector<uint8_t> unpacked = m_raw.empty() ? pixels() : std::vector<uint8_t>();
    const std::vector<uint8_t>& data = m_raw.empty() ? unpacked : m_raw;
    if (data.empty()) return false;
    stage::RefPtr<stage::Texture2D> texture;
    texture = new stage::Texture2D();
    texture->release();
    if (!texture->initWithData(data.data(), m_rect.w, m_rect.h)) return false;
    texture->setAliasTexParameters();
    drawReplacing(texture.get(), canvas, float(m_rect.x), float(m_rect.y));
    return true;
}

bool CanvasRegion::compact() {
    if (m_pCopy) {
        // A copy still queued (taken this frame) would make the read-back run the frame's queue
        // early and wait for it in the middle of the frame; it is read back a frame later.
        stage::Renderer* renderer = stage::Director::getInstance()->getRenderer();
        if (renderer && renderer->queueWritesTo(m_pCopy->getRenderTarget())) return false;
        std::vector<uint8_t> raw(size_t(m_rect.w) * size_t(m_rect.h) * 4);
        if (!m_pCopy->readPixels(0, 0, m_rect.w, m_rect.h, raw.data())) return false;
        m_raw = std::move(raw);
        m_pCopy = nullptr;
        return true;
    }
    if (m_raw.empty()) return false;
    std::vector<uint8_t> packed;
    // Kept raw when zlib fails: undo still works, it only costs more memory.
    if (!stage::compressBytes(m_raw.data(), m_raw.size(), packed)) return false;
    m_packed = std::move(packed);
    m_raw.clear();
    m_raw.shrink_to_fit();
    return true;
}
