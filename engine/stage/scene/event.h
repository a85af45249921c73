// Events delivered by the event dispatcher.
#pragma once

#include <string>
#include <vector>

#include "stage/base/ref.h"

namespace stage {

// Carries what happened from the dispatcher to the listeners. The base class holds a type tag and
// the state of one delivery, and each subclass adds its own data and passes its own tag. The
// dispatcher picks the static_cast from that tag, so a subclass must pass the tag that matches its
// class.
class Node;
class Touch;

class Event : public Ref {
public:
    enum class Type { TOUCH, KEYBOARD, CUSTOM };
    explicit Event(Type type) : m_type(type) {}
    Type getType() const { return m_type; }
    // Stops delivery to the listeners after the current one.
    void stopPropagation() { m_stopped = true; }
    bool isStopped() const { return m_stopped; }
    // The node of the scene-graph listener currently receiving the event, if any.
    Node* getCurrentTarget() const { return m_currentTarget; }
    void setCurrentTarget(Node* n) { m_currentTarget = n; }

private:
    Type m_type;
    bool m_stopped = false;
    // A plain pointer that does not retain the node; the dispatcher holds the node during each
    // callback and resets this on its own events' way out.
    Node* m_currentTarget = nullptr;
};

class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };
    EventTouch() : Event(Type::TOUCH) {}
    EventCode getEventCode() const { return m_code; }
    void setEventCode(EventCode c) { m_code = c; }
    const std::vector<Touch*>& getTouches() const { return m_touches; }
    void setTouches(const std::vector<Touch*>& t) { m_touches = t; }

private:
    EventCode m_code = EventCode::BEGAN;
    // The touches are not retained, so whoever fills the list must keep them alive while the event
    // is in use.
    std::vector<Touch*> m_touches;
};

// Key codes. The back key and Escape share code 6.
enum class KeyCode : int {
    KEY_NONE = 0,
    KEY_BACK = 6,
    // Equal to KEY_BACK, so a switch cannot have a case for both.
    KEY_ESCAPE = 6,
    KEY_ENTER = 35,
    KEY_SPACE = 59,
    KEY_MENU = 15,
    KEY_OTHER = 1000,
};

class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode code, bool pressed) : Event(Type::KEYBOARD), m_code(code), m_pressed(pressed) {}
    KeyCode getKeyCode() const { return m_code; }
    bool isPressed() const { return m_pressed; }

private:
    KeyCode m_code;
    bool m_pressed;
};

class EventCustom : public Event {
public:
    explicit EventCustom(const std::string& name) : Event(Type::CUSTOM), m_name(name) {}
    const std::string& getEventName() const { return m_name; }
    void setUserData(void* data) { m_userData = data; }
    void* getUserData() const { return m_userData; }

private:
    std::string m_name;
    // Not owned: the event neither copies nor frees it.
    void* m_userData = nullptr;
};

}  // namespace stage
