// Listeners registered with the event dispatcher. A listener is a counted object; the
// dispatcher retains it while registered.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "stage/base/ref.h"
#include "stage/scene/event.h"

namespace stage {

class Node;
class Touch;

class EventListener : public Ref {
public:
    enum class Kind { TOUCH_ONE_BY_ONE, KEYBOARD, CUSTOM };
    Kind getKind() const { return m_kind; }
    void setEnabled(bool on) { m_enabled = on; }
    bool isEnabled() const { return m_enabled; }
    // Scene-graph listeners: the node whose draw order decides the priority.
    Node* getSceneGraphNode() const { return m_node; }
    int getFixedPriority() const { return m_fixedPriority; }
    bool isRegistered() const { return m_registered; }

protected:
    explicit EventListener(Kind k) : m_kind(k) {}
    Kind m_kind;
    bool m_enabled = true;
    bool m_registered = false;
    bool m_paused = false;
    Node* m_node = nullptr;  // not retained
    int m_fixedPriority = 0;
    friend class EventDispatcher;
};

// One listener per touch: onTouchBegan decides whether the listener claims the touch; the
// moves, end and cancel of a claimed touch come only to the listeners that claimed it. With
// swallowing on, a claimed touch is not offered to the listeners after this one.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    void setSwallowTouches(bool on) { m_swallow = on; }
    bool isSwallowTouches() const { return m_swallow; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    EventListenerTouchOneByOne() : EventListener(Kind::TOUCH_ONE_BY_ONE) {}
    bool m_swallow = false;
    std::vector<Touch*> m_claimed;  // touches this listener claimed and that are still down
    friend class EventDispatcher;
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Kind::KEYBOARD) {}
};

class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& name,
                                       const std::function<void(EventCustom*)>& callback);
    const std::string& getEventName() const { return m_name; }
    std::function<void(EventCustom*)> onEvent;

private:
    EventListenerCustom() : EventListener(Kind::CUSTOM) {}
    std::string m_name;
};

}  // namespace stage
