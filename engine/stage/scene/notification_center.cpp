/*
 * Keeps one process-wide list of observers and calls those registered under a posted name. A
 * callback may post again, so m_posting counts the posts in progress. While it is above zero,
 * removal only marks entries and the list is not shortened; the outermost post erases the marked
 * entries when it ends.
 */
#include "stage/scene/notification_center.h"

#include <algorithm>

namespace stage {

// Created on first use and never deleted, so it stays usable while other static objects are being
// destroyed.
NotificationCenter* NotificationCenter::getInstance() {
    static NotificationCenter* center = new NotificationCenter();
    return center;
}

void NotificationCenter::addObserver(void* target, const Callback& callback, const std::string& name) {
    // One registration per (target, name): registering again would make the observer hear
    // every notification twice.
    for (const Observer& o : m_observers) {
        // A marked entry is not a duplicate, so a target removed during a post can register again
        // at once.
        if (!o.removed && o.target == target && o.name == name) return;
    }
    m_observers.push_back(Observer{target, callback, name, false});
}

void NotificationCenter::removeObserver(void* target, const std::string& name) {
    for (Observer& o : m_observers) {
        if (!o.removed && o.target == target && o.name == name) o.removed = true;
    }
    // Erasing during a post would shift later entries under the index that postNotification is
    // looping with.
    if (m_posting == 0) {
        m_observers.erase(std::remove_if(m_observers.begin(), m_observers.end(),
                                         [](const Observer& o) { return o.removed; }),
                          m_observers.end());
    }
}

int NotificationCenter::removeAllObservers(void* target) {
    int count = 0;
    for (Observer& o : m_observers) {
        if (!o.removed && o.target == target) {
            o.removed = true;
            ++count;
        }
    }
    if (m_posting == 0) {
        m_observers.erase(std::remove_if(m_observers.begin(), m_observers.end(),
                                         [](const Observer& o) { return o.removed; }),
                          m_observers.end());
    }
    return count;
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    ++m_posting;
    // Observers added by a callback hear the next notification, not this one. Each callback is
    // copied before the call because the list may grow (and move) while it runs.
    const size_t count = m_observers.size();
    // The removed mark is read just before each call, so an observer removed by an earlier
    // callback of this post is not called.
    for (size_t i = 0; i < count; ++i) {
        if (m_observers[i].removed || m_observers[i].name != name) continue;
        Callback callback = m_observers[i].callback;
        if (callback) callback(object);
    }
    if (--m_posting == 0) {
        m_observers.erase(std::remove_if(m_observers.begin(), m_observers.end(),
                                         [](const Observer& o) { return o.removed; }),
                          m_observers.end());
    }
}

int NotificationCenter::getObserverCount(const std::string& name) const {
    int count = 0;
    for (const Observer& o : m_observers) {
        if (!o.removed && o.name == name) ++count;
    }
    return count;
}

}  // namespace stage
