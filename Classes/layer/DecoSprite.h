// One decoration lying on a nail. Its only drop target is the nail it lies on; its own
// DecoHanlder makes a tap select or deselect it in the decoration editor and a drop off the
// nail remove it from the nail.
#ifndef GLIMMERLY_DECO_SPRITE_H
#define GLIMMERLY_DECO_SPRITE_H

#include <string>

#include "Depends/extend/KDTargetRectSprite.h"

class NailNode;
class DecoSprite;

// The decoration's delegate for every report. It lives inside the decoration and does not own
// the nail.
class DecoHanlder : public kids::KDTargetRectSpriteDelegate {
public:
    // Becomes the sprite's target, sprite and touch delegate, and remembers the nail.
    void init(kids::KDTargetRectSprite* sprite, NailNode* nail);
    NailNode* getNail() const { return m_pNail; }

    void onItemClicked(kids::KDSprite* sprite) override;
    void onItemDidEndedInNoneOfTarget(kids::KDTargetRectSprite* sprite) override;

private:
    NailNode* m_pNail = nullptr;
};

class DecoSprite : public kids::KDTargetRectSprite {
public:
    // The collision square of a placed decoration, in its own coordinates.
    static const stage::Rect kCollisionRect;
    // Played when a decoration dropped off its nail fades away.
    static const char* const kRemoveSound;

    // Null (after one log line from the engine) when the picture cannot be loaded.
    static DecoSprite* create(const std::string& file);

    virtual float getMinscale() const { return m_fMinScale; }
    virtual void setMinscale(float scale) { m_fMinScale = scale; }
    virtual float getMaxscale() const { return m_fMaxScale; }
    virtual void setMaxscale(float scale) { m_fMaxScale = scale; }
    virtual bool initWithDecoFile(const std::string& file);

    // Binds the decoration's handler to `nail` (see DecoHanlder::init).
    void initHandler(NailNode* nail);
    // A new, unattached decoration from the same picture with this one's scale, rotation,
    // z-order, position and collision rectangle, and this one's parent (its nail) as its only
    // target. It has no handler until the caller gives it one.
    DecoSprite* copy();

    const std::string& getFile() const { return m_strFile; }
    DecoHanlder* getHandler() { return &m_handler; }

protected:
    DecoSprite() = default;

    float m_fMinScale = 0.3f;
    float m_fMaxScale = 1.3f;
    DecoHanlder m_handler;
    std::string m_strFile;
};

#endif
