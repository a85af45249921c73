// A draggable sprite that knows target rectangles in world coordinates. While dragged it tells
// its delegate which target it is over (with the time and distance spent moving inside it);
// when the touch ends it tells in which target it was dropped, or that it was dropped outside
// all of them. A cancelled touch is no drop: the sprite goes back to where the touch began and
// no target report is made. Targets are addressed by their index in the list.
#ifndef KIDS_KD_TARGET_RECT_SPRITE_H
#define KIDS_KD_TARGET_RECT_SPRITE_H

#include <cstdint>
#include <string>
#include <vector>

#include "Depends/extend/KDSprite.h"

namespace kids {

class KDTargetRectSprite;

// Movement statistics of one target; never reset between touches.
struct KDTargetRectSpriteParam {
    float totalTime = 0;      // seconds, sum of deltaTime
    float deltaTime = 0;      // seconds since the previous recorded move (or the touch began)
    float totalDistance = 0;  // world points, sum of deltaDistance
    float deltaDistance = 0;  // world points the touch moved in this step
};

class KDTargetRectSpriteDelegate : public KDSpriteDelegate {
public:
    virtual void onItemDidMovedInTarget(KDTargetRectSprite* /*sprite*/, int /*index*/,
                                        KDTargetRectSpriteParam /*param*/) {}
    virtual void onItemDidMovedOutTarget(KDTargetRectSprite* /*sprite*/, int /*index*/) {}
    virtual void onItemDidEndedInTarget(KDTargetRectSprite* /*sprite*/, int /*index*/) {}
    virtual void onItemDidEndedInNoneOfTarget(KDTargetRectSprite* /*sprite*/) {}
};

class KDTargetRectSprite : public KDSprite {
public:
    static constexpr int kNoTarget = -1;

    static KDTargetRectSprite* create(const std::string& file);

    bool onTouchBegan(stage::Touch* touch, stage::Event* event) override;
    void onTouchMoved(stage::Touch* touch, stage::Event* event) override;
    void onTouchEnded(stage::Touch* touch, stage::Event* event) override;
    void onTouchCancelled(stage::Touch* touch, stage::Event* event) override;
    void _onApplicationWillEnterForeground(stage::Ref* sender) override;
    void _onTouchEndedFunction() override;

    void addTargetRect(const stage::Rect& worldRect);
    // The node's rectangle as it lies now: its local origin in world space, its unscaled
    // content size. Later movement of the node does not follow.
    void addTargetRect(stage::Node* node);
    void addTargetRects(const std::vector<stage::Node*>& nodes);
    // A later current target moves down with its rectangle, so it keeps naming the same one.
    void removeTargetRect(int index);
    void removeAllTargetRects();
    int getTargetRectCount() const { return int(m_vTargetRects.size()); }
    const stage::Rect& getTargetRect(int index) const { return m_vTargetRects.at(size_t(index)); }
    const KDTargetRectSpriteParam& getTargetParam(int index) const {
        return m_vTargetParams.at(size_t(index));
    }
    int getCurrentTarget() const { return m_nCurrentTarget; }

    // In the sprite's own coordinates; a zero width or height is ignored.
    void setCollisionRect(const stage::Rect& rect);
    const stage::Rect& getCollisionRect() const { return m_collisionRect; }
    // Also the sprite delegate and a touch delegate (setKDSpriteDelegate).
    void setKDTargetRectSpriteDelegate(KDTargetRectSpriteDelegate* delegate);
    KDTargetRectSpriteDelegate* getKDTargetRectSpriteDelegate() const { return m_pTargetDelegate; }
    // The collision rectangle with its origin taken to world space; its size is not scaled
    // or turned with the sprite.
    stage::Rect _getActionRectWorld() const;

protected:
    KDTargetRectSprite() = default;
    // First target, in list order, that meets the action rectangle; kNoTarget if none.
    int _findTarget() const;
    void _reportDrop();

    std::vector<stage::Rect> m_vTargetRects;
    std::vector<KDTargetRectSpriteParam> m_vTargetParams;
    KDTargetRectSpriteDelegate* m_pTargetDelegate = nullptr;
    int m_nCurrentTarget = kNoTarget;
    // Kept as the integer clock reading: a float of a millisecond clock this large is only
    // exact to about a tenth of a second, which would make most frame-to-frame times zero.
    int32_t m_nLastMoveTime = 0;
    stage::Rect m_collisionRect;
};

}  // namespace kids

#endif
