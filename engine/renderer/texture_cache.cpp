/*
 * Lookups and additions return null and insert nothing, so callers must be ready for a null
 * texture.
 */
#include "renderer/texture_cache.h"
#include "renderer/texture2d.h"
namespace stage {
Texture2D* TextureCache::addImage(const std::string&) { return nullptr; }
Texture2D* TextureCache::addImage(Image*, const std::string&) { return nullptr; }
Texture2D* TextureCache::getTextureForKey(const std::string&) const { return nullptr; }
void TextureCache::removeTexture(Texture2D*) {}
void TextureCache::removeTextureForKey(const std::string&) {}
void TextureCache::removeUnusedTextures() {}
// Drops the cache's own references; a texture still held elsewhere stays alive.
void TextureCache::removeAllTextures() { m_textures.clear(); m_failed.clear(); }
}  // namespace stage
