// A wheel of pictures turned with one finger, like a colour dial. Items sit on a circle round
// the centre; the item at the marker angle is the selected one. Dragging turns the wheel,
// releasing lets it coast to a stop, and then it snaps so that an item sits exactly on the
// marker. With more items than fit round the circle, one circle's worth is shown and recycled
// round the item at the zero angle, so the wheel turns without end.
#ifndef GLIMMERLY_UI_ROTATE_SCROLL_PAN_H
#define GLIMMERLY_UI_ROTATE_SCROLL_PAN_H

#include <functional>
#include <string>
#include <vector>

#include "stage.h"

class UIRotateScrollPan : public stage::Node {
public:
    using RotateCallback = std::function<void(stage::Ref* sender, int index)>;

    // Units of finger travel per degree of turn, while dragging and while coasting.
    static constexpr float kUnitsPerDegree = 5.0f;
    // Moves shorter than this add up until they reach it.
    static constexpr float kMinMove = 3.0f;
    static constexpr float kMaxReleaseSpeed = 1000.0f;
    // A touch that ends within this distance of where it began is a tap on an item.
    static constexpr float kTapSlop = 10.0f;
    // A tapped item turns to the marker at this fraction of the remaining angle per second
    // (at least kMinSeekSpeed degrees per second), easing out as it arrives.
    static constexpr float kSeekRate = 10.0f;
    static constexpr float kMinSeekSpeed = 90.0f;

    // Items from the pictures format % first .. format % last; missing pictures are skipped.
    static UIRotateScrollPan* create(const std::string& format, float radius, float step, int first,
                                     int last);
    static UIRotateScrollPan* create(const std::vector<stage::Node*>& items, float radius, float step);
    bool initWithFileNames(const std::string& format, float radius, float step, int first, int last);
    bool initWithItems(const std::vector<stage::Node*>& items, float radius, float step);

    void setMarkerDegree(float degree) { m_fMarkerDegree = degree; }
    // False refuses new touches; a drag or coast under way goes on.
    void setScrollable(bool scrollable) { m_bScrollable = scrollable; }
    bool isScrollable() const { return m_bScrollable; }
    void setRotateEventCallBack(const RotateCallback& callback) { m_rotateListener = callback; }
    // Told the index under the marker each time the wheel comes to rest: after a coast and its
    // snap, after a tapped item has turned to the marker, and when a touch is cancelled.
    void setSettleEventCallBack(const RotateCallback& callback) { m_settleListener = callback; }
    // Touches up to this distance from the centre turn the wheel (1.2 radii unless set).
    void setTouchRadius(float radius) { m_fTouchRadius = radius; }
    float getTouchRadius() const { return m_fTouchRadius > 0 ? m_fTouchRadius : 1.2f * m_fRadius; }
    // Whether the wheel is held, coasting or turning a tapped item to the marker: the item
    // under the marker is only passing by.
    bool isTurning() const { return m_bTouching || m_bCoasting || m_nSeekIndex >= 0; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // Turning the pan is turning this node (clockwise degrees, as every node).
    stage::Node* getWheel() const { return m_pWheel; }
    int getSelectedIndex() const { return m_nSelectedIndex; }
    int getItemCount() const { return m_nItemCount; }
    int getWindowSize() const { return m_nWindowSize; }
    bool isCoasting() const { return m_bCoasting; }
    float getReleaseSpeed() const { return m_fReleaseSpeed; }
    // Jumps to the nearest rotation at which an item lies exactly on the marker.
    void snap();

protected:
    UIRotateScrollPan() = default;

    bool onTouchBegan(stage::Touch* touch, stage::Event* event);
    void onTouchMoved(stage::Touch* touch, stage::Event* event);
    void onTouchEnded(stage::Touch* touch, stage::Event* event);
    void onTouchCancelled(stage::Touch* touch, stage::Event* event);

private:
    void _placeOnCircle(stage::Node* item, float degree) const;
    void _coast(float dt);
    void _updateWindow();
    void _checkMarker();
    // The visible item whose picture holds the world point, or -1.
    int _itemAt(const stage::Vec2& world) const;
    void _seek(float dt);
    void _settled();

    stage::Node* m_pWheel = nullptr;  // child
    stage::OwnTouchListener m_touchListener;
    RotateCallback m_rotateListener;
    RotateCallback m_settleListener;
    float m_fTouchRadius = 0;
    int m_nSeekIndex = -1;  // the tapped item turning to the marker
    bool m_bSettlePending = false;
    float m_fRadius = 0;
    float m_fStep = 0;
    int m_nItemCount = 0;
    int m_nWindowSize = 0;
    float m_fMarkerDegree = 0;
    int m_nSelectedIndex = 0;
    stage::Vec2 m_lastLocation;
    bool m_bClockwise = false;
    bool m_bCoasting = false;
    bool m_bTouching = false;
    float m_fTouchDuration = 0;
    float m_fCoastTime = 0;
    float m_fReleaseSpeed = 0;
    float m_fDeceleration = -800.0f;
    bool m_bScrollable = true;
};

#endif
