// A touch sprite the player drags with one finger inside a movable rectangle. It counts the
// drag steps it really made, so that a touch that hardly moved it is reported as a click; it
// can glide back to a start point when released and show a second picture while dragged.
#ifndef KIDS_KD_SPRITE_H
#define KIDS_KD_SPRITE_H

#include <string>

#include "Depends/extend/KDBaseSprite.h"

namespace kids {

class KDSprite;

enum KDSpriteTouchEndHandleType {
    kTouchEndNone = 0,          // stays where it was dropped
    kTouchEndInertiaFront = 1,  // reserved for an inertia glide; does not move
    kTouchEndBackToStart = 2,   // glides back to the start location
};

class KDSpriteDelegate : public KDSpriteTouchDelegate {
public:
    // The glide back to the start location has finished.
    virtual void onItemBackToStartLocation(KDSprite* /*sprite*/) {}
    // A touch ended after fewer than five accepted drag steps.
    virtual void onItemClicked(KDSprite* /*sprite*/) {}
    // The sprite cancelled its touch because the view is losing focus.
    virtual void onItemBecomeActive(KDSprite* /*sprite*/) {}
};

class KDSprite : public KDBaseSprite {
public:
    // Posted by the host when the window is about to lose focus.
    static constexpr const char* kNotifyLoseFocus = "NotifyGLViewWillLoseFocus";
    // Fewer accepted drag steps than this make a click.
    static constexpr int kClickMoveLimit = 5;
    // Seconds the glide back to the start location takes.
    static constexpr float kBackDuration = 0.2f;

    enum MotionState { kStateInitial, kStateMoving, kStateBacking };

    static KDSprite* create(const std::string& file);
    static KDSprite* createWithFrameName(const std::string& frameName);

    bool initWithFile(const std::string& file) override;
    virtual bool initWithSpriteFrameName(const std::string& frameName);
    virtual void _onApplicationWillEnterForeground(stage::Ref* sender);
    virtual void _onTouchEndedFunction();
    virtual void _initialization(const std::string& name);
    virtual void _changeToInitial();
    virtual void _changeToMoving();
    virtual void _changeToBacking();

    bool onTouchBegan(stage::Touch* touch, stage::Event* event) override;
    void onTouchMoved(stage::Touch* touch, stage::Event* event) override;
    void onTouchEnded(stage::Touch* touch, stage::Event* event) override;
    void onTouchCancelled(stage::Touch* touch, stage::Event* event) override;
    void onEnter() override;
    void onExit() override;

    // Also adds the delegate to the touch delegates. A second call replaces the sprite
    // delegate; both stay touch delegates.
    void setKDSpriteDelegate(KDSpriteDelegate* delegate);
    KDSpriteDelegate* getKDSpriteDelegate() const { return m_pSpriteDelegate; }
    void setTouchEndHandleType(KDSpriteTouchEndHandleType type) { m_eTouchEndType = type; }
    KDSpriteTouchEndHandleType getTouchEndHandleType() const { return m_eTouchEndType; }
    // The picture changes only at the next change of motion state.
    void setStillTexture(const std::string& file);
    void setMovingTexture(const std::string& file);
    const std::string& getStillTexture() const { return m_strStillTexture; }
    const std::string& getMovingTexture() const { return m_strMovingTexture; }
    void setMovable(bool movable) { m_bMovable = movable; }
    bool isMovable() const { return m_bMovable; }
    // In the parent's coordinates.
    void setStartLocation(const stage::Vec2& location) { m_startLocation = location; }
    const stage::Vec2& getStartLocation() const { return m_startLocation; }
    // In world coordinates; the sprite's centre must stay inside it while dragged.
    void setMovableRect(const stage::Rect& rect) { m_movableRect = rect; }
    const stage::Rect& getMovableRect() const { return m_movableRect; }
    // In the sprite's own coordinates; only rectangles with a positive width and height count.
    void setActionRect(const stage::Rect& rect);
    const stage::Rect& getActionRect() const { return m_actionRect; }
    bool hasActionRect() const { return m_bHasActionRect; }
    void backToStartLocation();

    MotionState getMotionState() const { return m_eState; }
    int getMoveCount() const { return m_nMoveCount; }
    // Whether a touch claimed by this sprite is still down (neither ended nor cancelled).
    bool isTouchDown() const { return m_bTouchDown; }
    // Where the sprite lay (in its parent's coordinates) when the current or last touch began.
    const stage::Vec2& getTouchStartPosition() const { return m_touchStartPosition; }

protected:
    KDSprite() = default;
    // Shows `file` if it loads; a picture that does not load leaves the current one.
    void _showPicture(const std::string& file);

    KDSpriteDelegate* m_pSpriteDelegate = nullptr;
    stage::Vec2 m_startLocation;
    stage::Rect m_movableRect;
    stage::RefPtr<stage::Action> m_pReturnAction;
    KDSpriteTouchEndHandleType m_eTouchEndType = kTouchEndNone;
    std::string m_strStillTexture;
    std::string m_strMovingTexture;
    MotionState m_eState = kStateInitial;
    stage::Rect m_actionRect;
    bool m_bHasActionRect = false;
    int m_nMoveCount = 0;
    bool m_bMovable = true;
    // A cancelled touch (the window losing focus, the system taking the touch) puts the sprite
    // back here; the rest of that touch is then ignored.
    bool m_bTouchDown = false;
    stage::Vec2 m_touchStartPosition;
};

}  // namespace kids

#endif
