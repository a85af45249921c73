// Canvases: a texture with a framebuffer around it. Drawing into one is queued like any other
// drawing (push target, commands, pop target), so painting code decides when the pixels land
// by choosing when to call Renderer::render().
#include "stage/scene/render_texture.h"

#include "stage/base/log.h"
#include "stage/os/file_utils.h"
#include "stage/os/image.h"
#include "stage/renderer/render_target.h"
#include "stage/renderer/renderer.h"
#include "stage/renderer/texture2d.h"
#include "stage/scene/director.h"
#include "stage/scene/notification_center.h"
#include "stage/scene/sprite.h"

namespace stage {

namespace {

const char* const kBackground = "event_come_to_background";
const char* const kForeground = "event_come_to_foreground";

}  // namespace

RenderTexture* RenderTexture::create(int width, int height, bool depthStencil) {
    RenderTexture* rt = new RenderTexture();
    return finishCreate(rt, rt->initWithSize(width, height, depthStencil));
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

    RenderTarget* target = RenderTarget::create(texture.get(), depthStencil);
    if (!target) return false;
    m_target = target;
    target->release();
    // GL leaves a new texture's pixels undefined: a new canvas starts transparent, and the
    // renderer then knows that only what is drawn into it can show.
    clear(0, 0, 0, 0);

    // GL fills the canvas bottom row first, the opposite of loaded pictures, so its sprite is
    // flipped to show it upright.
    Sprite* sprite = Sprite::createWithTexture(texture.get());
    if (!sprite) return false;
    sprite->setFlippedY(true);
    sprite->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
    m_sprite = sprite;
    addChild(sprite);  // centred on this node's origin (the sprite's anchor is its middle)

    NotificationCenter* nc = NotificationCenter::getInstance();
    nc->addObserver(
        this, [this](Ref*) { saveForBackground(); }, kBackground);
    nc->addObserver(
        this, [this](Ref*) { restoreFromBackground(); }, kForeground);
    return true;
}

RenderTexture::~RenderTexture() { NotificationCenter::getInstance()->removeAllObservers(this); }

unsigned int RenderTexture::getFramebuffer() const { return m_target ? m_target->getFramebuffer() : 0; }

bool RenderTexture::hasDepthStencil() const { return m_target && m_target->hasDepthStencil(); }

Texture2D* RenderTexture::getTexture() const { return m_sprite ? m_sprite->getTexture() : nullptr; }

void RenderTexture::drawNow(std::initializer_list<Node*> nodes) {
    Renderer* renderer = Director::getInstance()->getRenderer();
    begin();
    for (Node* node : nodes) {
        if (node) node->visit(renderer);
    }
    end();
    renderer->render();
}

void RenderTexture::begin() { Director::getInstance()->getRenderer()->pushRenderTarget(m_target.get()); }

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    Renderer* renderer = Director::getInstance()->getRenderer();
    renderer->pushRenderTarget(m_target.get());
    renderer->addClear(Color4F(r, g, b, a));
}

void RenderTexture::end() { Director::getInstance()->getRenderer()->popRenderTarget(); }

void RenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

Image* RenderTexture::newImage(bool flipImage) {
    if (!m_target) return nullptr;
    Director::getInstance()->getRenderer()->render();
    // Straight into the picture: a frame-sized canvas is megabytes, one copy is enough.
    Image* image = new Image();
    if (!image->initWithSize(m_width, m_height, true)) {
        image->release();
        return nullptr;
    }
    m_target->readPixels(image->getMutableData());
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
    if (!m_target || !out || w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > m_width || y + h > m_height)
        return false;
    // Only drawing queued into this canvas must land first; anything else stays queued, so a
    // read-back between frames does not split the frame's work or wait for it.
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (renderer->queueWritesTo(m_target.get())) renderer->render();
    m_target->readPixels(x, y, w, h, out);
    return true;
}

bool RenderTexture::writePixels(int x, int y, int w, int h, const uint8_t* pixels) {
    Texture2D* texture = getTexture();
    if (!texture || !pixels || w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > m_width || y + h > m_height)
        return false;
    Director::getInstance()->getRenderer()->render();
    return texture->updateWithData(pixels, x, y, w, h);
}

bool RenderTexture::copyFrom(RenderTexture* source) {
    if (source && (source->m_width != m_width || source->m_height != m_height)) {
        log("RenderTexture: cannot copy a %dx%d canvas into a %dx%d one", source->m_width, source->m_height,
            m_width, m_height);
        return false;
    }
    return copyFrom(source, 0, 0, m_width, m_height);
}

bool RenderTexture::copyFrom(RenderTexture* source, int x, int y, int w, int h) {
    if (!source || !source->m_target || !m_target || source == this) {
        log("RenderTexture: copy refused: %s", source == this ? "a canvas cannot copy itself" : "no canvas");
        return false;
    }
    auto inside = [&](const RenderTexture* canvas) {
        return w > 0 && h > 0 && x >= 0 && y >= 0 && w <= canvas->m_width - x && h <= canvas->m_height - y;
    };
    if (!inside(this) || !inside(source)) {
        log("RenderTexture: copy of %dx%d at (%d, %d) refused: outside the %dx%d source or %dx%d canvas", w,
            h, x, y, source->m_width, source->m_height, m_width, m_height);
        return false;
    }
    Director::getInstance()->getRenderer()->addCopy(source->m_target.get(), m_target.get(), x, y, w, h);
    return true;
}

void RenderTexture::visit(Renderer* renderer, const AffineTransform& parentToWorld) {
    // The picture is an ordinary child sprite; nothing beyond the node's own visit is needed.
    Node::visit(renderer, parentToWorld);
}

void RenderTexture::saveForBackground() {
    if (!m_target) return;
    // Drawing queued for this canvas must land before its pixels are kept.
    Director::getInstance()->getRenderer()->render();
    m_savedPixels.resize(size_t(m_width) * size_t(m_height) * 4);
    m_target->readPixels(m_savedPixels.data());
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
