/*
 * Keeps sprite frames by name in one process-wide cache, built on the first getInstance call.
 */
#include "scene/sprite_frame.h"
#include "renderer/texture2d.h"
namespace stage {
SpriteFrame* SpriteFrame::create(const std::string&, const Rect&) { return nullptr; }
SpriteFrame* SpriteFrame::createWithTexture(Texture2D*, const Rect&) { return nullptr; }
SpriteFrameCache* SpriteFrameCache::getInstance() { static SpriteFrameCache c; return &c; }
// A name already present gets the new frame in place of the old.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) { m_frames[name] = frame; }
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    // find, unlike operator[], adds no empty entry for an unknown name.
    auto it = m_frames.find(name); return it == m_frames.end() ? nullptr : it->second.get(); }
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { m_frames.erase(name); }
void SpriteFrameCache::removeAllSpriteFrames() { m_frames.clear(); }
}  // namespace stage
