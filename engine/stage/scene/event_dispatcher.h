// Delivers touches, keys and custom events to listeners.
// Order for touches: fixed-priority listeners with a negative priority (lower first), then
// scene-graph listeners from the front-most drawn node to the back (exactly the reverse of the
// drawing order; only nodes of the running scene), then fixed priority >= 1.  Listeners of
// nodes that are not running, or paused, get nothing; visibility is not checked here (the
// listener's own began callback decides). Adding or removing listeners inside a callback is
// safe: additions take part from the next event, removals at once.
// It does NOT read the window: the view hands it touches already in world coordinates, and the
// director tells it which scene is running.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "stage/base/ref_ptr.h"
#include "stage/base/types.h"
#include "stage/scene/event.h"

namespace stage {

class EventListener;
class EventListenerCustom;
class Node;
class Touch;

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // priority must not be 0 (0 is the scene graph's place).
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    EventListenerCustom* addCustomEventListener(const std::string& name,
                                                const std::function<void(EventCustom*)>& callback);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& name);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);
    bool hasListener(EventListener* listener) const;
    void setEnabled(bool on) { m_enabled = on; }
    bool isEnabled() const { return m_enabled; }

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& name, void* userData = nullptr);

    // Touch input in world coordinates, as the GL view delivers it (ids are the finger ids).
    void dispatchTouchesBegan(const std::vector<std::pair<int, Vec2>>& touches);
    void dispatchTouchesMoved(const std::vector<std::pair<int, Vec2>>& touches);
    void dispatchTouchesEnded(const std::vector<std::pair<int, Vec2>>& touches);
    void dispatchTouchesCancelled(const std::vector<std::pair<int, Vec2>>& touches);
    void dispatchKey(KeyCode code, bool pressed);
    // Cancels every touch that is down (used when a window loses focus).
    void cancelAllTouches();
    // The scene on screen, handed in by the director whenever it changes: scene-graph
    // listeners take part only while their node is in it. Not owned.
    void setRunningScene(Node* scene);

private:
    struct Impl;
    Impl* m_impl;
    bool m_enabled = true;
};

}  // namespace stage
