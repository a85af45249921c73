// Widget: touch claiming and phases, percent layout, look-up by name.
#include "stage/ui/widget.h"

#include "stage/scene/event_listener.h"
#include "stage/scene/touch.h"
#include "stage/ui/scroll_view.h"

namespace stage {
namespace ui {

Widget* Widget::create() {
    auto* w = new Widget();
    return finishCreate(w, w->init());
}

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // A faded or tinted panel fades or tints what it holds.
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(m_swallow);
    // These call the virtual handlers, so an override such as CheckBox::onTouchEnded is reached
    // without registering anything. They capture a bare this, so the listener must not stay
    // registered past the widget's life; onExit detaches it.
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    m_listener.set(listener);
    m_listener.setWanted(m_touchEnabled, this);
    return true;
}

Widget::~Widget() = default;

// --- state -----------------------------------------------------------------------------------

void Widget::setTouchEnabled(bool on) {
    m_touchEnabled = on;
    if (!on && m_tracking) {
        // The listener goes away, so no end will come: let go of the press now.
        m_tracking = false;
        m_highlighted = false;
        onPressStateChanged();
    }
    m_listener.setWanted(on, this);
}

void Widget::setEnabled(bool on) {
    // A held touch stays tracked, so its end still arrives and, with m_enabled false, is reported
    // as CANCELED.
    m_enabled = on;
    if (!on && m_highlighted) m_highlighted = false;
    onPressStateChanged();
}

void Widget::setSwallowTouches(bool on) {
    m_swallow = on;
    if (m_listener.get()) m_listener.get()->setSwallowTouches(on);
}

void Widget::onEnter() {
    Node::onEnter();
    // A parent that is a plain Node does not lay out its widgets when it is resized, so a widget
    // under it picks up the parent's size here.
    applyLayoutFromParent();
    m_listener.attach(this);
}

void Widget::onExit() {
    // No end arrives once the listener is detached. Left set, m_tracking would make onTouchBegan
    // refuse every touch after the widget enters again.
    if (m_tracking) {
        m_tracking = false;
        m_highlighted = false;
        onPressStateChanged();
    }
    m_listener.detach();
    Node::onExit();
}

// --- layout ----------------------------------------------------------------------------------

void Widget::setPositionType(PositionType t) {
    m_positionType = t;
    if (t != PositionType::PERCENT) return;
    if (Node* p = getParent()) {
        // Nothing jumps: the percent starts as where the widget already is.
        const Size& ps = p->getContentSize();
        // At x 120 in a parent 480 wide the percent becomes 0.25. An axis on which the parent has
        // no size keeps its old percent. A percent set earlier is overwritten, so set the type
        // first.
        if (ps.width > 0) m_positionPercent.x = m_position.x / ps.width;
        if (ps.height > 0) m_positionPercent.y = m_position.y / ps.height;
    }
}

void Widget::setPositionPercent(const Vec2& percent) {
    m_positionPercent = percent;
    if (m_positionType == PositionType::PERCENT) applyLayoutFromParent();
}

void Widget::setSizeType(SizeType t) {
    m_sizeType = t;
    if (t == SizeType::PERCENT) applyLayoutFromParent();
}

void Widget::setSizePercent(const Vec2& percent) {
    m_sizePercent = percent;
    if (m_sizeType == SizeType::PERCENT) applyLayoutFromParent();
}

void Widget::setPosition(const Vec2& position) {
    Node::setPosition(position);
    if (m_positionType != PositionType::PERCENT) return;
    if (Node* p = getParent()) {
        const Size& ps = p->getContentSize();
        if (ps.width > 0) m_positionPercent.x = position.x / ps.width;
        if (ps.height > 0) m_positionPercent.y = position.y / ps.height;
    }
}

// In a 400 by 200 parent, a size percent of (0.5, 0.25) gives 200 by 50 and a position percent of
// (0.5, 0.5) gives (200, 100). Without a parent the percents wait for addChild or onEnter.
void Widget::applyLayoutFromParent() {
    Node* p = getParent();
    if (!p) return;
    const Size& ps = p->getContentSize();
    if (m_sizeType == SizeType::PERCENT)
        setContentSize(Size(ps.width * m_sizePercent.x, ps.height * m_sizePercent.y));
    // Node's setter is called directly; Widget::setPosition would work the percent out again from
    // the result and let rounding creep in.
    if (m_positionType == PositionType::PERCENT)
        Node::setPosition(Vec2(ps.width * m_positionPercent.x, ps.height * m_positionPercent.y));
}

// Resizing runs down the tree: the subclass hook fits its own parts, then percent-sized child
// widgets are resized through this same method. A child of absolute size ends the chain below it.
void Widget::setContentSize(const Size& size) {
    Node::setContentSize(size);
    onSizeChanged();
    updateChildrenLayout();
}

void Widget::updateChildrenLayout() {
    // The loop walks a copy because a resize hook may add or remove children. The copy holds plain
    // pointers, so a hook must not free a sibling still to be visited.
    std::vector<Node*> children = getChildren();
    for (Node* child : children)
        if (auto* w = dynamic_cast<Widget*>(child)) w->applyLayoutFromParent();
}

void Widget::addChild(Node* child) {
    if (child) addChild(child, child->getLocalZOrder(), child->getTag());
}

void Widget::addChild(Node* child, int localZOrder) {
    if (child) addChild(child, localZOrder, child->getTag());
}

void Widget::addChild(Node* child, int localZOrder, int tag) {
    Node::addChild(child, localZOrder, tag);
    if (auto* w = dynamic_cast<Widget*>(child); w && w->getParent() == this) w->applyLayoutFromParent();
}

void Widget::addChild(Node* child, int localZOrder, const std::string& name) {
    Node::addChild(child, localZOrder, name);
    if (auto* w = dynamic_cast<Widget*>(child); w && w->getParent() == this) w->applyLayoutFromParent();
}

// --- hit tests -------------------------------------------------------------------------------

bool Widget::hitTest(const Vec2& worldPoint) const {
    Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(0, 0, m_contentSize.width, m_contentSize.height).containsPoint(local);
}

bool Widget::isAncestorsVisible() const { return !getParent() || getParent()->isVisibleInTree(); }

// One clipping ancestor that misses the point is enough. A ScrollView is measured by its view
// size, because its getContentSize gives the size of the scrolled container, which can reach
// beyond the visible window.
bool Widget::isClippedOut(const Vec2& worldPoint) const {
    for (const Node* p = getParent(); p; p = p->getParent()) {
        if (auto* layout = dynamic_cast<const Layout*>(p)) {
            if (layout->isClippingEnabled() && !layout->hitTest(worldPoint)) return true;
        } else if (auto* view = dynamic_cast<const ScrollView*>(p)) {
            if (!view->isClippingToBounds()) continue;
            Vec2 local = view->convertToNodeSpace(worldPoint);
            const Size& vs = view->getViewSize();
            if (!Rect(0, 0, vs.width, vs.height).containsPoint(local)) return true;
        }
    }
    return false;
}

bool Widget::isTouchOn(const Vec2& worldPoint) const {
    return hitTest(worldPoint) && !isClippedOut(worldPoint);
}

// --- touches ---------------------------------------------------------------------------------

void Widget::dispatch(TouchEventType type) {
    if (!m_touchCallback) return;
    // The callback may remove this widget or replace the callback.
    RefPtr<Widget> self(this);
    TouchCallback cb = m_touchCallback;
    cb(this, type);
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    if (!touch || !m_touchEnabled || !m_enabled || m_tracking || !isVisible() || !isAncestorsVisible())
        return false;
    if (!isTouchOn(touch->getLocation())) return false;
    m_tracking = true;
    m_highlighted = true;
    onPressStateChanged();
    // The widget may be gone once dispatch returns, so the touch handlers here make it their last
    // use of the members.
    dispatch(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    if (!m_tracking || !touch) return;
    // Sliding off drops the highlight but keeps the touch, so sliding back on lights it again;
    // MOVED is sent in both cases.
    bool on = m_enabled && isTouchOn(touch->getLocation());
    if (on != m_highlighted) {
        m_highlighted = on;
        onPressStateChanged();
    }
    dispatch(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    if (!m_tracking || !touch) return;
    bool on = m_enabled && isTouchOn(touch->getLocation());
    // The press is cleared before the callback runs, so a callback that turns touch off or removes
    // the widget finds no press left to reset.
    m_tracking = false;
    m_highlighted = false;
    onPressStateChanged();
    dispatch(on ? TouchEventType::ENDED : TouchEventType::CANCELED);
}

void Widget::onTouchCancelled(Touch*, Event*) {
    if (!m_tracking) return;
    m_tracking = false;
    m_highlighted = false;
    onPressStateChanged();
    dispatch(TouchEventType::CANCELED);
}

// --- look-up ---------------------------------------------------------------------------------

Node* Widget::seekByName(const std::string& name) const {
    return seekWidgetByName(const_cast<Widget*>(this), name);
}

Node* seekWidgetByName(Node* root, const std::string& name) {
    // Unnamed nodes are everywhere; an empty name finds nothing.
    if (!root || name.empty()) return nullptr;
    // The node is tested before its children, and one child's subtree is finished before the next
    // child: a match deep under the first child wins over a second child with the same name.
    if (root->getName() == name) return root;
    for (Node* child : root->getChildren())
        if (Node* found = seekWidgetByName(child, name)) return found;
    return nullptr;
}

}  // namespace ui
}  // namespace stage
