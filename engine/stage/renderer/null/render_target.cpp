// Render targets of the null backend: a size and a name, read back as transparent pixels.
#include "stage/renderer/render_target.h"

#include <cstring>

#include "stage/renderer/texture2d.h"

namespace stage {

namespace {
size_t liveBytes = 0;
}  // namespace

RenderTarget* RenderTarget::create(Texture2D* texture, bool depthStencil) {
    if (!texture) return nullptr;
    static unsigned int nextName = 0;
    RenderTarget* target = new RenderTarget();
    target->m_texture = texture;
    texture->markDrawnInto();
    target->m_width = texture->getPixelsWide();
    target->m_height = texture->getPixelsHigh();
    target->m_fbo = ++nextName;
    target->m_depthStencil = depthStencil ? target->m_fbo : 0;
    // Counted as the GL backend counts it, so memory figures read the same.
    target->m_bytes = size_t(target->m_width) * size_t(target->m_height) * 4 * (depthStencil ? 2 : 1);
    liveBytes += target->m_bytes;
    return target;
}

size_t RenderTarget::getLiveBytes() { return liveBytes; }

RenderTarget::~RenderTarget() { liveBytes -= m_bytes; }

void RenderTarget::readPixels(uint8_t* out) const { readPixels(0, 0, m_width, m_height, out); }

// Nothing is drawn without GL: every pixel reads back transparent.
void RenderTarget::readPixels(int, int, int w, int h, uint8_t* out) const {
    if (w > 0 && h > 0) std::memset(out, 0, size_t(w) * size_t(h) * 4);
}

}  // namespace stage
