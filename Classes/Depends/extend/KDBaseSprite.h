// The root of the kit's touch-aware pictures: a sprite that claims one touch when the finger
// comes down inside its on-screen outline (turned, scaled and moved exactly as drawn) and
// reports every phase of that touch to its delegates, in the order they were added.
// It does not move, drag or click by itself; KDSprite adds that.
#ifndef KIDS_KD_BASE_SPRITE_H
#define KIDS_KD_BASE_SPRITE_H

#include <string>
#include <vector>

#include "Depends/util/Polygon.h"
#include "stage.h"

namespace kids {

class KDBaseSprite;

// Every report names the sprite and the engine touch; the touch is null when a sprite cancels
// on its own (loss of focus), so implementations must accept that in itemTouchDidCancel.
class KDSpriteTouchDelegate {
public:
    virtual void itemTouchDidBegan(KDBaseSprite* /*sprite*/, stage::Touch* /*touch*/) {}
    virtual void itemTouchDidMoved(KDBaseSprite* /*sprite*/, stage::Touch* /*touch*/) {}
    virtual void itemTouchDidEnded(KDBaseSprite* /*sprite*/, stage::Touch* /*touch*/) {}
    virtual void itemTouchDidCancel(KDBaseSprite* /*sprite*/, stage::Touch* /*touch*/) {}
    virtual ~KDSpriteTouchDelegate() = default;
};

class KDBaseSprite : public stage::Sprite {
public:
    static KDBaseSprite* create(const std::string& file);
    static KDBaseSprite* createWithFrameName(const std::string& frameName);

    // The four corners of the content rectangle in world space:
    // (0,0), (w,0), (w,h), (0,h) through the current transform of the sprite and its ancestors.
    virtual Polygon getPolygon();
    virtual bool onTouchBegan(stage::Touch* touch, stage::Event* event);
    virtual void onTouchMoved(stage::Touch* touch, stage::Event* event);
    virtual void onTouchEnded(stage::Touch* touch, stage::Event* event);
    virtual void onTouchCancelled(stage::Touch* touch, stage::Event* event);
    // Registers the touch listener unless one exists; runs on every entry to the running scene.
    virtual void registerTouchEvent();

    void onEnter() override;
    void onExit() override;
    ~KDBaseSprite() override;

    // Delegates are not owned; the same pointer is kept once.
    void addKDTouchDelegate(KDSpriteTouchDelegate* delegate);
    void setTouchable(bool touchable) { m_bTouchable = touchable; }
    bool getTouchable() const { return m_bTouchable; }
    // 0 = scene-graph order (the default); anything else is a fixed dispatcher priority.
    // Changing it while registered registers the listener again with the new priority.
    void setTouchPriority(int priority);
    int getTouchPriority() const { return m_nTouchPriority; }
    // The listener registered while the sprite is in the running scene, else null.
    stage::EventListenerTouchOneByOne* getTouchListener() const { return m_touchListener.get(); }

protected:
    KDBaseSprite() = default;
    void _unregisterTouchEvent();

    std::vector<KDSpriteTouchDelegate*> m_vTouchDelegates;
    int m_nTouchPriority = 0;
    bool m_bTouchable = false;
    stage::OwnTouchListener m_touchListener;
};

}  // namespace kids

#endif
