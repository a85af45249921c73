// A scrolling window onto a container node. The view is viewSize wide and high from its own
// origin; the container's position is the content offset (0 shows the container's bottom-left
// at the view's bottom-left; negative offsets show further right / up). Offsets are kept in
// [minContainerOffset, maxContainerOffset] after a drag by bouncing back; a release with speed
// coasts (inertia) and slows down to a stop inside the range. Content narrower than the view
// rests at its left edge and content lower than the view at its top edge, so a short list reads
// from the top. Children added to the view go into the container. Children are clipped to the
// view rectangle. Its touch handlers are public so a parent can forward touches to it. Coasting
// and animated offsets run on the view's own timer, so they advance only while it is running.
#pragma once

#include <vector>

#include "stage/scene/layer.h"
#include "stage/scene/own_touch_listener.h"

namespace stage {

class Event;
class EventListenerTouchOneByOne;
class ScrollView;
class Touch;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) = 0;
    virtual void scrollViewDidZoom(ScrollView* view) = 0;
};

class ScrollView : public Layer {
public:
    enum class Direction { NONE = -1, HORIZONTAL = 0, VERTICAL = 1, BOTH = 2 };

    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    bool initWithViewSize(const Size& viewSize, Node* container);
    ~ScrollView() override;

    void setDirection(Direction d) { m_direction = d; }
    Direction getDirection() const { return m_direction; }
    void setViewSize(const Size& size);
    const Size& getViewSize() const { return m_viewSize; }
    Node* getContainer() const { return m_container; }
    void setContainer(Node* container);
    // The container's content size.
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const;
    void setContentOffset(const Vec2& offset, bool animated = false);
    void setContentOffsetInDuration(const Vec2& offset, float duration);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    void setBounceable(bool on) { m_bounceable = on; }
    bool isBounceable() const { return m_bounceable; }
    void setClippingToBounds(bool on) { m_clipping = on; }
    bool isClippingToBounds() const { return m_clipping; }
    void setDelegate(ScrollViewDelegate* d) { m_delegate = d; }
    ScrollViewDelegate* getDelegate() const { return m_delegate; }
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return m_touchEnabled; }
    // Detaches the view's own touch listener (a parent forwards touches instead).
    void removeOwnListener();
    bool isDragging() const { return m_dragging; }
    bool isTouchMoved() const { return m_touchMoved; }
    // Stops a running coast or animated scroll.
    void stopInertia();
    bool isCoasting() const { return m_coasting; }
    // Whether an animated offset change (setContentOffsetInDuration, a bounce back) is running.
    bool isAnimating() const { return m_animating; }
    // Scales the container (content bounds follow) and tells the delegate it zoomed.
    void setZoomScale(float scale);
    float getZoomScale() const;

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    void visit(Renderer* renderer, const AffineTransform& parentToWorld) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void onEnter() override;
    void onExit() override;

protected:
    ScrollView() = default;
    void relocateContainer(bool animated);
    void deaccelerateStep(float dt);
    Rect viewRectInWorld() const;
    void notifyScroll();

    Size m_viewSize;
    Node* m_container = nullptr;  // child
    Direction m_direction = Direction::BOTH;
    ScrollViewDelegate* m_delegate = nullptr;
    bool m_bounceable = true, m_clipping = true, m_touchEnabled = true;
    bool m_dragging = false, m_touchMoved = false, m_coasting = false;
    Vec2 m_scrollDistance, m_touchPoint;
    Touch* m_touch = nullptr;  // the touch being followed; compared only, never dereferenced later
    OwnTouchListener m_listener;

private:
    struct Sample {
        float time;
        Vec2 point;
    };
    Vec2 clampOffset(const Vec2& offset) const;
    void moveContainer(const Vec2& offset);
    void dragTo(const Vec2& localPoint);
    Vec2 releaseVelocity() const;
    void ensureTicking();
    void tick(float dt);
    void stepAnimation(float dt);

    float m_clock = 0;              // seconds of the view's own timer, for the release speed
    std::vector<Sample> m_samples;  // recent touch points of the drag
    Vec2 m_velocity;                // coasting speed, points per second
    bool m_animating = false;
    Vec2 m_animFrom, m_animTo;
    float m_animDuration = 0, m_animElapsed = 0;
};

}  // namespace stage
