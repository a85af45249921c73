// Render targets of the null backend: a size and a name, read back as transparent pixels.
#include "stage/renderer/render_target.h"

#include <cstring>

#include "stage/renderer/texture2d.h"

namespace stage {

RenderTarget* RenderTarget::create(Texture2D* texture, bool depthStencil) {
    if (!texture) return nullptr;
    static unsigned int nextName = 0;
    RenderTarget* target = new RenderTarget();
    target->m_texture = texture;
    target->m_width = texture->getPixelsWide();
    target->m_height = texture->getPixelsHigh();
    target->m_fbo = ++nextName;
    target->m_depthStencil = depthStencil ? target->m_fbo : 0;
    return target;
}

RenderTarget::~RenderTarget() = default;

void RenderTarget::readPixels(uint8_t* out) const {
    std::memset(out, 0, size_t(m_width) * size_t(m_height) * 4);
}

}  // namespace stage
