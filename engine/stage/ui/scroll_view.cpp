/*
 * Shows a movable container through a fixed view rectangle and scrolls it by changing the
 * container's position, which is the content offset. A touch drags it through dragTo(), which also
 * records timed samples; on release these give a speed that either starts a coast or lets the
 * content settle back into range. One scheduled tick drives the clock for those samples, the coast
 * and the timed animations, and removes itself when none is needed. A new touch or a direct
 * placement stops running motion first. Children added to the view go into the container.
 */
#include "stage/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "stage/renderer/renderer.h"
#include "stage/scene/event_listener.h"
#include "stage/scene/touch.h"

namespace stage {

namespace {

const char* const kTickKey = "stage.ScrollView.tick";
constexpr float kBounceDuration = 0.2f;     // back into range after a drag or a coast
constexpr float kAnimatedDuration = 0.15f;  // setContentOffset(..., true)
constexpr float kSpeedWindow = 0.1f;        // the release speed is measured over this much
// With these constants a release at 60 points per second is down to 60 * 0.95^22, about 19.4,
// after 22 frames, so the shortest coast lasts roughly 0.37 s.
constexpr float kMinCoastSpeed = 60;        // points per second; slower releases do not coast
constexpr float kMaxCoastSpeed = 6000;
constexpr float kStopSpeed = 20;          // a coast ends below this speed
constexpr float kFriction = 0.95f;        // speed kept per 1/60 s inside the range
constexpr float kOutsideFriction = 0.6f;  // and outside it, so an overshoot stays short
// Summed frame times can fall a hair short of the exact value; the slack keeps an animation from
// needing one more frame for that.
constexpr float kTimeTolerance = 1e-4f;

}  // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* view = new ScrollView();
    return finishCreate(view, view->initWithViewSize(viewSize, container));
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Layer::init()) return false;
    // The view size is set before the container is, because the default container copies it.
    // Content as large as the view has (0, 0) as its whole offset range.
    setViewSize(viewSize);
    if (!container) {
        container = Layer::create();
        container->setContentSize(viewSize);
    }
    setContainer(container);

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    m_listener.set(listener);
    return true;
}

ScrollView::~ScrollView() = default;

// --- geometry ------------------------------------------------------------------------------

void ScrollView::setViewSize(const Size& size) {
    m_viewSize = size;
    // The call is qualified because this class's own setContentSize() resizes the container
    // instead.
    Node::setContentSize(size);  // the view's own rectangle, for bounding boxes
}

// Null or the present container is ignored. The new one starts at offset (0, 0) with its anchor in
// the corner, so that its position can be read directly as the offset.
void ScrollView::setContainer(Node* container) {
    if (!container || container == m_container) return;
    if (m_container) Layer::removeChild(m_container, true);
    m_container = container;
    container->setIgnoreAnchorPointForPosition(false);
    container->setAnchorPoint(Vec2::ZERO);
    container->setPosition(Vec2::ZERO);
    // Goes to the base class, since the container is a child of the view itself, not content.
    Layer::addChild(container, 0, container->getTag());
}

void ScrollView::setContentSize(const Size& size) {
    // Layer::init sets a size before there is a container; the view's own size is the view size.
    if (m_container) m_container->setContentSize(size);
}

// Callers get the size of the content, not of the window onto it, and without the zoom applied.
// Code that needs the window must use m_viewSize.
const Size& ScrollView::getContentSize() const {
    return m_container ? m_container->getContentSize() : m_viewSize;
}

// The lowest offset uses the scaled size. With a view 300 high, content 1000 high gives y from
// -700 to 0. Content only 200 high gives 100 as both lowest and highest, so it fills 100 to 300
// and stays against the upper edge, while narrow content rests at x = 0.
Vec2 ScrollView::minContainerOffset() const {
    if (!m_container) return Vec2::ZERO;
    const Size& c = m_container->getContentSize();
    float w = c.width * m_container->getScaleX(), h = c.height * m_container->getScaleY();
    return Vec2(std::min(0.0f, m_viewSize.width - w), m_viewSize.height - h);
}

Vec2 ScrollView::maxContainerOffset() const {
    if (!m_container) return Vec2::ZERO;
    float h = m_container->getContentSize().height * m_container->getScaleY();
    return Vec2(0, std::max(0.0f, m_viewSize.height - h));
}

Vec2 ScrollView::clampOffset(const Vec2& o) const {
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    // std::clamp needs low <= high; the two range functions keep that for tall and short content
    // alike.
    return Vec2(std::clamp(o.x, lo.x, hi.x), std::clamp(o.y, lo.y, hi.y));
}

Vec2 ScrollView::getContentOffset() const { return m_container ? m_container->getPosition() : Vec2::ZERO; }

Rect ScrollView::viewRectInWorld() const { return getNodeToWorldTransform().applyToRect(m_viewSize); }

// --- offsets -------------------------------------------------------------------------------

void ScrollView::notifyScroll() {
    if (m_delegate) m_delegate->scrollViewDidScroll(this);
}

// Places the offset exactly as given and tells the delegate. It does no clamping, so callers must
// decide whether an offset outside the range is wanted.
void ScrollView::moveContainer(const Vec2& offset) {
    if (!m_container) return;
    m_container->setPosition(offset);
    notifyScroll();
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    // A view that may bounce accepts an offset outside the range; the other kind is held to it.
    Vec2 o = m_bounceable ? offset : clampOffset(offset);
    if (animated) {
        setContentOffsetInDuration(o, kAnimatedDuration);
        return;
    }
    // A direct placement wins over whatever motion was running.
    stopInertia();
    moveContainer(o);
}

// The target is not clamped here. Motion is stopped first because that call also clears the
// animation flag set below; a duration of zero or less places the content at once.
void ScrollView::setContentOffsetInDuration(const Vec2& offset, float duration) {
    stopInertia();
    if (duration <= 0) {
        moveContainer(offset);
        return;
    }
    m_animating = true;
    m_animFrom = getContentOffset();
    m_animTo = offset;
    m_animDuration = duration;
    m_animElapsed = 0;
    ensureTicking();
}

// Leaves the schedule alone, as a drag may still need the clock; tick() removes it once nothing is
// running.
void ScrollView::stopInertia() {
    m_coasting = false;
    m_animating = false;
    m_velocity = Vec2::ZERO;
}

void ScrollView::relocateContainer(bool animated) {
    Vec2 now = getContentOffset(), inRange = clampOffset(now);
    // Content already in range causes no movement and no delegate call.
    if (inRange == now) return;
    if (animated)
        setContentOffsetInDuration(inRange, kBounceDuration);
    else
        setContentOffset(inRange, false);
}

void ScrollView::setZoomScale(float scale) {
    if (!m_container || scale <= 0) return;
    // The anchor is the container's corner, so zooming keeps that corner in place. The offset is
    // not adjusted here, though the allowed range changes with the scale.
    m_container->setScale(scale);
    if (m_delegate) m_delegate->scrollViewDidZoom(this);
}

float ScrollView::getZoomScale() const { return m_container ? m_container->getScaleX() : 1.0f; }

// --- timer: release speed clock, coasting, animated offsets ----------------------------------

void ScrollView::ensureTicking() {
    // Interval 0 means a call every frame. The check makes repeated calls harmless.
    if (!isScheduled(kTickKey)) schedule([this](float dt) { tick(dt); }, 0, kTickKey);
}

void ScrollView::tick(float dt) {
    // The clock runs during a drag as well, because touch samples take their time stamps from it.
    m_clock += dt;
    if (m_animating)
        stepAnimation(dt);
    else if (m_coasting)
        deaccelerateStep(dt);
    // Tested after the step, since a coast that ends may just have started the animation back into
    // range, which still needs ticks.
    if (!m_dragging && !m_coasting && !m_animating) unschedule(kTickKey);
}

void ScrollView::stepAnimation(float dt) {
    m_animElapsed += dt;
    if (m_animElapsed + kTimeTolerance >= m_animDuration) {
        // The flag is cleared before the last move, so a new animation started by the delegate
        // from that move is kept. The target is set exactly, without rounding left over from the
        // curve.
        m_animating = false;
        moveContainer(m_animTo);
        return;
    }
    // Sine ease-out: quick start, gentle landing.
    float t = std::sin(m_animElapsed / m_animDuration * 1.5707963f);
    moveContainer(m_animFrom + (m_animTo - m_animFrom) * t);
}

void ScrollView::deaccelerateStep(float dt) {
    Vec2 o = getContentOffset() + m_velocity * dt;
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    // Friction is raised to the number of 1/60 s frames that passed, so a coast slows alike at any
    // frame rate: a 1/30 s step keeps 0.95^2 = 0.9025 of the speed.
    float frames = dt * 60;
    auto brake = [&](float& pos, float& v, float low, float high) {
        bool outside = pos < low || pos > high;
        // Without bounce this axis stops dead at the edge, while the other one can go on coasting.
        if (outside && !m_bounceable) {
            pos = std::clamp(pos, low, high);
            v = 0;
            return;
        }
        v *= std::pow(outside ? kOutsideFriction : kFriction, frames);
    };
    brake(o.x, m_velocity.x, lo.x, hi.x);
    brake(o.y, m_velocity.y, lo.y, hi.y);
    moveContainer(o);

    // Stop when slow, or when an overshoot grows past a third of the view.
    Vec2 over = o - clampOffset(o);
    bool tooFar = std::fabs(over.x) > m_viewSize.width / 3 || std::fabs(over.y) > m_viewSize.height / 3;
    if (m_velocity.length() < kStopSpeed || tooFar) {
        m_coasting = false;
        m_velocity = Vec2::ZERO;
        relocateContainer(true);
    }
}

// --- touches -------------------------------------------------------------------------------

void ScrollView::setTouchEnabled(bool on) {
    // Cancelled before the flag changes. The tracked touch is passed because the handler ignores
    // null.
    if (!on && m_touch) onTouchCancelled(m_touch, nullptr);
    m_touchEnabled = on;
    m_listener.setWanted(on, this);
}

void ScrollView::removeOwnListener() {
    // A touch followed through the own listener would never end now.
    if (m_touch) onTouchCancelled(m_touch, nullptr);
    m_listener.discard();
}

bool ScrollView::onTouchBegan(Touch* touch, Event*) {
    // Only one finger is followed; others are refused until it ends or is cancelled.
    if (!touch || !m_touchEnabled || m_touch || !m_container || !isVisibleInTree()) return false;
    Vec2 local = convertToNodeSpace(touch->getLocation());
    if (!Rect(0, 0, m_viewSize.width, m_viewSize.height).containsPoint(local)) return false;
    stopInertia();
    m_touch = touch;
    // Points are kept in the view's space, not the container's, because the container moves under
    // the finger.
    m_touchPoint = local;
    m_dragging = true;
    m_touchMoved = false;
    m_scrollDistance = Vec2::ZERO;
    m_samples.clear();
    m_samples.push_back({m_clock, local});
    ensureTicking();
    return true;
}

void ScrollView::dragTo(const Vec2& local) {
    Vec2 delta = local - m_touchPoint;
    m_touchPoint = local;
    if (m_direction == Direction::HORIZONTAL) delta.y = 0;
    if (m_direction == Direction::VERTICAL) delta.x = 0;
    if (m_direction == Direction::NONE) delta = Vec2::ZERO;

    // Recorded even when nothing moves along the allowed direction, since the release speed
    // depends on when the finger was last seen. At least two samples are kept; releaseVelocity()
    // applies the time window again.
    m_samples.push_back({m_clock, local});
    while (m_samples.size() > 2 && m_samples.front().time < m_clock - kSpeedWindow)
        m_samples.erase(m_samples.begin());
    if (delta == Vec2::ZERO) return;

    m_touchMoved = true;
    m_scrollDistance = delta;
    Vec2 o = getContentOffset();
    Vec2 next = o + delta;
    if (m_bounceable) {
        // Past the edge the content follows the finger at half speed: it feels held by a spring.
        Vec2 inRange = clampOffset(next);
        // Each axis is handled alone. From y = 0 at the upper limit 0, a move of 10 would reach
        // 10, which is outside, so the content goes to 5.
        if (next.x != inRange.x) next.x = o.x + delta.x * 0.5f;
        if (next.y != inRange.y) next.y = o.y + delta.y * 0.5f;
    } else {
        next = clampOffset(next);
    }
    moveContainer(next);
}

void ScrollView::onTouchMoved(Touch* touch, Event*) {
    if (!touch || touch != m_touch || !m_dragging) return;
    dragTo(convertToNodeSpace(touch->getLocation()));
}

Vec2 ScrollView::releaseVelocity() const {
    // Only the last kSpeedWindow seconds count: a finger that rested before lifting has no speed.
    const Sample* first = nullptr;
    for (const Sample& s : m_samples)
        if (s.time >= m_clock - kSpeedWindow - kTimeTolerance) {
            first = &s;
            break;
        }
    // A finger last moved at 1.00 and lifted at 1.30 leaves just the sample from the lift inside
    // the window, which gives zero speed.
    if (!first || first == &m_samples.back()) return Vec2::ZERO;
    const Sample& last = m_samples.back();
    // Moves within one frame share a time stamp; count them as one frame apart at least.
    float dt = std::max(last.time - first->time, 1.0f / 60);
    Vec2 v = (last.point - first->point) / dt;
    if (m_direction == Direction::HORIZONTAL) v.y = 0;
    if (m_direction == Direction::VERTICAL) v.x = 0;
    if (m_direction == Direction::NONE) v = Vec2::ZERO;
    float speed = v.length();
    // Both parts are scaled together to keep the direction: (8000, 6000) has length 10000 and
    // becomes (4800, 3600).
    if (speed > kMaxCoastSpeed) v = v * (kMaxCoastSpeed / speed);
    return v;
}

void ScrollView::onTouchEnded(Touch* touch, Event*) {
    if (!touch || touch != m_touch) return;
    // The lift position is applied as a last move, which also adds the closing sample. The speed
    // must be read before the samples are cleared.
    dragTo(convertToNodeSpace(touch->getLocation()));
    Vec2 v = releaseVelocity();
    m_touch = nullptr;
    m_dragging = false;
    m_samples.clear();
    if (m_touchMoved && v.length() >= kMinCoastSpeed) {
        m_velocity = v;
        m_coasting = true;
        ensureTicking();
    } else {
        relocateContainer(true);
    }
}

void ScrollView::onTouchCancelled(Touch* touch, Event*) {
    if (!touch || touch != m_touch) return;
    m_touch = nullptr;
    m_dragging = false;
    m_samples.clear();
    // A cancelled touch never coasts; the content only returns into range.
    relocateContainer(true);
}

// --- scene graph -----------------------------------------------------------------------------

void ScrollView::addChild(Node* child) {
    // The null check is needed because the child's own z order and tag are read here.
    if (child) addChild(child, child->getLocalZOrder(), child->getTag());
}

void ScrollView::addChild(Node* child, int localZOrder) {
    if (child) addChild(child, localZOrder, child->getTag());
}

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    // The container itself, and any child added before there is one, goes to the view directly.
    if (m_container && child != m_container)
        m_container->addChild(child, localZOrder, tag);
    else
        Layer::addChild(child, localZOrder, tag);
}

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    if (m_container && child != m_container)
        m_container->addChild(child, localZOrder, name);
    else
        Layer::addChild(child, localZOrder, name);
}

void ScrollView::onEnter() {
    Layer::onEnter();
    m_listener.attach(this);
}

void ScrollView::onExit() {
    // Leave a consistent place behind: an animation lands, a drag or coast settles in range.
    // The delegate is not told: it may be leaving the scene too.
    m_touch = nullptr;
    m_dragging = false;
    // Read before stopInertia(), which clears the animation flag this choice depends on.
    Vec2 rest = m_animating ? m_animTo : clampOffset(getContentOffset());
    stopInertia();
    unschedule(kTickKey);
    // Set directly instead of through moveContainer(), which would notify the delegate.
    if (m_container) m_container->setPosition(rest);
    m_listener.detach();
    Layer::onExit();
}

void ScrollView::visit(Renderer* renderer, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    if (!m_clipping) {
        Layer::visit(renderer, parentToWorld);
        return;
    }
    AffineTransform toWorld = parentToWorld.concat(getNodeToParentTransform());
    // The clip is the view's rectangle carried into world space, so the view's own transform has
    // to be added to the parent's. Layer::visit() still gets the parent's transform. The push and
    // pop must stay paired around it, or the clip would reach nodes drawn later.
    renderer->pushScissor(toWorld.applyToRect(m_viewSize));
    Layer::visit(renderer, parentToWorld);
    renderer->popScissor();
}

}  // namespace stage
