// Canvases: a texture with a framebuffer around it. Drawing into one is queued like any other
// drawing (push target, commands, pop target), so painting code decides when the pixels land
// by choosing when to call Renderer::render().
#include "renderer/render_texture.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstring>

#include "base/log.h"
#include "events/notification_center.h"
#include "platform/file_utils.h"
#include "platform/image.h"
#include "renderer/renderer.h"
#include "renderer/texture2d.h"
#include "scene/director.h"
#include "scene/sprite.h"

namespace stage {

namespace {

const char* const kBackground = "event_come_to_background";
const char* const kForeground = "event_come_to_foreground";

bool hasExtension(const char* name) {
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return all && std::strstr(all, name) != nullptr;
}

// Reads a rectangle of the canvas's pixels as GL stores them (bottom row first) into `pixels`,
// which holds width * height * 4 bytes.
void readFramebuffer(GLuint fbo, int x, int y, int width, int height, uint8_t* pixels) {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
}

}  // namespace

RenderTexture* RenderTexture::create(int width, int height, bool depthStencil) {
    RenderTexture* rt = new RenderTexture();
    if (!rt->initWithSize(width, height, depthStencil)) {
        rt->release();
        return nullptr;
    }
    rt->autorelease();
    return rt;
}

bool RenderTexture::initWithSize(int width, int height, bool depthStencil) {
    if (!Node::init()) return false;
    if (width <= 0 || height <= 0) {
        log("RenderTexture: invalid size %dx%d", width, height);
        return false;
    }
    RefPtr<Texture2D> texture;
    texture = new Texture2D();
    texture->release();
    if (!texture->initEmpty(width, height)) {
        log("RenderTexture: cannot make a %dx%d texture", width, height);
        return false;
    }
    m_width = width;
    m_height = height;

    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    m_fbo = fbo;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->getName(), 0);
    if (depthStencil) {
        GLuint rb = 0;
        glGenRenderbuffers(1, &rb);
        m_depthStencil = rb;
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        // A packed depth 24 / stencil 8 buffer where the driver has one (GL ES 3, or the OES
        // extension on ES 2); plain 16-bit depth otherwise.
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        const bool es3 = version && std::strstr(version, "OpenGL ES 3") != nullptr;
        if (es3 || hasExtension("GL_OES_packed_depth_stencil")) {
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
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
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log("RenderTexture: framebuffer of %dx%d incomplete (0x%04X)", width, height, unsigned(status));
        return false;
    }

    // GL fills the canvas bottom row first, the opposite of loaded pictures, so its sprite is
    // flipped to show it upright.
    Sprite* sprite = Sprite::createWithTexture(texture.get());
    if (!sprite) return false;
    sprite->setFlippedY(true);
    sprite->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
    m_sprite = sprite;
    addChild(sprite);  // centred on this node's origin (the sprite's anchor is its middle)

    NotificationCenter* nc = NotificationCenter::getInstance();
    nc->addObserver(this, [this](Ref*) { saveForBackground(); }, kBackground);
    nc->addObserver(this, [this](Ref*) { restoreFromBackground(); }, kForeground);
    return true;
}

RenderTexture::~RenderTexture() {
    NotificationCenter::getInstance()->removeAllObservers(this);
    if (m_fbo) {
        GLuint fbo = m_fbo;
        glDeleteFramebuffers(1, &fbo);
    }
    if (m_depthStencil) {
        GLuint rb = m_depthStencil;
        glDeleteRenderbuffers(1, &rb);
    }
}

Texture2D* RenderTexture::getTexture() const {
    return m_sprite ? m_sprite->getTexture() : nullptr;
}

void RenderTexture::begin() {
    Director::getInstance()->getRenderer()->pushRenderTarget(this);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    Renderer* renderer = Director::getInstance()->getRenderer();
    renderer->pushRenderTarget(this);
    renderer->addClear(Color4F(r, g, b, a));
}

void RenderTexture::end() {
    Director::getInstance()->getRenderer()->popRenderTarget();
}

void RenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

Image* RenderTexture::newImage(bool flipImage) {
    if (!m_fbo) return nullptr;
    Director::getInstance()->getRenderer()->render();
    // Straight into the picture: a frame-sized canvas is megabytes, one copy is enough.
    Image* image = new Image();
    if (!image->initWithSize(m_width, m_height, true)) {
        image->release();
        return nullptr;
    }
    readFramebuffer(m_fbo, 0, 0, m_width, m_height, image->getMutableData());
    if (flipImage) image->flipVertical();
    return image;
}

bool RenderTexture::saveToFile(const std::string& path) {
    if (path.empty()) return false;
    // Relative names go to the writable folder, like every other file the game writes.
    const std::string full = path[0] == '/' ? path : FileUtils::getInstance()->getWritablePath() + path;
    Image* image = newImage(true);
    if (!image) return false;
    const bool ok = image->saveToFile(full);
    image->release();
    return ok;
}

bool RenderTexture::readPixels(int x, int y, int w, int h, uint8_t* out) {
    if (!m_fbo || !out || w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > m_width || y + h > m_height)
        return false;
    Director::getInstance()->getRenderer()->render();
    readFramebuffer(m_fbo, x, y, w, h, out);
    return true;
}

bool RenderTexture::writePixels(int x, int y, int w, int h, const uint8_t* pixels) {
    Texture2D* texture = getTexture();
    if (!texture || !pixels || w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > m_width || y + h > m_height)
        return false;
    Director::getInstance()->getRenderer()->render();
    return texture->updateWithData(pixels, x, y, w, h);
}

void RenderTexture::visit(Renderer* renderer, const AffineTransform& parentToWorld) {
    // The picture is an ordinary child sprite; nothing beyond the node's own visit is needed.
    Node::visit(renderer, parentToWorld);
}

void RenderTexture::saveForBackground() {
    if (!m_fbo) return;
    // Drawing queued for this canvas must land before its pixels are kept.
    Director::getInstance()->getRenderer()->render();
    m_savedPixels.resize(size_t(m_width) * size_t(m_height) * 4);
    readFramebuffer(m_fbo, 0, 0, m_width, m_height, m_savedPixels.data());
}

void RenderTexture::restoreFromBackground() {
    if (m_savedPixels.empty()) return;
    Texture2D* texture = getTexture();
    // Rows go back in the order they were read, so the canvas is exactly as it was.
    if (texture) texture->updateWithData(m_savedPixels.data(), 0, 0, m_width, m_height);
    m_savedPixels.clear();
    m_savedPixels.shrink_to_fit();
}

}  // namespace stage
