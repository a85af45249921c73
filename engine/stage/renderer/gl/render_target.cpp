// The GL side of render targets: framebuffer objects and their read-back.
#include "stage/renderer/render_target.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstring>

#include "stage/base/log.h"
#include "stage/renderer/texture2d.h"

namespace stage {

namespace {

// Wraps a texture in a framebuffer so it can be drawn into, and reads its pixels back to memory.
// Creation attaches the texture and an optional depth buffer, checks the result and clears it;
// destruction frees the GL objects. This running total grows when creation succeeds and shrinks in
// the destructor. Creation and read-back both put back the framebuffer that was bound before them.
size_t liveBytes = 0;

bool hasExtension(const char* name) {
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return all && std::strstr(all, name) != nullptr;
}

}  // namespace

RenderTarget* RenderTarget::create(Texture2D* texture, bool depthStencil) {
    if (!texture) return nullptr;
    const int width = texture->getPixelsWide();
    const int height = texture->getPixelsHigh();
    RenderTarget* target = new RenderTarget();
    target->m_texture = texture;
    texture->markDrawnInto();
    target->m_width = width;
    target->m_height = height;

    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    // Stored at once, like the renderbuffer name below, so the destructor can delete it if
    // creation fails later.
    target->m_fbo = fbo;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->getName(), 0);
    if (depthStencil) {
        GLuint rb = 0;
        glGenRenderbuffers(1, &rb);
        target->m_depthStencil = rb;
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        // A packed depth 24 / stencil 8 buffer where the driver has one (GL ES 3, or the OES
        // extension on ES 2); plain 16-bit depth otherwise.
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        const bool es3 = version && std::strstr(version, "OpenGL ES 3") != nullptr;
        if (es3 || hasExtension("GL_OES_packed_depth_stencil")) {
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
            // GL ES 2 has no combined attachment point, so the one packed buffer is attached
            // twice, as depth and as stencil.
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rb);
        } else {
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb);
        }
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) {
        // New texture storage is undefined in GL ES; a canvas starts transparent.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    // Runs before the status check so that the failure path restores the caller's framebuffer too.
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log("RenderTexture: framebuffer of %dx%d incomplete (0x%04X)", width, height, unsigned(status));
        target->release();
        return nullptr;
    }
    // The colour texture, plus a depth and stencil buffer of the same size when there is one.
    target->m_bytes = size_t(width) * size_t(height) * 4 * (depthStencil ? 2 : 1);
    liveBytes += target->m_bytes;
    return target;
}

size_t RenderTarget::getLiveBytes() { return liveBytes; }

RenderTarget::~RenderTarget() {
    // Must subtract exactly what create() added, so m_bytes may not change in between.
    liveBytes -= m_bytes;
    if (m_fbo) {
        GLuint fbo = m_fbo;
        glDeleteFramebuffers(1, &fbo);
    }
    if (m_depthStencil) {
        GLuint rb = m_depthStencil;
        glDeleteRenderbuffers(1, &rb);
    }
}

void RenderTarget::readPixels(uint8_t* out) const { readPixels(0, 0, m_width, m_height, out); }

// The caller's buffer must hold w * h * 4 bytes, so a 10x3 area needs 120. Rows arrive bottom
// first.
void RenderTarget::readPixels(int x, int y, int w, int h, uint8_t* out) const {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
}

}  // namespace stage
