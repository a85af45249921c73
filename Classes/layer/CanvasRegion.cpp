#include "layer/CanvasRegion.h"

#include <algorithm>

#include "platform/pixel_codec.h"
#include "renderer/render_texture.h"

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
    if (!m_packed.empty()) {
        stage::decompressBytes(m_packed.data(), m_packed.size(), size_t(m_rect.w) * size_t(m_rect.h) * 4, out);
    }
    return out;
}

bool CanvasRegion::write(stage::RenderTexture* canvas) const {
    if (!canvas || !valid()) return false;
    if (!m_raw.empty()) return canvas->writePixels(m_rect.x, m_rect.y, m_rect.w, m_rect.h, m_raw.data());
    const std::vector<uint8_t> unpacked = pixels();
    return !unpacked.empty() && canvas->writePixels(m_rect.x, m_rect.y, m_rect.w, m_rect.h, unpacked.data());
}

bool CanvasRegion::compact() {
    if (m_raw.empty()) return false;
    std::vector<uint8_t> packed;
    // Kept raw when zlib fails: undo still works, it only costs more memory.
    if (!stage::compressBytes(m_raw.data(), m_raw.size(), packed)) return false;
    m_packed = std::move(packed);
    m_raw.clear();
    m_raw.shrink_to_fit();
    return true;
}
