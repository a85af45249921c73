// A named rectangle of a texture, and the cache of frames by name.
#pragma once

#include <string>
#include <unordered_map>

#include "stage/base/ref.h"
#include "stage/base/ref_ptr.h"
#include "stage/base/types.h"

namespace stage {

class Texture2D;

class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(const std::string& file, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    Texture2D* getTexture() const { return m_texture.get(); }
    const Rect& getRect() const { return m_rect; }
    // Equal to the rectangle's size; no separate untrimmed size is kept.
    Size getOriginalSize() const { return m_rect.size; }

private:
    SpriteFrame() = default;
    // Counted reference: the texture lives at least as long as the frame.
    RefPtr<Texture2D> m_texture;
    Rect m_rect;
};

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null when the name is absent. The pointer is borrowed, so retain it if the entry may be
    // removed while in use.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeAllSpriteFrames();

private:
    // One reference per name; adding a name again replaces its frame.
    std::unordered_map<std::string, RefPtr<SpriteFrame>> m_frames;
};

}  // namespace stage
