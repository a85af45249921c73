/*
 * Turns a wheel node by touch and reports which item lies at the marker angle. The touch handlers
 * set state or rotate the wheel; update then works in a fixed order: coasting or seeking moves the
 * wheel, _updateWindow lays the items out again, _checkMarker picks the selected one and _settled
 * reports the rest. An item's tag is its index and its user value its angle on the wheel, counted
 * counterclockwise, while rotation counts clockwise, so the angle on screen is user value minus
 * rotation.
 */
#include "layer/UIRotateScrollPan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using stage::Event;
using stage::Node;
using stage::Touch;
using stage::Vec2;

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;

// Direction of p from the wheel's centre, -180 .. 180 degrees.
float directionDegrees(const Vec2& p) { return std::atan2(p.y, p.x) / kRadiansPerDegree; }

}  // namespace

UIRotateScrollPan* UIRotateScrollPan::create(const std::string& format, float radius, float step, int first,
                                             int last) {
    auto* pan = new UIRotateScrollPan();
    return stage::finishCreate(pan, pan->init() && pan->initWithFileNames(format, radius, step, first, last));
}

UIRotateScrollPan* UIRotateScrollPan::create(const std::vector<Node*>& items, float radius, float step) {
    auto* pan = new UIRotateScrollPan();
    return stage::finishCreate(pan, pan->init() && pan->initWithItems(items, radius, step));
}

// Indices count the pictures that loaded, not the file numbers: with files 1 to 5 and number 3
// missing, file 4 becomes item 2. The format must take exactly one int.
bool UIRotateScrollPan::initWithFileNames(const std::string& format, float radius, float step, int first,
                                          int last) {
    std::vector<Node*> items;
    for (int i = first; i <= last; ++i) {
        char name[256];
        std::snprintf(name, sizeof name, format.c_str(), i);
        // The engine logs a picture that does not load; the wheel goes on without it.
        if (auto* sprite = stage::Sprite::create(name)) items.push_back(sprite);
    }
    return initWithItems(items, radius, step);
}

void UIRotateScrollPan::_placeOnCircle(Node* item, float degree) const {
    const float rad = degree * kRadiansPerDegree;
    item->setPosition(Vec2(m_fRadius * std::cos(rad), m_fRadius * std::sin(rad)));
}

bool UIRotateScrollPan::initWithItems(const std::vector<Node*>& items, float radius, float step) {
    m_fRadius = radius;
    m_fStep = step;
    m_pWheel = Node::create();
    addChild(m_pWheel);
    float angle = 0;
    int index = 0;
    for (Node* item : items) {
        m_pWheel->addChild(item, 0, index);
        // The stored angle is a whole number, so a step in whole degrees keeps it equal to the
        // place where the item is drawn.
        item->setUserValue(int(angle));
        _placeOnCircle(item, angle);
        item->setVisible(angle >= 0 && angle <= 360);
        angle += step;
        ++index;
    }
    m_nItemCount = int(m_pWheel->getChildrenCount());
    // A step of 30 gives a window of 12 items.
    m_nWindowSize = step > 0 ? int(360 / step) : 0;
    scheduleUpdate();
    return true;
}

void UIRotateScrollPan::onEnter() {
    Node::onEnter();
    auto* listener = m_touchListener.create(false);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    m_touchListener.attach(m_pWheel);
}

void UIRotateScrollPan::onExit() {
    m_touchListener.discard();
    Node::onExit();
}

bool UIRotateScrollPan::onTouchBegan(Touch* touch, Event*) {
    if (!m_bScrollable) return false;
    const float r = m_pWheel->convertToNodeSpace(touch->getLocation()).length();
    stage::logDebug("length->%f", r);
    if (r > getTouchRadius()) return false;
    m_bTouching = true;
    // A new touch takes the wheel over from a running seek or coast, which would otherwise go on
    // turning it under the finger.
    m_nSeekIndex = -1;
    m_lastLocation = touch->getLocation();
    m_bCoasting = false;
    m_fCoastTime = 0;
    m_fReleaseSpeed = 0;
    return true;
}

void UIRotateScrollPan::onTouchMoved(Touch* touch, Event*) {
    const Vec2 location = touch->getLocation();
    const float d = m_lastLocation.distance(location);
    if (d < kMinMove) return;
    // Across the wheel's negative x axis the two angles jump between 180 and -180, and that
    // one event turns the wheel the wrong way; the next events put it right.
    const float before = directionDegrees(m_pWheel->convertToNodeSpace(touch->getPreviousLocation()));
    const float now = directionDegrees(m_pWheel->convertToNodeSpace(location));
    // The distance alone sets the size of the turn and the two angles only its direction: 50 units
    // give 50 * 0.5 / 5 = 5 degrees.
    const float turn = d * 0.5f / kUnitsPerDegree;
    if (before > now) {
        m_bClockwise = true;
        m_pWheel->setRotation(m_pWheel->getRotation() + turn);
    } else {
        m_bClockwise = false;
        m_pWheel->setRotation(m_pWheel->getRotation() - turn);
    }
    m_lastLocation = location;
}

void UIRotateScrollPan::onTouchEnded(Touch* touch, Event*) {
    m_bTouching = false;
    if (touch->getStartLocation().distance(touch->getLocation()) < kTapSlop) {
        // A tap on an item turns that item to the marker; a tap beside the items just snaps.
        const int tapped = _itemAt(touch->getLocation());
        if (tapped >= 0) {
            m_nSeekIndex = tapped;
            m_bCoasting = false;
            m_fTouchDuration = 0;
            return;
        }
    }
    // Even a release at speed 0 starts a coast, because the snap and the settle report happen
    // where _coast finds no speed left.
    m_bCoasting = true;
    const float distance = touch->getStartLocation().distance(touch->getLocation());
    float speed = 0;
    // The speed is the straight distance from start to end over the time update counted: 300 units
    // in 0.5 s give 600. With no update in between there is no time to divide by, so a moved touch
    // gets the top speed.
    if (m_fTouchDuration > 0) {
        speed = distance / m_fTouchDuration;
    } else if (distance > 0) {
        speed = kMaxReleaseSpeed;
    }
    m_fReleaseSpeed = speed > kMaxReleaseSpeed ? kMaxReleaseSpeed : speed;
    m_fTouchDuration = 0;
}

void UIRotateScrollPan::onTouchCancelled(Touch*, Event*) {
    m_bTouching = false;
    // The report waits for the next update, so that _checkMarker has seen the final angle first.
    m_bSettlePending = true;
}

void UIRotateScrollPan::update(float dt) {
    if (m_bCoasting) _coast(dt);
    if (m_nSeekIndex >= 0) _seek(dt);
    if (m_bTouching) m_fTouchDuration += dt;
    _updateWindow();
    _checkMarker();
    if (m_bSettlePending) _settled();
}

void UIRotateScrollPan::_settled() {
    // The flag is cleared before the call, so a rest requested from inside the listener is kept.
    // The copy lets the listener replace the callback while it runs.
    m_bSettlePending = false;
    RotateCallback listener = m_settleListener;
    if (listener) listener(this, m_nSelectedIndex);
}

int UIRotateScrollPan::_itemAt(const Vec2& world) const {
    for (Node* item : m_pWheel->getChildren()) {
        // Hidden items keep their old place on the circle, where a shown one may now lie.
        if (!item->isVisible()) continue;
        const stage::Size& size = item->getContentSize();
        const float reach = 0.5f * std::max(size.width, size.height);
        const Vec2 centre = m_pWheel->convertToWorldSpace(item->getPosition());
        if (centre.distance(world) <= reach) return item->getTag();
    }
    return -1;
}

void UIRotateScrollPan::_seek(float dt) {
    Node* item = m_pWheel->getChildByTag(m_nSeekIndex);
    if (!item) {
        m_nSeekIndex = -1;
        m_bSettlePending = true;
        return;
    }
    // How far the wheel still has to turn (clockwise positive) to put the item on the marker.
    double left = std::fmod(double(item->getUserValue()) - m_pWheel->getRotation() - m_fMarkerDegree, 360.0);
    // Takes the shorter way round: 330 degrees clockwise becomes 30 counterclockwise. Whole
    // circles that _updateWindow takes off an item's angle make no difference here.
    if (left > 180) left -= 360;
    if (left < -180) left += 360;
    // With 30 degrees left the speed is 300 degrees per second; below 9 degrees the minimum takes
    // over, so the approach ends instead of creeping. The turn is capped at what is left and
    // cannot overshoot.
    const double speed = std::max(std::fabs(left) * kSeekRate, double(kMinSeekSpeed));
    const double turn = std::min(std::fabs(left), speed * dt);
    if (std::fabs(left) - turn < 0.01) {
        m_pWheel->setRotation(float(m_pWheel->getRotation() + left));
        m_nSeekIndex = -1;
        snap();
        m_bSettlePending = true;
        return;
    }
    m_pWheel->setRotation(float(m_pWheel->getRotation() + (left > 0 ? turn : -turn)));
}

void UIRotateScrollPan::_coast(float dt) {
    const float t0 = m_fCoastTime;
    m_fCoastTime = t0 + dt;
    // The speed falls evenly by 800 a second: a release at 600 stops after 0.75 s, having turned
    // about 225 / 5 = 45 degrees.
    if (m_fReleaseSpeed + m_fDeceleration * m_fCoastTime > 0) {
        // The mean speed over the frame, in degrees.
        const float turn = (m_fReleaseSpeed + m_fDeceleration * (2 * t0 + dt) * 0.5f) * dt / kUnitsPerDegree;
        m_pWheel->setRotation(m_pWheel->getRotation() + (m_bClockwise ? turn : -turn));
    } else {
        m_bCoasting = false;
        snap();
        m_bSettlePending = true;
    }
}

void UIRotateScrollPan::snap() {
    // The remainder is the turn to one neighbouring item; if it is over half a step, the other
    // neighbour is nearer. With step 30, marker 0 and rotation 50 it is -20, which becomes 10, and
    // the wheel lands on 60.
    double d = std::fmod(double(-m_pWheel->getRotation() - m_fMarkerDegree), double(m_fStep));
    if (std::fabs(d) > m_fStep / 2) d = d > 0 ? d - m_fStep : d + m_fStep;
    m_pWheel->setRotation(float(m_pWheel->getRotation() + d));
}

void UIRotateScrollPan::_updateWindow() {
    const int n = m_nItemCount;
    const int v = m_nWindowSize;
    if (n <= v) return;
    // Rotation 60 with step 30 gives k = -2 and c = 2, the item stored at 60 degrees. k lies
    // between -n and n, so adding n before the second remainder keeps c within 0 to n - 1.
    const int k = int(-m_pWheel->getRotation() / m_fStep) % n;
    // The item that is at about the zero angle on screen keeps its place; the others are laid
    // out one step apart before and after it.
    const int c = (n - k) % n;
    const int first = c - v / 2;
    const auto& items = m_pWheel->getChildren();
    for (Node* item : items) item->setVisible(false);
    Node* centre = m_pWheel->getChildByTag(c);
    if (!centre) return;
    for (int j = 0; j < v; ++j) {
        // The window may reach below item 0: with 20 items, 12 shown and c = 2 it starts at -4,
        // which is item 16.
        int i = (first + j) % n;
        while (i < 0) i += n;
        Node* item = m_pWheel->getChildByTag(i);
        if (!item) continue;
        item->setVisible(true);
        if (i == c) continue;
        // Uses the unwrapped position, so item 16 in that case goes six steps before the centre,
        // at 60 - 180 = -120 degrees.
        const int angle = int(centre->getUserValue() + (first + j - c) * m_fStep) % 360;
        item->setUserValue(angle);
        _placeOnCircle(item, float(angle));
    }
}

void UIRotateScrollPan::_checkMarker() {
    for (Node* item : m_pWheel->getChildren()) {
        if (!item->isVisible()) continue;
        // An item at 120 on a wheel rotated by 30 is at 90 on screen. Negative results are brought
        // into 0 to 359, the range the marker is compared in.
        int screen = int(item->getUserValue() - m_pWheel->getRotation()) % 360;
        if (screen < 0) screen += 360;
        if (std::fabs(screen - m_fMarkerDegree) > m_fStep / 2) continue;
        const int index = item->getTag();
        // The listener hears changes only; item 0 counts as selected from the start and is not
        // announced until another has been.
        if (index != m_nSelectedIndex) {
            m_nSelectedIndex = index;
            stage::logDebug("%d selected", index);
            RotateCallback listener = m_rotateListener;
            if (listener) listener(this, index);
        }
        return;
    }
}
