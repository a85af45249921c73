#include "stage/scene/sprite_frame.h"

#include "stage/base/log.h"
#include "stage/renderer/texture2d.h"
#include "stage/renderer/texture_cache.h"
#include "stage/scene/director.h"

namespace stage {

SpriteFrame* SpriteFrame::create(const std::string& file, const Rect& rect) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(file);
    if (!texture) return nullptr;  // the cache has logged the picture's name
    return createWithTexture(texture, rect);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    SpriteFrame* frame = new SpriteFrame();
    frame->m_texture = texture;
    frame->m_rect = rect;
    frame->autorelease();
    return frame;
}

SpriteFrameCache* SpriteFrameCache::getInstance() {
    // Never destroyed, like the program cache: its frames hold textures, which must not be
    // deleted inside exit(); Director::reset empties it at shutdown.
    static SpriteFrameCache* cache = new SpriteFrameCache();
    return cache;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    m_frames[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = m_frames.find(name);
    return it == m_frames.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { m_frames.erase(name); }

void SpriteFrameCache::removeAllSpriteFrames() { m_frames.clear(); }

}  // namespace stage
