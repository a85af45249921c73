/*
 * Turns engine touches into delegate reports for a sprite whose outline is tested in world space.
 * Entering the scene registers a listener and leaving it discards that listener. The listener's
 * handlers forward to the virtual onTouch methods, so a subclass can change a phase without
 * registering anything itself. onTouchBegan decides whether the touch is claimed, and the later
 * phases go to the delegates without testing the position again.
 */
#include "Depends/extend/KDBaseSprite.h"

#include <algorithm>

namespace kids {

using stage::Director;
using stage::Event;
using stage::EventListenerTouchOneByOne;
using stage::RefPtr;
using stage::Touch;
using stage::Vec2;

KDBaseSprite* KDBaseSprite::create(const std::string& file) {
    auto* sprite = new KDBaseSprite();
    return stage::finishCreate(sprite, sprite->initWithFile(file));
}

KDBaseSprite* KDBaseSprite::createWithFrameName(const std::string& frameName) {
    auto* frame = stage::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    auto* sprite = new KDBaseSprite();
    // A frame name that is not in the cache counts as a failed init; the && keeps a null frame
    // from reaching initWithSpriteFrame.
    return stage::finishCreate(sprite, frame && sprite->initWithSpriteFrame(frame));
}

// The listener's handlers capture a bare this, so the listener must not outlive the sprite.
KDBaseSprite::~KDBaseSprite() { _unregisterTouchEvent(); }

Polygon KDBaseSprite::getPolygon() {
    // Worked out afresh on each call, so a touch is tested against where the sprite stands now.
    // The corners run around the edge in order, which keeps the outline from crossing itself.
    const stage::Size& size = getContentSize();
    const stage::AffineTransform toWorld = getNodeToWorldTransform();
    return Polygon{toWorld.apply(Vec2(0, 0)), toWorld.apply(Vec2(size.width, 0)),
                   toWorld.apply(Vec2(size.width, size.height)), toWorld.apply(Vec2(0, size.height))};
}

void KDBaseSprite::registerTouchEvent() {
    if (m_touchListener.get()) return;
    auto* listener = m_touchListener.create(true);
    // A delegate may take the sprite out of the scene inside a report, which drops the
    // listener and possibly the last reference to the sprite. Both are held until the
    // handler has returned, and nothing is touched after that.
    listener->onTouchBegan = [this](Touch* touch, Event* event) {
        RefPtr<EventListenerTouchOneByOne> keepListener(m_touchListener.get());
        RefPtr<KDBaseSprite> keepSprite(this);
        return keepSprite->onTouchBegan(touch, event);
    };
    listener->onTouchMoved = [this](Touch* touch, Event* event) {
        RefPtr<EventListenerTouchOneByOne> keepListener(m_touchListener.get());
        RefPtr<KDBaseSprite> keepSprite(this);
        keepSprite->onTouchMoved(touch, event);
    };
    listener->onTouchEnded = [this](Touch* touch, Event* event) {
        RefPtr<EventListenerTouchOneByOne> keepListener(m_touchListener.get());
        RefPtr<KDBaseSprite> keepSprite(this);
        keepSprite->onTouchEnded(touch, event);
    };
    listener->onTouchCancelled = [this](Touch* touch, Event* event) {
        RefPtr<EventListenerTouchOneByOne> keepListener(m_touchListener.get());
        RefPtr<KDBaseSprite> keepSprite(this);
        keepSprite->onTouchCancelled(touch, event);
    };
    if (m_nTouchPriority == 0) {
        m_touchListener.attach(this);
    } else {
        m_touchListener.attachAtFixedPriority(m_nTouchPriority);
    }
}

void KDBaseSprite::_unregisterTouchEvent() { m_touchListener.discard(); }

void KDBaseSprite::setTouchPriority(int priority) {
    if (priority == m_nTouchPriority) return;
    m_nTouchPriority = priority;
    // Outside the scene there is no listener to renew; the stored value is used at the next
    // onEnter.
    if (m_touchListener.get()) {
        _unregisterTouchEvent();
        registerTouchEvent();
    }
}

void KDBaseSprite::onEnter() {
    stage::Sprite::onEnter();
    registerTouchEvent();
}

void KDBaseSprite::onExit() {
    _unregisterTouchEvent();
    stage::Sprite::onExit();
}

void KDBaseSprite::addKDTouchDelegate(KDSpriteTouchDelegate* delegate) {
    if (!delegate) return;
    if (std::find(m_vTouchDelegates.begin(), m_vTouchDelegates.end(), delegate) != m_vTouchDelegates.end()) {
        return;
    }
    m_vTouchDelegates.push_back(delegate);
}

bool KDBaseSprite::onTouchBegan(Touch* touch, Event* /*event*/) {
    // The sprite's own visibility is deliberately not consulted: a hidden sprite under
    // visible ancestors still takes touches.
    if (getParent() && !getParent()->isVisibleInTree()) return false;
    // Returning false leaves the touch unclaimed, so no moved, ended or cancelled call follows for
    // it.
    if (!m_bTouchable || !touch) return false;
    if (!ptInPolygon(touch->getLocation(), getPolygon())) return false;
    // A copy, so a delegate added during the report does not disturb the walk.
    const auto delegates = m_vTouchDelegates;
    for (auto* d : delegates) d->itemTouchDidBegan(this, touch);
    return true;
}

void KDBaseSprite::onTouchMoved(Touch* touch, Event* /*event*/) {
    // Switching touchable off during a touch silences only the moves. The end or cancel is still
    // reported, so a delegate that saw the touch begin can finish what it started.
    if (!m_bTouchable) return;
    const auto delegates = m_vTouchDelegates;
    for (auto* d : delegates) d->itemTouchDidMoved(this, touch);
}

void KDBaseSprite::onTouchEnded(Touch* touch, Event* /*event*/) {
    const auto delegates = m_vTouchDelegates;
    for (auto* d : delegates) d->itemTouchDidEnded(this, touch);
}

void KDBaseSprite::onTouchCancelled(Touch* touch, Event* /*event*/) {
    const auto delegates = m_vTouchDelegates;
    for (auto* d : delegates) d->itemTouchDidCancel(this, touch);
}

}  // namespace kids
