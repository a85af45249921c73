/*
 * Makes sprites from a file, a texture or a frame and draws each one as a single textured quad.
 * The create methods end in one of the init methods, and all of those lead to initWithTexture,
 * which stores the texture and then the rectangle. Later picture changes also pass through
 * setTextureRect, so the content size is updated along with the rectangle. At draw time the
 * rectangle becomes texture coordinates and the content size becomes the quad's extent.
 */
#include "stage/scene/sprite.h"

#include "stage/base/log.h"
#include "stage/renderer/renderer.h"
#include "stage/renderer/texture2d.h"
#include "stage/renderer/texture_cache.h"
#include "stage/scene/director.h"
#include "stage/scene/quad_builder.h"
#include "stage/scene/sprite_frame.h"

namespace stage {

namespace {

// Takes over the reference that comes with new: a failed init gives it up at once and yields null,
// a successful one hands it to the autorelease pool. A caller that wants to keep the sprite must
// retain it or add it to a parent.
template <typename Init>
Sprite* make(Sprite* sprite, Init init) {
    if (!init(sprite)) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

// A null texture gives an empty rectangle, so setTexture with a null pointer leaves a sprite of
// zero size that draw skips.
Rect wholeTexture(Texture2D* texture) {
    return texture ? Rect(Vec2::ZERO, texture->getContentSize()) : Rect::ZERO;
}

}  // namespace

Sprite* Sprite::create() {
    return make(new Sprite(), [](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& file) {
    return make(new Sprite(), [&](Sprite* s) { return s->initWithFile(file); });
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(file);
    if (!texture) return nullptr;
    return createWithTexture(texture, rect);
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    if (!texture) return nullptr;
    return createWithTexture(texture, wholeTexture(texture));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    if (!texture) return nullptr;
    return make(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture, rect); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return nullptr;
    return make(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log("Sprite: no sprite frame named '%s'", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

bool Sprite::init() { return initWithTexture(nullptr, Rect::ZERO); }

bool Sprite::initWithFile(const std::string& file) {
    // The cache logs the one line that names a missing or broken picture.
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(file);
    if (!texture) return false;
    return initWithTexture(texture, wholeTexture(texture));
}

// Accepts a null texture, which is how init makes the empty sprite. Both flips are reset, while
// the blend function is left as it was.
bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    m_texture = texture;
    m_flippedX = m_flippedY = false;
    setTextureRect(rect);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    return initWithTexture(frame->getTexture(), frame->getRect());
}

void Sprite::setTexture(const std::string& file) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(file);
    if (texture) setTexture(texture);
}

// The old rectangle is dropped, because it may not fit the new picture; flips and blend stay.
void Sprite::setTexture(Texture2D* texture) {
    m_texture = texture;
    setTextureRect(wholeTexture(texture));
}

void Sprite::setTextureRect(const Rect& rect) {
    m_rect = rect;
    setContentSize(rect.size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    // Stored directly, since going through setTexture would first resize the sprite to the whole
    // picture.
    m_texture = frame->getTexture();
    setTextureRect(frame->getRect());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) {
        log("Sprite: no sprite frame named '%s'", frameName.c_str());
        return;
    }
    setSpriteFrame(frame);
}

SpriteFrame* Sprite::getSpriteFrame() const {
    return SpriteFrame::createWithTexture(m_texture.get(), m_rect);
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    // Compares what the frames describe, not their addresses, so a frame fresh from getSpriteFrame
    // also matches.
    return frame && frame->getTexture() == m_texture.get() && frame->getRect().equals(m_rect);
}

void Sprite::setFlippedX(bool flipped) { m_flippedX = flipped; }

void Sprite::setFlippedY(bool flipped) { m_flippedY = flipped; }

void Sprite::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    if (!m_texture || m_rect.size.width <= 0 || m_rect.size.height <= 0) return;
    const float tw = float(m_texture->getPixelsWide()), th = float(m_texture->getPixelsHigh());
    // Pixels become fractions of the texture: x 64 and width 32 in a texture 256 wide give u0 =
    // 0.25 and u1 = 0.375. A flip swaps the two ends, which mirrors the picture without moving the
    // quad.
    float u0 = m_rect.getMinX() / tw, u1 = m_rect.getMaxX() / tw;
    float v0 = m_rect.getMinY() / th, v1 = m_rect.getMaxY() / th;
    if (m_flippedX) std::swap(u0, u1);
    if (m_flippedY) std::swap(v0, v1);
    uint8_t color[4];
    premultipliedColor(m_displayedColor, m_displayedOpacity, color);
    Quad quad;
    // The quad covers the content size, not m_rect, so a content size set separately stretches the
    // picture.
    makeQuad(quad, nodeToWorld, Rect(Vec2::ZERO, m_contentSize), u0, v0, u1, v1, color);
    renderer->addQuad(quad, m_texture.get(), m_glProgram.get(), m_blend);
}

}  // namespace stage
