// Textures by full path. addImage resolves the name through FileUtils, decodes once and
// returns the cached texture afterwards. A missing, truncated or non-picture file logs one
// line naming it and returns null (and is not retried every frame: the failure is remembered
// until removeAllTextures).
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "base/ref_ptr.h"

namespace stage {

class Image;
class Texture2D;

class TextureCache {
public:
    TextureCache();
    // Out of line so that owners need not include texture2d.h.
    ~TextureCache();
    Texture2D* addImage(const std::string& name);
    Texture2D* addImage(Image* image, const std::string& key);
    Texture2D* getTextureForKey(const std::string& name) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& name);
    // Drops textures nothing but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t getTextureCount() const { return m_textures.size(); }

private:
    std::unordered_map<std::string, RefPtr<Texture2D>> m_textures;
    std::unordered_set<std::string> m_failed;
};

}  // namespace stage
