/*
 * Routes touches, keys and custom events to registered listeners. For a new event, ordered() takes
 * a retained snapshot in delivery order, and canReceive() is asked again just before each
 * callback, because earlier callbacks may have changed things. Touches are different after they
 * begin: a listener that returns true from onTouchBegan claims the touch, and moves, ends and
 * cancels go to the claimers alone. A claim is recorded twice, in the touch's claimers and in the
 * listener's m_claimed, and both sides must be kept in step. Scene-graph order depends on the
 * scene given to setRunningScene().
 */
#include "stage/scene/event_dispatcher.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "stage/base/log.h"
#include "stage/scene/event_listener.h"
#include "stage/scene/node.h"
#include "stage/scene/touch.h"

namespace stage {

namespace {

using TouchListener = EventListenerTouchOneByOne;

// Numbers every node of the tree in the order it is drawn: children with a negative z first,
// then the node, then the rest. Hidden subtrees are numbered too: whether a hidden node takes a
// touch is for its own listener to decide.
void numberInDrawOrder(Node* node, std::unordered_map<Node*, int>& order, int& next) {
    // The first loop stops at the first child whose z is not negative, so the children must
    // already be sorted by z. With children at z -1 and 2, the first gets 0, the node 1 and the
    // second 2; delivery runs from the highest number down, so the child drawn last hears first.
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        numberInDrawOrder(children[i], order, next);
    order[node] = next++;
    for (; i < children.size(); ++i) numberInDrawOrder(children[i], order, next);
}

}  // namespace

// State behind the dispatcher, together with the ordering and claim rules that its public methods
// share.
struct EventDispatcher::Impl {
    struct ActiveTouch {
        RefPtr<Touch> touch;
        // The listeners that claimed the touch, in the order they claimed it.
        std::vector<RefPtr<TouchListener>> claimers;
    };

    std::vector<RefPtr<EventListener>> listeners;  // in registration order
    // Keyed by touch id; an entry exists from the touch's beginning until finish() takes it out.
    std::map<int, ActiveTouch> touches;
    // Not retained, so it must be replaced or set to null before the scene is destroyed.
    Node* runningScene = nullptr;

    static bool canReceive(const EventListener* l) {
        // The registered check matters in the middle of a dispatch: a snapshot still holds
        // listeners that an earlier callback removed.
        if (!l->isRegistered() || !l->isEnabled() || l->m_paused) return false;
        const Node* node = l->getSceneGraphNode();
        // A listener without a node has a fixed priority and does not depend on the scene tree.
        return !node || node->isRunning();
    }

    // The listeners of a kind in delivery order: fixed priorities below zero (lowest first),
    // scene-graph listeners front-most node first, then fixed priorities above zero. Equal
    // places keep registration order. The copies are retained so that a callback may remove
    // (and so release) any of them.
    std::vector<RefPtr<EventListener>> ordered(EventListener::Kind kind, const std::string* name) const {
        // Raw pointers are enough while sorting, since the listeners list holds the references and
        // no callback runs here.
        std::vector<EventListener*> before, graph, after;
        bool anyGraph = false;
        for (const auto& l : listeners) {
            if (l->getKind() != kind || !l->isRegistered()) continue;
            // The cast relies on callers passing a name only together with the CUSTOM kind; null
            // means no filter by name.
            if (name && static_cast<EventListenerCustom*>(l.get())->getEventName() != *name) continue;
            if (l->getSceneGraphNode()) {
                graph.push_back(l.get());
                anyGraph = true;
            } else if (l->getFixedPriority() < 0) {
                before.push_back(l.get());
            } else {
                // Only priorities above zero reach this branch, because registration refuses 0.
                after.push_back(l.get());
            }
        }
        auto byPriority = [](const EventListener* a, const EventListener* b) {
            return a->getFixedPriority() < b->getFixedPriority();
        };
        // The sort must be stable, or listeners of equal priority would lose their registration
        // order.
        std::stable_sort(before.begin(), before.end(), byPriority);
        std::stable_sort(after.begin(), after.end(), byPriority);

        std::vector<RefPtr<EventListener>> out;
        out.reserve(before.size() + graph.size() + after.size());
        for (EventListener* l : before) out.emplace_back(l);
        // Numbering walks the whole running scene, so it is skipped when no scene-graph listener
        // of this kind is registered.
        if (anyGraph) {
            std::unordered_map<Node*, int> order;
            // Without a running scene the map stays empty and the step below drops every
            // scene-graph listener.
            if (runningScene) {
                int next = 0;
                numberInDrawOrder(runningScene, order, next);
            }
            // Only nodes of the running scene take part.
            graph.erase(
                std::remove_if(graph.begin(), graph.end(),
                               [&](EventListener* l) { return !order.count(l->getSceneGraphNode()); }),
                graph.end());
            // at() cannot fail here, since nodes without a number were just removed. The
            // comparison is reversed to put the front-most node first.
            std::stable_sort(graph.begin(), graph.end(), [&](EventListener* a, EventListener* b) {
                return order.at(a->getSceneGraphNode()) > order.at(b->getSceneGraphNode());
            });
            for (EventListener* l : graph) out.emplace_back(l);
        }
        for (EventListener* l : after) out.emplace_back(l);
        return out;
    }

    // Removes the listener from both records of its claims. A touch that finish() is ending has
    // already left the map, so for that one only the cleared m_claimed tells finish() to skip the
    // listener.
    void dropClaims(TouchListener* listener) {
        for (auto& entry : touches) {
            auto& claimers = entry.second.claimers;
            claimers.erase(
                std::remove_if(claimers.begin(), claimers.end(),
                               [&](const RefPtr<TouchListener>& c) { return c.get() == listener; }),
                claimers.end());
        }
        listener->m_claimed.clear();
    }

    // Ends a touch: its claimers hear of it once, in claim order. The touch is forgotten first,
    // so a callback that starts a new touch with the same id does not meet the old one.
    void finish(int id, const Vec2& location, EventTouch::EventCode code) {
        // An id that is not down is ignored, so ending the same touch twice reaches the claimers
        // once.
        auto it = touches.find(id);
        if (it == touches.end()) return;
        // The moved entry keeps the touch and its claimers alive until the function returns,
        // whatever the callbacks remove.
        ActiveTouch entry = std::move(it->second);
        touches.erase(it);
        Touch* touch = entry.touch.get();
        touch->moveTo(location);
        // One event serves all the claimers, so a stop asked for by one is seen by those after it.
        EventTouch event;
        event.setEventCode(code);
        event.setTouches({touch});
        for (const auto& tl : entry.claimers) {
            auto& claimed = tl->m_claimed;
            auto mine = std::find(claimed.begin(), claimed.end(), touch);
            if (mine == claimed.end()) continue;  // removed meanwhile
            // The claim goes before the checks below, so a paused listener, or one cut off by a
            // stopped event, keeps no claim on a finished touch even though it gets no callback.
            claimed.erase(mine);
            if (event.isStopped() || !canReceive(tl.get())) continue;
            // The callback is copied out of the listener, so one that replaces the listener's own
            // field does not destroy the function being run.
            const auto callback =
                code == EventTouch::EventCode::ENDED ? tl->onTouchEnded : tl->onTouchCancelled;
            if (!callback) continue;
            event.setCurrentTarget(tl->getSceneGraphNode());
            // Holds the node through the callback, which may remove it from the tree.
            RefPtr<Node> keepNode(tl->getSceneGraphNode());
            callback(touch, &event);
        }
    }
};

EventDispatcher::EventDispatcher() : m_impl(new Impl) {}

// Changes the tree used for ordering from the next dispatch on; a list already built is not
// affected. With null, ordered() yields fixed-priority listeners only.
void EventDispatcher::setRunningScene(Node* scene) { m_impl->runningScene = scene; }

EventDispatcher::~EventDispatcher() { delete m_impl; }

// --- registration ---------------------------------------------------------------------------

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        log("EventDispatcher: a scene-graph listener needs a listener and a node");
        return;
    }
    // A listener has one place at a time: it must be removed before it can be added with another
    // node or priority.
    if (listener->m_registered) {
        log("EventDispatcher: the listener is already registered");
        return;
    }
    listener->m_node = node;
    listener->m_fixedPriority = 0;
    // A listener added to a node that is not running starts paused, and stays so until
    // resumeEventListenersForTarget() is called for that node.
    listener->m_paused = !node->isRunning();
    listener->m_registered = true;
    m_impl->listeners.emplace_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener) return;
    // Zero is also the value given to scene-graph listeners, so no fixed listener may use it.
    if (priority == 0) {
        log("EventDispatcher: fixed priority 0 is reserved for the scene graph; listener not added");
        return;
    }
    if (listener->m_registered) {
        log("EventDispatcher: the listener is already registered");
        return;
    }
    listener->m_node = nullptr;
    listener->m_fixedPriority = priority;
    // Clears any pause left from an earlier registration, since pausing works by node and this
    // listener has none.
    listener->m_paused = false;
    listener->m_registered = true;
    m_impl->listeners.emplace_back(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(
    const std::string& name, const std::function<void(EventCustom*)>& callback) {
    EventListenerCustom* listener = EventListenerCustom::create(name, callback);
    // Priority 1 puts these after the scene-graph listeners; among themselves they are called in
    // registration order.
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->m_registered) return;
    // Keep it alive to the end of this function; a dispatch in progress holds its own reference.
    RefPtr<EventListener> keep(listener);
    // Cleared before anything else, so that a dispatch in progress skips this listener when it
    // reaches it.
    listener->m_registered = false;
    listener->m_node = nullptr;
    // Only touch listeners have claims, and the cast is valid for that kind alone.
    if (listener->getKind() == EventListener::Kind::TOUCH_ONE_BY_ONE)
        m_impl->dropClaims(static_cast<TouchListener*>(listener));
    auto& all = m_impl->listeners;
    all.erase(std::remove_if(all.begin(), all.end(),
                             [&](const RefPtr<EventListener>& l) { return l.get() == listener; }),
              all.end());
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    // Matches are gathered first because removeEventListener() erases from the list being walked,
    // which would invalidate the iteration.
    std::vector<RefPtr<EventListener>> matching;
    for (const auto& l : m_impl->listeners) {
        if (l->m_node == node) matching.push_back(l);
    }
    for (auto& l : matching) removeEventListener(l.get());
    if (recursive) {
        for (Node* child : node->getChildren()) removeEventListenersForTarget(child, true);
    }
}

void EventDispatcher::removeCustomEventListeners(const std::string& name) {
    // Collected before removal for the same reason as in removeEventListenersForTarget().
    std::vector<RefPtr<EventListener>> matching;
    for (const auto& l : m_impl->listeners) {
        if (l->getKind() == EventListener::Kind::CUSTOM &&
            static_cast<EventListenerCustom*>(l.get())->getEventName() == name)
            matching.push_back(l);
    }
    for (auto& l : matching) removeEventListener(l.get());
}

void EventDispatcher::removeAllEventListeners() {
    // Works from a copy, as each removal changes the dispatcher's own list.
    std::vector<RefPtr<EventListener>> all = m_impl->listeners;
    for (auto& l : all) removeEventListener(l.get());
}

// Pausing leaves touch claims in place: a paused claimer misses moves, but hears of the touch
// again if it is resumed before the touch ends.
void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    for (const auto& l : m_impl->listeners) {
        if (l->m_node == node) l->m_paused = true;
    }
    if (recursive) {
        for (Node* child : node->getChildren()) pauseEventListenersForTarget(child, true);
    }
}

// Clears only the paused flag; canReceive() still requires the listener to be enabled and its node
// to be running.
void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    for (const auto& l : m_impl->listeners) {
        if (l->m_node == node) l->m_paused = false;
    }
    if (recursive) {
        for (Node* child : node->getChildren()) resumeEventListenersForTarget(child, true);
    }
}

bool EventDispatcher::hasListener(EventListener* listener) const {
    // The flag is enough without a search, since adding and removing change it together with the
    // list.
    return listener && listener->m_registered;
}

// --- generic events -------------------------------------------------------------------------

void EventDispatcher::dispatchEvent(Event* event) {
    if (!m_enabled || !event) return;
    switch (event->getType()) {
    case Event::Type::TOUCH: {
        auto* te = static_cast<EventTouch*>(event);
        // Only ids and locations are taken from the event. The touch functions below look up or
        // create their own Touch and send their own EventTouch, so listeners never see the one
        // passed in.
        std::vector<std::pair<int, Vec2>> touches;
        for (Touch* t : te->getTouches()) {
            if (t) touches.emplace_back(t->getId(), t->getLocation());
        }
        switch (te->getEventCode()) {
        case EventTouch::EventCode::BEGAN:
            dispatchTouchesBegan(touches);
            break;
        case EventTouch::EventCode::MOVED:
            dispatchTouchesMoved(touches);
            break;
        case EventTouch::EventCode::ENDED:
            dispatchTouchesEnded(touches);
            break;
        case EventTouch::EventCode::CANCELLED:
            dispatchTouchesCancelled(touches);
            break;
        }
        break;
    }
    case Event::Type::KEYBOARD: {
        auto* ke = static_cast<EventKeyboard*>(event);
        // The list is fixed before the first callback: a listener added by a callback waits for
        // the next event, and one removed is skipped by canReceive().
        for (auto& l : m_impl->ordered(EventListener::Kind::KEYBOARD, nullptr)) {
            if (!Impl::canReceive(l.get())) continue;
            auto* kl = static_cast<EventListenerKeyboard*>(l.get());
            ke->setCurrentTarget(kl->getSceneGraphNode());
            RefPtr<Node> keepNode(kl->getSceneGraphNode());
            if (ke->isPressed()) {
                if (kl->onKeyPressed) kl->onKeyPressed(ke->getKeyCode(), ke);
            } else {
                if (kl->onKeyReleased) kl->onKeyReleased(ke->getKeyCode(), ke);
            }
            // Checked after the callback, so the listener that stops the event is the last to get
            // it.
            if (ke->isStopped()) break;
        }
        break;
    }
    case Event::Type::CUSTOM: {
        auto* ce = static_cast<EventCustom*>(event);
        // The name is passed as a filter, so only listeners of exactly this name are ordered and
        // called.
        for (auto& l : m_impl->ordered(EventListener::Kind::CUSTOM, &ce->getEventName())) {
            if (!Impl::canReceive(l.get())) continue;
            auto* cl = static_cast<EventListenerCustom*>(l.get());
            ce->setCurrentTarget(cl->getSceneGraphNode());
            RefPtr<Node> keepNode(cl->getSceneGraphNode());
            if (cl->onEvent) cl->onEvent(ce);
            if (ce->isStopped()) break;
        }
        break;
    }
    }
    // The nodes are no longer held at this point, so a caller that keeps the event must not find
    // an old target in it.
    event->setCurrentTarget(nullptr);
}

void EventDispatcher::dispatchCustomEvent(const std::string& name, void* userData) {
    // The event lives on the stack and delivery finishes before the return, so userData need only
    // last for this call and a listener must not keep the event pointer.
    EventCustom event(name);
    event.setUserData(userData);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchKey(KeyCode code, bool pressed) {
    EventKeyboard event(code, pressed);
    dispatchEvent(&event);
}

// --- touches --------------------------------------------------------------------------------

void EventDispatcher::dispatchTouchesBegan(const std::vector<std::pair<int, Vec2>>& touches) {
    if (!m_enabled) return;
    for (const auto& [id, location] : touches) {
        // A finger that goes down again without having come up: the old touch is over.
        if (m_impl->touches.count(id))
            dispatchTouchesCancelled({{id, m_impl->touches[id].touch->getLocation()}});

        RefPtr<Touch> touch(new Touch());
        touch->release();  // the RefPtr holds the only reference
        touch->setTouchInfo(id, location);
        // Entered before any listener is called, so that a callback can already cancel this touch.
        m_impl->touches[id].touch = touch;

        EventTouch event;
        event.setEventCode(EventTouch::EventCode::BEGAN);
        event.setTouches({touch.get()});
        for (auto& l : m_impl->ordered(EventListener::Kind::TOUCH_ONE_BY_ONE, nullptr)) {
            if (!Impl::canReceive(l.get())) continue;
            auto* tl = static_cast<TouchListener*>(l.get());
            if (!tl->onTouchBegan) continue;
            event.setCurrentTarget(tl->getSceneGraphNode());
            RefPtr<Node> keepNode(tl->getSceneGraphNode());
            const bool claimed = tl->onTouchBegan(touch.get(), &event);
            // The callback may have ended this touch (cancelAllTouches) or removed the listener.
            auto it = m_impl->touches.find(id);
            // Comparing the touch as well as the id catches a callback that ended this touch and
            // began another with the same id; without it the claim would go to the wrong touch.
            if (it == m_impl->touches.end() || it->second.touch.get() != touch.get()) break;
            // Both records are written together. A listener that removed itself in its callback
            // gets no claim, even if it returned true.
            if (claimed && tl->isRegistered()) {
                it->second.claimers.emplace_back(tl);
                tl->m_claimed.push_back(touch.get());
                // Swallowing counts only for a claimed touch. If the front listener returns false,
                // the next one is still asked; if it claims and swallows, those behind it never
                // hear of this touch.
                if (tl->isSwallowTouches()) break;
            }
            if (event.isStopped()) break;
        }
    }
}

void EventDispatcher::dispatchTouchesMoved(const std::vector<std::pair<int, Vec2>>& touches) {
    if (!m_enabled) return;
    for (const auto& [id, location] : touches) {
        auto it = m_impl->touches.find(id);
        // Moves for an id that is not down are ignored.
        if (it == m_impl->touches.end()) continue;
        // Held here because a callback may end the touch and erase its entry from the map.
        RefPtr<Touch> touch = it->second.touch;
        touch->moveTo(location);
        EventTouch event;
        event.setEventCode(EventTouch::EventCode::MOVED);
        event.setTouches({touch.get()});
        // A copy, since removing a listener in a callback erases from the entry's own claimers.
        const auto claimers = it->second.claimers;
        for (const auto& tl : claimers) {
            // A listener removed by an earlier callback has dropped its claim.
            if (std::find(tl->m_claimed.begin(), tl->m_claimed.end(), touch.get()) == tl->m_claimed.end())
                continue;
            if (!Impl::canReceive(tl.get()) || !tl->onTouchMoved) continue;
            event.setCurrentTarget(tl->getSceneGraphNode());
            RefPtr<Node> keepNode(tl->getSceneGraphNode());
            tl->onTouchMoved(touch.get(), &event);
            if (event.isStopped()) break;
        }
    }
}

void EventDispatcher::dispatchTouchesEnded(const std::vector<std::pair<int, Vec2>>& touches) {
    if (!m_enabled) return;
    for (const auto& [id, location] : touches) {
        // finish() tells the claimers and forgets the touch, so the id is free for a new one.
        m_impl->finish(id, location, EventTouch::EventCode::ENDED);
    }
}

void EventDispatcher::dispatchTouchesCancelled(const std::vector<std::pair<int, Vec2>>& touches) {
    if (!m_enabled) return;
    for (const auto& [id, location] : touches) {
        // Same path as an ended touch, but the claimers get onTouchCancelled instead.
        m_impl->finish(id, location, EventTouch::EventCode::CANCELLED);
    }
}

void EventDispatcher::cancelAllTouches() {
    // The ids are copied out first, because finish() erases entries from the map. Each touch is
    // cancelled at its last known location.
    std::vector<std::pair<int, Vec2>> down;
    for (const auto& entry : m_impl->touches)
        down.emplace_back(entry.first, entry.second.touch->getLocation());
    dispatchTouchesCancelled(down);
}

}  // namespace stage
