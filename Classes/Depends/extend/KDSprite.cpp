/*
 * Moves the sprite with the finger and turns the touch into a motion state, a click or a glide
 * home. A claimed touch sets m_bTouchDown and records the position; accepted steps then move the
 * sprite and are counted, and the release uses the end type and the count to choose what follows.
 * Ending or cancelling clears the flag, so later events of the same touch do nothing. Pictures
 * change only along with the state: the first accepted step shows the moving one, the finished
 * glide the still one.
 */
#include "Depends/extend/KDSprite.h"

namespace kids {

using stage::Director;
using stage::Event;
using stage::RefPtr;
using stage::Touch;
using stage::Vec2;

KDSprite* KDSprite::create(const std::string& file) {
    auto* sprite = new KDSprite();
    return stage::finishCreate(sprite, sprite->initWithFile(file));
}

KDSprite* KDSprite::createWithFrameName(const std::string& frameName) {
    auto* sprite = new KDSprite();
    return stage::finishCreate(sprite, sprite->initWithSpriteFrameName(frameName));
}

bool KDSprite::initWithFile(const std::string& file) {
    if (!stage::Sprite::initWithFile(file)) return false;
    _initialization(file);
    return true;
}

bool KDSprite::initWithSpriteFrameName(const std::string& frameName) {
    auto* frame = stage::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame || !stage::Sprite::initWithSpriteFrame(frame)) return false;
    _initialization(frameName);
    return true;
}

void KDSprite::_initialization(const std::string& name) {
    // Both names start out equal, which keeps the state changes from loading any picture until one
    // of them is set to something else.
    m_strStillTexture = name;
    m_strMovingTexture = name;
    m_startLocation = Vec2::ZERO;
    auto* director = Director::getInstance();
    m_movableRect = stage::Rect(director->getVisibleOrigin(), director->getVisibleSize());
}

void KDSprite::onEnter() {
    KDBaseSprite::onEnter();
    // The callback holds a bare `this`; onExit removes it under the same name, so it lasts only
    // while the sprite is on stage.
    stage::NotificationCenter::getInstance()->addObserver(
        this, [this](stage::Ref* sender) { _onApplicationWillEnterForeground(sender); }, kNotifyLoseFocus);
}

void KDSprite::onExit() {
    stage::NotificationCenter::getInstance()->removeObserver(this, kNotifyLoseFocus);
    KDBaseSprite::onExit();
}

void KDSprite::_onApplicationWillEnterForeground(stage::Ref* /*sender*/) {
    // The cancel report may take the sprite out of its nail; keep it alive for the last report.
    RefPtr<KDSprite> keep(this);
    // Touch and event are null here, so any override of onTouchCancelled has to cope with that.
    onTouchCancelled(nullptr, nullptr);
    if (m_pSpriteDelegate) m_pSpriteDelegate->onItemBecomeActive(this);
}

void KDSprite::setKDSpriteDelegate(KDSpriteDelegate* delegate) {
    addKDTouchDelegate(delegate);
    m_pSpriteDelegate = delegate;
}

void KDSprite::setStillTexture(const std::string& file) {
    if (file != m_strStillTexture) m_strStillTexture = file;
}

void KDSprite::setMovingTexture(const std::string& file) {
    if (file != m_strMovingTexture) m_strMovingTexture = file;
}

void KDSprite::setActionRect(const stage::Rect& rect) {
    if (rect.size.width <= 0 || rect.size.height <= 0) return;
    m_actionRect = rect;
    m_bHasActionRect = true;
}

bool KDSprite::onTouchBegan(Touch* touch, Event* event) {
    if (!KDBaseSprite::onTouchBegan(touch, event)) return false;
    if (m_pReturnAction) {
        // Stopping the sequence also drops its completion step, so no return is reported.
        stopAction(m_pReturnAction.get());
        m_pReturnAction = nullptr;
    }
    m_nMoveCount = 0;
    bool claimed = true;
    if (m_bHasActionRect) {
        // The bounding box's origin is in the parent's space but is taken to the sprite's space
        // as if it were a world point; for a sprite whose parent sits unturned at the world
        // origin this is the sprite's own origin.
        const Vec2 p = convertToNodeSpace(getBoundingBox().origin);
        // The rectangle's size is used in the sprite's own space: with p at (0,0), an action
        // rectangle at (10,10) sized 40 x 40 claims a touch at local (30,30) but not one at
        // (60,30).
        const stage::Rect area(p + m_actionRect.origin, m_actionRect.size);
        claimed = area.containsPoint(convertToNodeSpace(touch->getLocation()));
    }
    if (claimed) {
        m_bTouchDown = true;
        m_touchStartPosition = getPosition();
    }
    return claimed;
}

void KDSprite::onTouchMoved(Touch* touch, Event* event) {
    if (!m_bTouchable || !m_bMovable || !m_bTouchDown) return;
    KDBaseSprite::onTouchMoved(touch, event);
    const stage::Size& size = getContentSize();
    const Vec2 delta = touch->getDelta();
    // Tests the centre where this step would put it, so a refused step moves nothing. With a range
    // ending at x = 480 and the centre at 475, a delta of 10 gives 485 and is refused. That step
    // is not made up later; the sprite stays behind the finger by that much. The same delta serves
    // world and parent coordinates, which relies on a parent that is neither scaled nor turned.
    const Vec2 centre = convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f)) + delta;
    if (m_movableRect.containsPoint(centre)) {
        _changeToMoving();
        ++m_nMoveCount;
        setPosition(getPosition() + delta);
    } else {
        stage::logDebug("KDSprite %s out of movable range.", m_strStillTexture.c_str());
    }
}

void KDSprite::onTouchEnded(Touch* touch, Event* event) {
    if (!m_bTouchable || !m_bTouchDown) return;
    m_bTouchDown = false;
    // Has to come before _onTouchEndedFunction: backToStartLocation refuses to start while the
    // state is still moving.
    _changeToBacking();
    _onTouchEndedFunction();
    KDBaseSprite::onTouchEnded(touch, event);
    // Four accepted steps still make a click, five do not. Refused steps are not counted, so a
    // long pull against the edge of the movable range can end as a click too.
    if (m_nMoveCount < kClickMoveLimit && m_pSpriteDelegate) m_pSpriteDelegate->onItemClicked(this);
}

void KDSprite::onTouchCancelled(Touch* touch, Event* event) {
    if (!m_bTouchable) return;
    // Losing focus cancels even when no finger is down; without this test the sprite would jump to
    // where some earlier touch began.
    if (m_bTouchDown) {
        // Nobody let go: the touch was taken away. What it moved goes back.
        m_bTouchDown = false;
        setPosition(m_touchStartPosition);
    }
    KDBaseSprite::onTouchCancelled(touch, event);
}

void KDSprite::_onTouchEndedFunction() {
    if (m_eTouchEndType == kTouchEndBackToStart) backToStartLocation();
}

void KDSprite::backToStartLocation() {
    // A call made in the middle of a drag is ignored, so the glide never competes with the finger.
    if (m_eState == kStateMoving) return;
    _changeToBacking();
    auto* glide = stage::MoveTo::create(kBackDuration, m_startLocation);
    auto* done = stage::CallFunc::create([this]() {
        // The delegate may let go of the sprite during its report; this reference keeps it alive
        // until the step is over.
        RefPtr<KDSprite> keep(this);
        _changeToInitial();
        if (m_pSpriteDelegate) m_pSpriteDelegate->onItemBackToStartLocation(this);
    });
    // Kept so that a new touch can stop the glide.
    m_pReturnAction = runAction(stage::Sequence::create(glide, done));
}

void KDSprite::_showPicture(const std::string& file) {
    auto* texture = Director::getInstance()->getTextureCache()->addImage(file);
    if (texture) setTexture(texture);
}

void KDSprite::_changeToMoving() {
    // Later steps of the same drag return here, so the picture is loaded on the first one only.
    if (m_eState == kStateMoving) return;
    m_eState = kStateMoving;
    if (m_strMovingTexture != m_strStillTexture) _showPicture(m_strMovingTexture);
}

void KDSprite::_changeToInitial() {
    if (m_eState == kStateInitial) return;
    m_eState = kStateInitial;
    if (m_strStillTexture != m_strMovingTexture) _showPicture(m_strStillTexture);
}

void KDSprite::_changeToBacking() { m_eState = kStateBacking; }

}  // namespace kids
