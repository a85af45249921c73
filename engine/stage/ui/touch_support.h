// Helpers shared by the touchable UI nodes (menu, scroll view, widgets): the visibility walk a
// touch-began check needs, and registering a node's own one-by-one listener while it runs.
// Listeners are registered on enter and removed on exit, so a node that leaves the scene can
// never be reached through a listener that outlives it.
#pragma once

#include "stage/base/ref_ptr.h"
#include "stage/scene/event_listener.h"

namespace stage {

class Node;

namespace ui_support {

// True when the node and every ancestor up to the root are visible.
bool isVisibleInTree(const Node* node);

// Holds a node's own touch listener and keeps it registered exactly while wanted and running.
class OwnTouchListener {
public:
    EventListenerTouchOneByOne* get() const { return m_listener.get(); }
    void set(EventListenerTouchOneByOne* listener) { m_listener = listener; }
    // Registers at scene-graph priority of `node` (when it is running and the listener is
    // wanted) or removes it.
    void attach(Node* node);
    void detach();
    // Drops the listener for good (a parent forwards touches instead).
    void discard();
    void setWanted(bool wanted, Node* node);
    bool isWanted() const { return m_wanted; }

private:
    RefPtr<EventListenerTouchOneByOne> m_listener;
    bool m_wanted = true;
};

}  // namespace ui_support
}  // namespace stage
