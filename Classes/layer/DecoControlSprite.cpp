#include "layer/DecoControlSprite.h"

#include <cmath>

using stage::Vec2;

namespace {

// Direction of v, counter-clockwise from +x, in degrees.
float directionDegrees(const Vec2& v) { return std::atan2(v.y, v.x) * 57.29578f; }

}  // namespace

void DecoControlHandler::itemTouchDidBegan(kids::KDBaseSprite* sprite, stage::Touch*) {
    stage::Node* deco = sprite->getParent();
    m_bTurning = deco != nullptr;
    if (!deco) return;
    m_fStartRotation = deco->getRotation();
    m_fStartScale = deco->getScale();
}

void DecoControlHandler::itemTouchDidEnded(kids::KDBaseSprite*, stage::Touch*) { m_bTurning = false; }

void DecoControlHandler::itemTouchDidCancel(kids::KDBaseSprite* sprite, stage::Touch*) {
    if (!m_bTurning) return;
    m_bTurning = false;
    stage::Node* deco = sprite->getParent();
    if (!deco) return;
    deco->setRotation(m_fStartRotation);
    deco->setScale(m_fStartScale);
    static_cast<DecoControlSprite*>(sprite)->placeOn(deco);
}

void DecoControlHandler::itemTouchDidMoved(kids::KDBaseSprite* sprite, stage::Touch* touch) {
    stage::Node* deco = sprite->getParent();
    if (!deco || !touch) return;
    const Vec2 finger = touch->getLocation();
    const stage::Size& size = deco->getContentSize();
    stage::Node* holder = deco->getParent();
    const Vec2 anchor = holder ? holder->convertToWorldSpace(deco->getPosition()) : deco->getPosition();
    const Vec2 toFinger = finger - anchor;
    stage::logDebug("pointRelativeToAnchor (%f,%f),", toFinger.x, toFinger.y);
    // From the picture's centre to its bottom-right corner; the handle hangs further out on
    // the same line, a fixed distance on screen beyond the corner.
    const Vec2 toCorner(size.width / 2, 0 - size.height / 2);
    const float fingerDeg = directionDegrees(toFinger);
    const float cornerDeg = directionDegrees(toCorner);
    const float angle = fingerDeg - cornerDeg;
    stage::logDebug("%s,%f,%f,%f", "itemTouchDidMoved", angle, fingerDeg, cornerDeg);
    // The engine turns clockwise for positive values.
    deco->setRotation(-angle);
    auto* handle = static_cast<DecoControlSprite*>(sprite);
    const float cornerLength = toCorner.length();
    float scale = cornerLength > 0 ? (toFinger.length() - handle->cornerGap()) / cornerLength : 1.0f;
    if (scale < kMinScale) {
        scale = kMinScale;
    } else if (scale > kMaxScale) {
        scale = kMaxScale;
    }
    deco->setScale(scale);
    handle->placeOn(deco);
}

DecoControlSprite* DecoControlSprite::create(const std::string& file) {
    auto* handle = new DecoControlSprite();
    return stage::finishCreate(handle, handle->initWithControlFile(file));
}

bool DecoControlSprite::initWithControlFile(const std::string& file) {
    if (!KDSprite::initWithFile(file)) return false;
    setTouchEndHandleType(kids::kTouchEndNone);
    setTouchable(true);
    addKDTouchDelegate(&m_handler);
    return true;
}

float DecoControlSprite::cornerGap() const {
    const stage::Size& size = getContentSize();
    return 0.5f * std::sqrt(size.width * size.width + size.height * size.height);
}

void DecoControlSprite::placeOn(const stage::Node* deco) {
    if (!deco) return;
    const stage::Size& size = deco->getContentSize();
    const float scale = deco->getScale() != 0 ? deco->getScale() : 1.0f;
    const Vec2 centre(size.width / 2, size.height / 2);
    const Vec2 toCorner(size.width / 2, 0 - size.height / 2);
    const float cornerLength = toCorner.length();
    // The gap is measured on screen, so in the decoration's own units it grows as it shrinks.
    const Vec2 beyond = cornerLength > 0 ? toCorner * (cornerGap() / (scale * cornerLength)) : Vec2::ZERO;
    setPosition(centre + toCorner + beyond);
    setScale(1 / scale);
}

void DecoControlSprite::onTouchMoved(stage::Touch* touch, stage::Event* event) {
    if (!m_bTouchable || !m_bMovable || !m_bTouchDown) return;
    KDBaseSprite::onTouchMoved(touch, event);
    // Steps are checked and counted as for any draggable sprite, but the handle's own
    // position never changes: it rides on its decoration.
    const stage::Size& size = getContentSize();
    const Vec2 centre = convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f)) + touch->getDelta();
    if (m_movableRect.containsPoint(centre)) {
        _changeToMoving();
        ++m_nMoveCount;
    } else {
        stage::logDebug("KDSprite %s out of movable range.", m_strStillTexture.c_str());
    }
}
