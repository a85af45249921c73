#include "layer/DecoControlSprite.h"

#include <cmath>

using stage::Vec2;

namespace {

// Direction of v, counter-clockwise from +x, in degrees.
float directionDegrees(const Vec2& v) { return std::atan2(v.y, v.x) * 57.29578f; }

}  // namespace

void DecoControlHandler::itemTouchDidBegan(kids::KDBaseSprite*, stage::Touch*) {}
void DecoControlHandler::itemTouchDidEnded(kids::KDBaseSprite*, stage::Touch*) {}
void DecoControlHandler::itemTouchDidCancel(kids::KDBaseSprite*, stage::Touch*) {}

void DecoControlHandler::itemTouchDidMoved(kids::KDBaseSprite* sprite, stage::Touch* touch) {
    stage::Node* deco = sprite->getParent();
    if (!deco || !touch) return;
    const Vec2 finger = touch->getLocation();
    const stage::Size& size = deco->getContentSize();
    stage::Node* holder = deco->getParent();
    const Vec2 anchor = holder ? holder->convertToWorldSpace(deco->getPosition()) : deco->getPosition();
    const Vec2 toFinger = finger - anchor;
    stage::log("pointRelativeToAnchor (%f,%f),", toFinger.x, toFinger.y);
    // From the picture's centre to its bottom-right corner, where the handle hangs.
    const Vec2 toCorner(size.width / 2, 0 - size.height / 2);
    const float fingerDeg = directionDegrees(toFinger);
    const float cornerDeg = directionDegrees(toCorner);
    const float angle = fingerDeg - cornerDeg;
    stage::log("%s,%f,%f,%f", "itemTouchDidMoved", angle, fingerDeg, cornerDeg);
    // The engine turns clockwise for positive values.
    deco->setRotation(-angle);
    float scale = toFinger.length() / toCorner.length();
    if (scale < kMinScale) {
        scale = kMinScale;
    } else if (scale > kMaxScale) {
        scale = kMaxScale;
    }
    deco->setScale(scale);
    sprite->setScale(1 / scale);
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

void DecoControlSprite::onTouchMoved(stage::Touch* touch, stage::Event* event) {
    if (!m_bTouchable || !m_bMovable) return;
    KDBaseSprite::onTouchMoved(touch, event);
    // Steps are checked and counted as for any draggable sprite, but the handle's own
    // position never changes: it rides on its decoration.
    const stage::Size& size = getContentSize();
    const Vec2 centre = convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f)) + touch->getDelta();
    if (m_movableRect.containsPoint(centre)) {
        _changeToMoving();
        ++m_nMoveCount;
    } else {
        stage::log("KDSprite %s out of movable range.", m_strStillTexture.c_str());
    }
}
