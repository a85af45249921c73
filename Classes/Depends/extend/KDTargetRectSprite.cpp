/*
 * Adds target tracking to the drag of KDSprite. Each move looks up the target that the collision
 * rectangle now meets, adds to that target's statistics and compares it with the previous one to
 * report moving in or out. Rectangles and statistics are two lists sharing one index, which
 * m_nCurrentTarget uses as well, so they must grow and shrink together. The handlers call KDSprite
 * first, so the lookup sees the sprite where the step has put it.
 */
#include "Depends/extend/KDTargetRectSprite.h"

#include "Depends/util/KDUtil.h"

namespace kids {

using stage::Event;
using stage::Rect;
using stage::Touch;

KDTargetRectSprite* KDTargetRectSprite::create(const std::string& file) {
    auto* sprite = new KDTargetRectSprite();
    return stage::finishCreate(sprite, sprite->initWithFile(file));
}

void KDTargetRectSprite::addTargetRect(const Rect& worldRect) {
    m_vTargetRects.push_back(worldRect);
    m_vTargetParams.emplace_back();
}

void KDTargetRectSprite::addTargetRect(stage::Node* node) {
    if (!node) {
        stage::log("KDTargetRectSprite %s: no node to take a target from.", m_strStillTexture.c_str());
        return;
    }
    addTargetRect(Rect(node->convertToWorldSpace(stage::Vec2::ZERO), node->getContentSize()));
}

void KDTargetRectSprite::addTargetRects(const std::vector<stage::Node*>& nodes) {
    // A null node takes up no index: the nodes A, null, B become targets 0 and 1, so positions in
    // the two lists may differ.
    for (auto* node : nodes) addTargetRect(node);
}

void KDTargetRectSprite::removeTargetRect(int index) {
    if (index < 0 || index >= getTargetRectCount()) {
        stage::log("KDTargetRectSprite %s: no target %d to remove.", m_strStillTexture.c_str(), index);
        return;
    }
    m_vTargetRects.erase(m_vTargetRects.begin() + index);
    m_vTargetParams.erase(m_vTargetParams.begin() + index);
    // With target 2 current, removing 0 makes it 1, and removing 2 itself leaves none. The
    // delegate gets no moved-out report for that.
    if (m_nCurrentTarget == index) {
        m_nCurrentTarget = kNoTarget;
    } else if (m_nCurrentTarget > index) {
        --m_nCurrentTarget;
    }
}

void KDTargetRectSprite::removeAllTargetRects() {
    if (m_vTargetRects.empty()) return;
    m_vTargetRects.clear();
    m_vTargetParams.clear();
    m_nCurrentTarget = kNoTarget;
}

void KDTargetRectSprite::setCollisionRect(const Rect& rect) {
    if (rect.size.width == 0 || rect.size.height == 0) return;
    m_collisionRect = rect;
}

void KDTargetRectSprite::setKDTargetRectSpriteDelegate(KDTargetRectSpriteDelegate* delegate) {
    setKDSpriteDelegate(delegate);
    m_pTargetDelegate = delegate;
}

Rect KDTargetRectSprite::_getActionRectWorld() const {
    return Rect(convertToWorldSpace(m_collisionRect.origin), m_collisionRect.size);
}

int KDTargetRectSprite::_findTarget() const {
    const Rect action = _getActionRectWorld();
    for (int i = 0; i < getTargetRectCount(); ++i) {
        if (m_vTargetRects[size_t(i)].intersectsRect(action)) return i;
    }
    return kNoTarget;
}

bool KDTargetRectSprite::onTouchBegan(Touch* touch, Event* event) {
    const bool claimed = KDSprite::onTouchBegan(touch, event);
    // Starts the clock for the first recorded move. If the touch begins at 1000 ms and first moves
    // over a target at 1250, that step gets 0.25 s; a next one at 1266 gets 0.016 s. Moves outside
    // the targets do not reset the clock, so time spent there goes to the next target met.
    if (claimed) m_nLastMoveTime = KDUtil::currentMilliSecond();
    return claimed;
}

void KDTargetRectSprite::onTouchMoved(Touch* touch, Event* event) {
    if (!m_bTouchable || !m_bTouchDown) return;
    KDSprite::onTouchMoved(touch, event);
    const int target = _findTarget();
    if (target != kNoTarget) {
        // This is the finger's movement, counted even when KDSprite refused the step and the
        // sprite stayed put.
        const float len = touch ? touch->getDelta().length() : 0.0f;
        const int32_t now = KDUtil::currentMilliSecond();
        KDTargetRectSpriteParam& param = m_vTargetParams[size_t(target)];
        param.deltaDistance = len;
        param.totalDistance += len;
        param.deltaTime = float(KDUtil::elapsedMilliSeconds(m_nLastMoveTime, now)) / 1000.0f;
        stage::logDebug("KDTargetRectSprite deltaTime %f", param.deltaTime);
        param.totalTime += param.deltaTime;
        m_nLastMoveTime = now;
        if (m_pTargetDelegate) {
            // The target being left is reported before the new one. Passing from target 0 straight
            // to 1 gives moved-out for 0, then moved-in for 1; staying on 1 repeats only the
            // moved-in report.
            if (m_nCurrentTarget != target && m_nCurrentTarget != kNoTarget) {
                m_pTargetDelegate->onItemDidMovedOutTarget(this, m_nCurrentTarget);
            }
            m_pTargetDelegate->onItemDidMovedInTarget(this, target, param);
        }
        // Set after the reports, so a delegate calling getCurrentTarget during them still gets the
        // previous target.
        m_nCurrentTarget = target;
        return;
    }
    if (m_nCurrentTarget != kNoTarget) {
        if (m_pTargetDelegate) m_pTargetDelegate->onItemDidMovedOutTarget(this, m_nCurrentTarget);
        // Clearing this makes the moved-out report come once, not on every further step outside.
        m_nCurrentTarget = kNoTarget;
    }
}

void KDTargetRectSprite::_reportDrop() {
    // Looked up afresh instead of taken from m_nCurrentTarget, so a release without any move, or
    // after the targets have changed, is judged by the present rectangles. The caller has to make
    // sure that a target delegate is set.
    const int target = _findTarget();
    // Last thing the sprite does: the delegate may take it off its parent here.
    if (target != kNoTarget) {
        m_pTargetDelegate->onItemDidEndedInTarget(this, target);
    } else {
        m_pTargetDelegate->onItemDidEndedInNoneOfTarget(this);
    }
}

void KDTargetRectSprite::onTouchEnded(Touch* touch, Event* event) {
    // The end of a touch that was cancelled before (see onTouchCancelled) drops nothing.
    if (!m_bTouchable || !m_bTouchDown) return;
    // Clears m_bTouchDown, so the test above cannot be moved below it. A click is reported in
    // here, which means a short drag can give onItemClicked first and then a drop report.
    KDSprite::onTouchEnded(touch, event);
    if (m_pTargetDelegate) _reportDrop();
}

void KDTargetRectSprite::onTouchCancelled(Touch* touch, Event* event) {
    // A cancel is no drop: the sprite goes back to where the touch began (KDSprite) and no
    // target hears of it, so losing the window's focus never removes anything.
    KDSprite::onTouchCancelled(touch, event);
}

void KDTargetRectSprite::_onApplicationWillEnterForeground(stage::Ref* sender) {
    KDSprite::_onApplicationWillEnterForeground(sender);
}

void KDTargetRectSprite::_onTouchEndedFunction() { KDSprite::_onTouchEndedFunction(); }

}  // namespace kids
