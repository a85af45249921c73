/*
 * Keeps one engine key listener registered and turns each release of the back key into calls on a
 * list of plain pointers. The listener is checked when the dispatcher is built and again at each
 * addDelegate, so one dropped by the engine returns with the next receiver added, not before.
 * Dispatch reads a copy of the list from its end and checks each entry against the live list.
 */
#include "Depends/extend/KDKeyboardDispatcher.h"

#include <algorithm>

namespace kids {

namespace {
constexpr int kListenerPriority = 1;
}

KDKeyboardDispatcher* KDKeyboardDispatcher::getInstance() {
    static KDKeyboardDispatcher* instance = new KDKeyboardDispatcher();  // lives for the process
    return instance;
}

KDKeyboardDispatcher::KDKeyboardDispatcher() {
    m_pKeyListener = stage::EventListenerKeyboard::create();
    m_pKeyListener->onKeyReleased = [this](stage::KeyCode code, stage::Event*) {
        if (code == stage::KeyCode::KEY_BACK) onKeyBackClicked();
    };
    ensureListener();
}

KDKeyboardDispatcher::~KDKeyboardDispatcher() {
    stage::EventDispatcher* events = stage::Director::getInstance()->getEventDispatcher();
    // The listener's callback holds a bare `this`, so it has to leave the engine before the object
    // goes.
    if (events && m_pKeyListener && events->hasListener(m_pKeyListener)) {
        events->removeEventListener(m_pKeyListener);
    }
}

void KDKeyboardDispatcher::ensureListener() {
    stage::EventDispatcher* events = stage::Director::getInstance()->getEventDispatcher();
    if (events && !events->hasListener(m_pKeyListener)) {
        events->addEventListenerWithFixedPriority(m_pKeyListener, kListenerPriority);
    }
}

void KDKeyboardDispatcher::addDelegate(KDKeyboardDispatcherDelegate* delegate) {
    ensureListener();
    m_vDelegates.push_back(delegate);
}

void KDKeyboardDispatcher::removeDelegate(KDKeyboardDispatcherDelegate* delegate) {
    auto it = std::find(m_vDelegates.begin(), m_vDelegates.end(), delegate);
    if (it != m_vDelegates.end()) m_vDelegates.erase(it);
}

void KDKeyboardDispatcher::onKeyBackClicked() {
    // A receiver may add or remove receivers while it answers; walk a snapshot and ask only
    // those still registered, so a removed (perhaps destroyed) one is never called.
    const std::vector<KDKeyboardDispatcherDelegate*> snapshot = m_vDelegates;
    // With A, B and C added in that order, C is asked first; if it removes B and returns false, B
    // is skipped and A is next. A receiver added meanwhile waits for the next key.
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        KDKeyboardDispatcherDelegate* delegate = *it;
        if (!delegate) continue;
        if (std::find(m_vDelegates.begin(), m_vDelegates.end(), delegate) == m_vDelegates.end()) {
            continue;
        }
        if (delegate->onKeyReleased()) return;
    }
}

}  // namespace kids
