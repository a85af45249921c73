// A framebuffer around a texture, optionally with a depth and stencil buffer: what the renderer
// binds while a canvas is pushed. The canvas node (scene/render_texture.h) owns one.
// It does NOT queue anything: drawing into it goes through Renderer::pushRenderTarget.
#pragma once

#include <cstddef>
#include <cstdint>

#include "stage/base/ref.h"
#include "stage/base/ref_ptr.h"

namespace stage {

class Texture2D;

class RenderTarget : public Ref {
public:
    // A target drawing into `texture` (retained), cleared to transparent. Null, with a log line,
    // when the driver cannot make it. A new target with a count of one: the caller releases it.
    static RenderTarget* create(Texture2D* texture, bool depthStencil);
    ~RenderTarget() override;

    unsigned int getFramebuffer() const { return m_fbo; }
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    bool hasDepthStencil() const { return m_depthStencil != 0; }
    Texture2D* getTexture() const { return m_texture.get(); }

    // Reads the pixels as they are stored (bottom row first) into width * height * 4 bytes.
    // Waits for the drawing already issued; the caller runs the renderer's queue first.
    void readPixels(uint8_t* out) const;
    // The same for the rectangle at (x, y) of w x h, which the caller keeps inside the target.
    void readPixels(int x, int y, int w, int h, uint8_t* out) const;

    // The pixel and depth bytes of every target alive now (what canvases cost in memory).
    static size_t getLiveBytes();

private:
    RenderTarget() = default;
    RefPtr<Texture2D> m_texture;
    unsigned int m_fbo = 0, m_depthStencil = 0;
    int m_width = 0, m_height = 0;
    size_t m_bytes = 0;  // counted in getLiveBytes() while the target lives
};

}  // namespace stage
