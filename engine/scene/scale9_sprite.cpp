/*
 * Creation returns null and loading returns false for every file and rectangle; draw submits
 * nothing.
 */
#include "scene/scale9_sprite.h"
#include "renderer/texture2d.h"
namespace stage {
Scale9Sprite* Scale9Sprite::create(const std::string&, const Rect&) { return nullptr; }
bool Scale9Sprite::initWithFile(const std::string&, const Rect&) { return false; }
void Scale9Sprite::draw(Renderer*, const AffineTransform&) {}
}  // namespace stage
