/*
 * Builds the three kinds of listener and hands each out autoreleased, so a listener lives on only
 * if something retains it, as the dispatcher does during registration. Callers set the touch and
 * key callbacks themselves after creation.
 */
#include "stage/scene/event_listener.h"

namespace stage {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new EventListenerTouchOneByOne();
    listener->autorelease();
    return listener;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* listener = new EventListenerKeyboard();
    listener->autorelease();
    return listener;
}

EventListenerCustom* EventListenerCustom::create(const std::string& name,
                                                 const std::function<void(EventCustom*)>& callback) {
    auto* listener = new EventListenerCustom();
    listener->m_name = name;
    listener->onEvent = callback;
    listener->autorelease();
    return listener;
}

}  // namespace stage
