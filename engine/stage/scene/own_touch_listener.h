// A node's own one-by-one touch listener, registered at the scene-graph priority of a node
// exactly while that node runs (and the listener is wanted): attach on enter, detach on exit,
// and a node destroyed while still registered leaves no listener that calls back into it.
// Menus, scroll views, widgets and the game's touchable nodes all hold their listener this way.
// It does NOT decide who gets a touch: the event dispatcher does, by drawing order.
#pragma once

#include "stage/base/ref_ptr.h"
#include "stage/scene/event_listener.h"

namespace stage {

class Node;

class OwnTouchListener {
public:
    OwnTouchListener() = default;
    OwnTouchListener(const OwnTouchListener&) = delete;
    OwnTouchListener& operator=(const OwnTouchListener&) = delete;
    ~OwnTouchListener() { detach(); }

    // A fresh listener (any earlier one is detached and dropped) for the owner to give its
    // handlers; swallowing claims the touches it begins.
    EventListenerTouchOneByOne* create(bool swallowTouches);
    EventListenerTouchOneByOne* get() const { return m_listener.get(); }
    void set(EventListenerTouchOneByOne* listener) { m_listener = listener; }
    // Registers at scene-graph priority of `node` (when it is running and the listener is
    // wanted) or removes it.
    void attach(Node* node);
    // Registers at a fixed priority (not 0) instead, when wanted; the owner decides when.
    void attachAtFixedPriority(int priority);
    void detach();
    // Drops the listener for good (a parent forwards touches instead).
    void discard();
    void setWanted(bool wanted, Node* node);
    bool isWanted() const { return m_wanted; }

private:
    RefPtr<EventListenerTouchOneByOne> m_listener;
    bool m_wanted = true;
};

}  // namespace stage
