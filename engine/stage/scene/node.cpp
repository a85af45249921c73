/*
 * Implements the tree of nodes: ownership of children, draw order, transforms, cascaded colour and
 * opacity, and the enter and exit life cycle. A parent holds one reference to each child, while a
 * child's pointer to its parent is plain. Entering and leaving pass down the tree and resume or
 * pause each node's timers, actions and listeners, which live in the director's scheduler, action
 * manager and event dispatcher. Sorting is put off until the order is needed. Since callbacks may
 * change the tree, the walks use retained copies of the child list.
 */
#include "stage/scene/node.h"

#include <algorithm>

#include "stage/base/log.h"
#include "stage/renderer/gl_program.h"
#include "stage/scene/action.h"
#include "stage/scene/action_manager.h"
#include "stage/scene/director.h"
#include "stage/scene/event_dispatcher.h"
#include "stage/scene/scene.h"
#include "stage/scene/scheduler.h"
#include "stage/scene/touch.h"

namespace stage {

namespace {

// Every insertion and reorder takes the next number, so equal z-orders keep the order in which
// children arrived (or were last reordered).
unsigned int nextOrderOfArrival() {
    static unsigned int counter = 0;
    return ++counter;
}

Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }
ActionManager* actionManager() { return Director::getInstance()->getActionManager(); }
EventDispatcher* eventDispatcher() { return Director::getInstance()->getEventDispatcher(); }

// The children that visit() is walking, for all levels of the walk. Never destroyed: nodes may
// still be released during static destruction.
std::vector<RefPtr<Node>>& visitStack() {
    static auto* stack = new std::vector<RefPtr<Node>>();
    return *stack;
}

}  // namespace

Node::Node() : m_orderOfArrival(nextOrderOfArrival()) {}

Node* Node::create() {
    Node* node = new Node();
    return finishCreate(node, node->init());
}

bool Node::init() { return true; }

Node::~Node() {
    // Nothing may reach this node after it is gone: not its actions, timers or listeners.
    actionManager()->removeAllActionsFromTarget(this);
    actionManager()->resumeTarget(this);
    scheduler()->unscheduleAllForTarget(this);
    scheduler()->resumeTarget(this);
    eventDispatcher()->removeEventListenersForTarget(this);
    for (Node* child : m_children) {
        // A child that something else retains outlives this node, so its parent pointer must not
        // be left dangling. The children get no onExit() or cleanup() here.
        child->m_parent = nullptr;
        child->release();
    }
    m_children.clear();
}

// --- children ---------------------------------------------------------------------------

void Node::addChild(Node* child) {
    // Keeps the z-order the child already has. A null child is ignored silently here, whereas the
    // overload with a z-order logs it.
    if (child) insertChild(child, child->m_localZOrder);
}

void Node::addChild(Node* child, int localZOrder) { insertChild(child, localZOrder); }

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    // Set before insertion, so the child's onEnter() can already read its tag.
    child->setTag(tag);
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) return;
    child->setName(name);
    insertChild(child, localZOrder);
}

// The common end of the addChild overloads. A rejected child is logged and its parent, z-order and
// reference count stay as they were.
void Node::insertChild(Node* child, int z) {
    if (!child) {
        log("Node::addChild: child is null");
        return;
    }
    if (child == this) {
        log("Node::addChild: a node cannot be its own child");
        return;
    }
    if (child->m_parent) {
        log("Node::addChild: child already has a parent");
        return;
    }
    // Adopting an ancestor would close a loop, and walks along m_parent, such as those in
    // getScene() and isVisibleInTree(), would never end.
    for (const Node* n = this; n; n = n->m_parent) {
        if (n == child) {
            log("Node::addChild: child is an ancestor of this node");
            return;
        }
    }
    // This is the parent's reference, given back in detachChild() or in the destructor.
    child->retain();
    child->m_localZOrder = z;
    child->m_orderOfArrival = nextOrderOfArrival();
    child->m_parent = this;
    // The child goes to the end whatever its z-order; the dirty flag makes the next
    // sortAllChildren() put it in place.
    m_children.push_back(child);
    m_childrenDirty = true;

    // Brings the child in line with its new parent at once: a child of opacity 128 under a
    // displayed 128 shows 64.
    if (m_cascadeOpacity) child->updateDisplayedOpacity(m_displayedOpacity);
    if (m_cascadeColor) child->updateDisplayedColor(m_displayedColor);
    // Comes last, so the child's onEnter() finds its parent, order and colours in place. Under a
    // parent that is not running, the child enters later, with the parent's own onEnter().
    if (m_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// Runs exit first, then clean-up, then unlinks, so the child can still reach its parent and scene
// from onExit() and cleanup(). Without clean-up its actions and timers stay registered but paused,
// and go on when the node enters a tree again.
void Node::detachChild(Node* child, bool cleanup) {
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return;
    // Keep the child alive through its exit and clean-up, which may run arbitrary code.
    RefPtr<Node> keep(child);
    if (m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // onExit may have changed the list; look the child up again.
    it = std::find(m_children.begin(), m_children.end(), child);
    if (it != m_children.end()) m_children.erase(it);
    child->m_parent = nullptr;
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    // A child of some other parent is left alone.
    if (!child || child->m_parent != this) return;
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    // Removing what is not there is a no-op: callers use it to make sure something is gone.
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Detaching edits m_children, so the loop walks a retained copy. The parent test skips
    // children that an earlier child's exit code has already removed or moved elsewhere.
    std::vector<RefPtr<Node>> children(m_children.begin(), m_children.end());
    for (auto& child : children) {
        if (child->m_parent == this) detachChild(child.get(), cleanup);
    }
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    // The parent may have held the last reference, so this node can be destroyed by the call;
    // don't touch its members afterwards.
    if (m_parent) m_parent->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    // Nodes without a tag carry this value, so a search for it must not match one of them.
    if (tag == kInvalidTag) return nullptr;
    // Searches in draw order, so among children sharing a tag the one with the lowest z-order,
    // then the earliest arrival, is found. Grandchildren are not searched.
    for (Node* child : getChildren()) {
        if (child->m_tag == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (Node* child : getChildren()) {
        if (child->m_name == name) return child;
    }
    return nullptr;
}

// Returns the live list, not a copy. Adding or removing children while iterating over it
// invalidates the iterators, and a reorder followed by another call can shuffle it.
const std::vector<Node*>& Node::getChildren() const {
    sortAllChildren();
    return m_children;
}

size_t Node::getChildrenCount() const { return m_children.size(); }

void Node::sortAllChildren() const {
    if (!m_childrenDirty) return;
    // std::sort is not stable, so the arrival number settles equal z-orders. Children with (z,
    // arrival) of (0, 5), (0, 3) and (-1, 9) end up as (-1, 9), (0, 3), (0, 5).
    std::sort(m_children.begin(), m_children.end(), [](const Node* l, const Node* r) {
        if (l->m_localZOrder != r->m_localZOrder) return l->m_localZOrder < r->m_localZOrder;
        return l->m_orderOfArrival < r->m_orderOfArrival;
    });
    m_childrenDirty = false;
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->m_parent != this) return;
    child->m_localZOrder = localZOrder;
    // A new number moves the child in front of its siblings with the same z-order, even if its own
    // z-order did not change.
    child->m_orderOfArrival = nextOrderOfArrival();
    m_childrenDirty = true;
}

void Node::setLocalZOrder(int z) {
    if (m_parent) {
        // Setting the present z-order again does nothing, so the node keeps its place among
        // equals; reorderChild() called directly would move it.
        if (z != m_localZOrder) m_parent->reorderChild(this, z);
    } else {
        m_localZOrder = z;
    }
}

Scene* Node::getScene() const {
    const Node* root = this;
    while (root->m_parent) root = root->m_parent;
    // Gives null if the topmost node is not a Scene, as in a subtree that has not been added to
    // one. A scene yields itself.
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

// --- transform ------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) { m_position = position; }

void Node::setAnchorPoint(const Vec2& anchor) { m_anchorPoint = anchor; }

Vec2 Node::getAnchorPointInPoints() const {
    // Turns the anchor's fractions into local units: (0.5, 0.5) on a 200 x 100 node is (100, 50).
    return Vec2(m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height);
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) { m_ignoreAnchor = ignore; }

void Node::setContentSize(const Size& size) { m_contentSize = size; }

void Node::setScale(float scale) {
    m_scaleX = scale;
    m_scaleY = scale;
}

void Node::setScale(float sx, float sy) {
    setScaleX(sx);
    setScaleY(sy);
}

void Node::setScaleX(float sx) { m_scaleX = sx; }

void Node::setScaleY(float sy) { m_scaleY = sy; }

void Node::setRotation(float degreesClockwise) { m_rotation = degreesClockwise; }

AffineTransform Node::getNodeToParentTransform() const {
    // parent = position (+ anchor when the anchor is ignored for positioning)
    //        + R(clockwise) * S * (local - anchor)
    // Scale and rotation always pivot on the anchor point.
    const float rad = degreesToRadians(m_rotation);
    const float cs = std::cos(rad), sn = std::sin(rad);
    const Vec2 anchor = getAnchorPointInPoints();
    AffineTransform t;
    // With y pointing up, a rotation of 90 gives a = 0, b = -1, c = 1, d = 0, so the local
    // direction (1, 0) becomes (0, -1): a clockwise quarter turn.
    t.a = cs * m_scaleX;
    t.b = -sn * m_scaleX;
    t.c = sn * m_scaleY;
    t.d = cs * m_scaleY;
    float x = m_position.x, y = m_position.y;
    // For an unrotated 200 x 100 node at scale 1 with a centred anchor and position (0, 0), this
    // moves the pivot to (100, 50); the offset below then becomes 0, so the bottom-left corner
    // sits on the position.
    if (m_ignoreAnchor) {
        x += anchor.x;
        y += anchor.y;
    }
    // Chooses the translation that makes the anchor land exactly on (x, y), whatever the scale and
    // rotation.
    t.tx = x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Puts each ancestor's transform in front of the product so far, up to the root. Nothing is
    // cached, so the cost grows with the depth on every call; visit() builds the same product on
    // its way down.
    for (const Node* p = m_parent; p; p = p->m_parent) t = p->getNodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // Measures from the anchor instead of the bottom-left corner: on a 200 x 100 node with a
    // centred anchor, local (100, 50) becomes (0, 0).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    // The anchor is added in node space, before the transform, so that it is scaled and rotated
    // with the node.
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(Touch* touch) const {
    if (!touch) return Vec2::ZERO;
    return convertToNodeSpace(touch->getLocation());
}

// The box is in the parent's space and covers this node's content size only, not its children.
Rect Node::getBoundingBox() const { return getNodeToParentTransform().applyToRect(m_contentSize); }

// --- state ---------------------------------------------------------------------------------

void Node::setVisible(bool visible) { m_visible = visible; }

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

void Node::setUserObject(Ref* object) { m_userObject = object; }

// --- opacity and colour ----------------------------------------------------------------------

void Node::setOpacity(uint8_t opacity) {
    m_opacity = opacity;
    // 255 is the neutral factor, used when there is no parent or the parent does not cascade.
    // Under a cascading parent displayed at 128, an own opacity of 200 shows as 100.
    const uint8_t parentOpacity =
        (m_parent && m_parent->m_cascadeOpacity) ? m_parent->m_displayedOpacity : uint8_t(255);
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The division rounds down, but 255 on either side leaves the other value exact.
    m_displayedOpacity = uint8_t(unsigned(m_opacity) * unsigned(parentOpacity) / 255u);
    if (m_cascadeOpacity) {
        for (Node* child : m_children) child->updateDisplayedOpacity(m_displayedOpacity);
    }
}

void Node::setCascadeOpacityEnabled(bool on) {
    if (m_cascadeOpacity == on) return;
    m_cascadeOpacity = on;
    // Turning the cascade off hands the children 255, which brings them back to their own opacity.
    const uint8_t pass = on ? m_displayedOpacity : uint8_t(255);
    for (Node* child : m_children) child->updateDisplayedOpacity(pass);
}

void Node::setColor(const Color3B& color) {
    m_color = color;
    // White plays the part here that 255 plays for opacity.
    const Color3B parentColor =
        (m_parent && m_parent->m_cascadeColor) ? m_parent->m_displayedColor : Color3B::WHITE;
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    // Each channel is scaled separately, so a red parent (255, 0, 0) leaves only the red part of
    // its children's colours.
    m_displayedColor.r = uint8_t(unsigned(m_color.r) * parentColor.r / 255u);
    m_displayedColor.g = uint8_t(unsigned(m_color.g) * parentColor.g / 255u);
    m_displayedColor.b = uint8_t(unsigned(m_color.b) * parentColor.b / 255u);
    if (m_cascadeColor) {
        for (Node* child : m_children) child->updateDisplayedColor(m_displayedColor);
    }
}

void Node::setCascadeColorEnabled(bool on) {
    if (m_cascadeColor == on) return;
    m_cascadeColor = on;
    const Color3B pass = on ? m_displayedColor : Color3B::WHITE;
    for (Node* child : m_children) child->updateDisplayedColor(pass);
}

// --- life cycle ------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children enter, so that a sibling added by a child's onEnter() is entered at
    // once by insertChild(). The test on the child's m_running below then keeps one that was
    // removed and added back from entering twice.
    m_running = true;
    // Children may add or remove siblings while entering; walk a retained copy.
    sortAllChildren();
    std::vector<RefPtr<Node>> children(m_children.begin(), m_children.end());
    for (auto& child : children) {
        if (child->m_parent == this && !child->m_running) child->onEnter();
    }
    // Starts this node's own timers, actions and listeners after its children have entered. It
    // also undoes an earlier pause() made by hand.
    resume();
}

void Node::onEnterTransitionDidFinish() {
    // The base version only passes the call on, so an override that leaves it out cuts off the
    // whole subtree below.
    std::vector<RefPtr<Node>> children(m_children.begin(), m_children.end());
    for (auto& child : children) {
        if (child->m_parent == this) child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    std::vector<RefPtr<Node>> children(m_children.begin(), m_children.end());
    for (auto& child : children) {
        if (child->m_parent == this) child->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    // Reverses onEnter(): this node is paused and marked as not running before its children leave,
    // so a child added meanwhile is not entered.
    pause();
    m_running = false;
    std::vector<RefPtr<Node>> children(m_children.begin(), m_children.end());
    for (auto& child : children) {
        if (child->m_parent == this && child->m_running) child->onExit();
    }
}

// Drops the actions and timers of the whole subtree for good. Event listeners are not removed
// here; they stay, paused if the node has exited, until the destructor or an explicit removal.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    std::vector<RefPtr<Node>> children(m_children.begin(), m_children.end());
    for (auto& child : children) child->cleanup();
}

// --- drawing --------------------------------------------------------------------------------

void Node::visit(Renderer* renderer) { visit(renderer, AffineTransform::IDENTITY); }

void Node::visit(Renderer* renderer, const AffineTransform& parentToWorld) {
    // Hides the entire subtree, since the children are reached only from here.
    if (!m_visible) return;
    const AffineTransform nodeToWorld = parentToWorld.concat(getNodeToParentTransform());
    sortAllChildren();
    // A leaf needs no walk, so it leaves the shared stack alone.
    if (m_children.empty()) {
        draw(renderer, nodeToWorld);
        return;
    }
    // A draw() may add or remove children; hold on to what is being walked. The references go
    // on one stack shared by every level of the walk (indexed, as deeper levels may grow it), so
    // a frame reuses its memory instead of copying each node's children into a new vector.
    std::vector<RefPtr<Node>>& walked = visitStack();
    // Marks where this level's entries begin. With 5 entries from the levels above and 3 children,
    // this node uses indices 5 to 7.
    const size_t base = walked.size();
    walked.insert(walked.end(), m_children.begin(), m_children.end());
    const size_t count = walked.size() - base;
    size_t i = 0;
    // Children with a negative z-order are drawn behind the node, the rest in front: with z-orders
    // -1, 0 and 2, one child is drawn before the node and two after it.
    for (; i < count && walked[base + i]->m_localZOrder < 0; ++i) {
        // Takes the plain pointer because a deeper visit may reallocate the stack and invalidate a
        // reference into it; the entry itself still keeps the child alive.
        Node* child = walked[base + i].get();
        if (child->m_parent == this) child->visit(renderer, nodeToWorld);
    }
    draw(renderer, nodeToWorld);
    for (; i < count; ++i) {
        Node* child = walked[base + i].get();
        // A child removed during the walk is skipped, and one added to this node meanwhile is not
        // in the copy, so it waits for the next visit.
        if (child->m_parent == this) child->visit(renderer, nodeToWorld);
    }
    // Cuts the stack back to where this level found it, which the level above relies on. Children
    // removed during the walk may be destroyed here.
    walked.erase(walked.begin() + std::ptrdiff_t(base), walked.end());
}

void Node::draw(Renderer*, const AffineTransform&) {}

void Node::setGLProgram(GLProgram* program) { m_glProgram = program; }

// --- actions --------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        log("Node::runAction: action is null");
        return nullptr;
    }
    // On a node that is not running the action is added paused, and the resume() in onEnter()
    // starts it.
    actionManager()->addAction(action, this, !m_running);
    return action;
}

void Node::stopAction(Action* action) {
    // Ignores an action that belongs to another node.
    if (action && action->getOriginalTarget() == this) actionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) { actionManager()->removeActionByTag(tag, this); }

void Node::stopAllActionsByTag(int tag) { actionManager()->removeAllActionsByTag(tag, this); }

void Node::stopAllActions() { actionManager()->removeAllActionsFromTarget(this); }

Action* Node::getActionByTag(int tag) const { return actionManager()->getActionByTag(tag, this); }

size_t Node::getNumberOfRunningActions() const {
    return actionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- timers ---------------------------------------------------------------------------------

void Node::scheduleUpdate() { scheduler()->scheduleUpdate(this, 0, !m_running); }

void Node::unscheduleUpdate() { scheduler()->unscheduleUpdate(this); }

void Node::update(float) {}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    // An interval and a repeat count of 0 give a single call after the delay. As with actions, the
    // timer waits paused until the node is running.
    scheduler()->schedule(callback, this, 0, 0, delay, !m_running, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
    scheduler()->schedule(callback, this, interval, Scheduler::kRepeatForever, 0, !m_running, key);
}

void Node::unschedule(const std::string& key) { scheduler()->unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const {
    return scheduler()->isScheduled(key, const_cast<Node*>(this));
}

void Node::unscheduleAllCallbacks() { scheduler()->unscheduleAllForTarget(this); }

// Acts on this node alone; when a subtree leaves the scene, each child is paused by its own
// onExit().
void Node::pause() {
    scheduler()->pauseTarget(this);
    actionManager()->pauseTarget(this);
    eventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    scheduler()->resumeTarget(this);
    actionManager()->resumeTarget(this);
    eventDispatcher()->resumeEventListenersForTarget(this);
}

}  // namespace stage
