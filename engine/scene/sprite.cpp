/*
 * Texture, source rectangle and flip flags are separate pieces of state, each changed by its own
 * setter. The factories return null, and init() is the one initialiser that can succeed, with
 * Node's result.
 */
#include "scene/sprite.h"
#include "renderer/texture2d.h"
#include "scene/sprite_frame.h"
namespace stage {
Sprite* Sprite::create() { return nullptr; }
Sprite* Sprite::create(const std::string&) { return nullptr; }
Sprite* Sprite::create(const std::string&, const Rect&) { return nullptr; }
Sprite* Sprite::createWithTexture(Texture2D*) { return nullptr; }
Sprite* Sprite::createWithTexture(Texture2D*, const Rect&) { return nullptr; }
Sprite* Sprite::createWithSpriteFrame(SpriteFrame*) { return nullptr; }
Sprite* Sprite::createWithSpriteFrameName(const std::string&) { return nullptr; }
bool Sprite::init() { return Node::init(); }
bool Sprite::initWithFile(const std::string&) { return false; }
bool Sprite::initWithTexture(Texture2D*, const Rect&) { return false; }
bool Sprite::initWithSpriteFrame(SpriteFrame*) { return false; }
void Sprite::setTexture(const std::string&) {}
// Leaves m_rect and the content size alone, so a texture of another size needs its own
// setTextureRect call.
void Sprite::setTexture(Texture2D* texture) { m_texture = texture; }
// The node's size follows the rectangle: 32 x 48 makes the content size 32 x 48, replacing any
// size set before.
void Sprite::setTextureRect(const Rect& rect) { m_rect = rect; setContentSize(rect.size); }
void Sprite::setSpriteFrame(SpriteFrame*) {}
void Sprite::setSpriteFrame(const std::string&) {}
SpriteFrame* Sprite::getSpriteFrame() const { return nullptr; }
bool Sprite::isFrameDisplayed(SpriteFrame*) const { return false; }
void Sprite::setFlippedX(bool f) { m_flippedX = f; }
void Sprite::setFlippedY(bool f) { m_flippedY = f; }
void Sprite::draw(Renderer*, const AffineTransform&) {}
}  // namespace stage
