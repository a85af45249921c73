// Textures by full path. Failures are remembered by name so a missing picture that a screen
// asks for every frame is logged once, not sixty times a second.
#include "stage/renderer/texture_cache.h"

#include "stage/base/log.h"
#include "stage/os/file_utils.h"
#include "stage/os/image.h"
#include "stage/renderer/texture2d.h"

namespace stage {

namespace {

size_t bytesOf(const Texture2D* texture) {
    return size_t(texture->getPixelsWide()) * size_t(texture->getPixelsHigh()) * 4;
}

}  // namespace

TextureCache::TextureCache() = default;
TextureCache::~TextureCache() = default;

void TextureCache::insert(const std::string& key, const RefPtr<Texture2D>& texture) {
    RefPtr<Texture2D>& slot = m_textures[key];
    if (slot) m_bytes -= bytesOf(slot.get());
    slot = texture;
    m_bytes += bytesOf(texture.get());
    m_addedSinceTrim = true;
}

TextureCache::Map::iterator TextureCache::erase(Map::iterator it) {
    m_bytes -= bytesOf(it->second.get());
    return m_textures.erase(it);
}

Texture2D* TextureCache::addImage(const std::string& name) {
    if (name.empty()) return nullptr;
    if (m_failed.count(name)) return nullptr;
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(name);
    if (fullPath.empty()) {
        log("TextureCache: picture '%s' not found", name.c_str());
        m_failed.insert(name);
        return nullptr;
    }
    auto it = m_textures.find(fullPath);
    if (it != m_textures.end()) return it->second.get();
    if (m_failed.count(fullPath)) {
        m_failed.insert(name);
        return nullptr;
    }

    Image image;
    if (!image.initWithImageFile(fullPath)) {  // logs the file's name and the reason
        m_failed.insert(name);
        m_failed.insert(fullPath);
        return nullptr;
    }
    RefPtr<Texture2D> texture;
    texture = new Texture2D();
    texture->release();  // RefPtr holds the only reference
    if (!texture->initWithImage(&image)) {
        log("TextureCache: cannot make a texture of '%s'", fullPath.c_str());
        m_failed.insert(name);
        m_failed.insert(fullPath);
        return nullptr;
    }
    texture->setPath(fullPath);
    insert(fullPath, texture);
    return texture.get();
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    if (!image) return nullptr;
    auto it = m_textures.find(key);
    if (it != m_textures.end()) return it->second.get();
    RefPtr<Texture2D> texture;
    texture = new Texture2D();
    texture->release();
    if (!texture->initWithImage(image)) {
        log("TextureCache: cannot make a texture for '%s'", key.c_str());
        return nullptr;
    }
    texture->setPath(key);
    insert(key, texture);
    return texture.get();
}

Texture2D* TextureCache::getTextureForKey(const std::string& name) const {
    auto it = m_textures.find(name);
    if (it != m_textures.end()) return it->second.get();
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(name);
    if (fullPath.empty()) return nullptr;
    it = m_textures.find(fullPath);
    return it == m_textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second.get() == texture)
            it = erase(it);
        else
            ++it;
    }
}

void TextureCache::removeTextureForKey(const std::string& name) {
    auto it = m_textures.find(name);
    if (it == m_textures.end()) {
        const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(name);
        if (!fullPath.empty()) it = m_textures.find(fullPath);
    }
    if (it != m_textures.end()) erase(it);
}

void TextureCache::removeUnusedTextures() {
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second->getReferenceCount() == 1)
            it = erase(it);
        else
            ++it;
    }
}

void TextureCache::trim(bool always) {
    if (!always && !(m_addedSinceTrim && m_bytes > m_budget)) return;
    m_addedSinceTrim = false;
    removeUnusedTextures();
}

void TextureCache::removeAllTextures() {
    m_textures.clear();
    m_failed.clear();
    m_bytes = 0;
    m_addedSinceTrim = false;
}

}  // namespace stage
