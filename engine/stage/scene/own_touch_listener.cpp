/*
 * Ties one touch listener to the event dispatcher, with m_wanted gating both ways of registering
 * it. Both attach methods ask the dispatcher first, so repeated calls do not register the listener
 * twice.
 */
#include "stage/scene/own_touch_listener.h"

#include <functional>  // event_dispatcher.h uses std::function

#include "stage/scene/director.h"
#include "stage/scene/event_dispatcher.h"
#include "stage/scene/event_listener.h"
#include "stage/scene/node.h"

namespace stage {

EventListenerTouchOneByOne* OwnTouchListener::create(bool swallowTouches) {
    discard();
    m_listener = EventListenerTouchOneByOne::create();
    m_listener->setSwallowTouches(swallowTouches);
    return m_listener.get();
}

void OwnTouchListener::attach(Node* node) {
    // A node that is not running is left unregistered, so the owner has to call this again once
    // the node runs.
    if (!m_listener || !m_wanted || !node->isRunning()) return;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (!dispatcher->hasListener(m_listener.get()))
        dispatcher->addEventListenerWithSceneGraphPriority(m_listener.get(), node);
}

void OwnTouchListener::attachAtFixedPriority(int priority) {
    if (!m_listener || !m_wanted) return;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (!dispatcher->hasListener(m_listener.get()))
        dispatcher->addEventListenerWithFixedPriority(m_listener.get(), priority);
}

void OwnTouchListener::detach() {
    if (!m_listener) return;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (dispatcher->hasListener(m_listener.get())) dispatcher->removeEventListener(m_listener.get());
}

void OwnTouchListener::discard() {
    // Detaching comes first because detach needs the pointer to find the registration.
    detach();
    m_listener = nullptr;
}

void OwnTouchListener::setWanted(bool wanted, Node* node) {
    // Stored before attach, which reads it; node is used only when wanted is true.
    m_wanted = wanted;
    if (wanted)
        attach(node);
    else
        detach();
}

}  // namespace stage
