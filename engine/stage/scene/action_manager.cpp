#include "stage/scene/action_manager.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "stage/base/log.h"
#include "stage/base/ref_ptr.h"
#include "stage/scene/action.h"
#include "stage/scene/node.h"

namespace stage {

namespace {

struct Entry {
    RefPtr<Action> action;
    Node* target = nullptr;  // not retained: a node removes its actions when it is destroyed
    bool removed = false;
};

}  // namespace

struct ActionManager::Impl {
    std::vector<Entry> entries;  // in the order the actions were started
    std::unordered_set<const Node*> paused;
    int updating = 0;

    // Stops the entry's action and drops it (or marks it, while an update walks the list).
    void remove(size_t i) {
        Entry& e = entries[i];
        if (e.removed) return;
        e.removed = true;
        RefPtr<Action> action = e.action;
        action->stop();
        if (updating == 0) compact();
    }

    void compact() {
        entries.erase(
            std::remove_if(entries.begin(), entries.end(), [](const Entry& e) { return e.removed; }),
            entries.end());
    }
};

ActionManager::ActionManager() : m_impl(new Impl) {}

ActionManager::~ActionManager() { delete m_impl; }

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    for (const Entry& e : m_impl->entries) {
        if (!e.removed && e.action.get() == action) {
            log("ActionManager: the action is already running");
            return;
        }
    }
    m_impl->entries.push_back(Entry{RefPtr<Action>(action), target, false});
    if (paused) m_impl->paused.insert(target);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    for (size_t i = 0; i < m_impl->entries.size(); ++i) {
        if (!m_impl->entries[i].removed && m_impl->entries[i].action.get() == action) {
            m_impl->remove(i);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (tag == Action::kInvalidTag) return;
    for (size_t i = 0; i < m_impl->entries.size(); ++i) {
        const Entry& e = m_impl->entries[i];
        if (!e.removed && e.target == target && e.action->getTag() == tag) {
            m_impl->remove(i);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    if (tag == Action::kInvalidTag) return;
    // Stopping one action may remove others; indices stay valid because removal only marks
    // while this loop holds the update counter.
    ++m_impl->updating;
    for (size_t i = 0; i < m_impl->entries.size(); ++i) {
        const Entry& e = m_impl->entries[i];
        if (!e.removed && e.target == target && e.action->getTag() == tag) m_impl->remove(i);
    }
    if (--m_impl->updating == 0) m_impl->compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    ++m_impl->updating;
    for (size_t i = 0; i < m_impl->entries.size(); ++i) {
        if (!m_impl->entries[i].removed && m_impl->entries[i].target == target) m_impl->remove(i);
    }
    if (--m_impl->updating == 0) m_impl->compact();
}

void ActionManager::removeAllActions() {
    ++m_impl->updating;
    for (size_t i = 0; i < m_impl->entries.size(); ++i) m_impl->remove(i);
    if (--m_impl->updating == 0) m_impl->compact();
    m_impl->paused.clear();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (tag == Action::kInvalidTag) return nullptr;
    for (const Entry& e : m_impl->entries) {
        if (!e.removed && e.target == target && e.action->getTag() == tag) return e.action.get();
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    size_t n = 0;
    for (const Entry& e : m_impl->entries) {
        if (!e.removed && e.target == target) ++n;
    }
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    if (target) m_impl->paused.insert(target);
}

void ActionManager::resumeTarget(Node* target) { m_impl->paused.erase(target); }

void ActionManager::update(float dt) {
    Impl& s = *m_impl;
    ++s.updating;
    // Actions started during this walk wait for the next frame; stepping them now could loop
    // for ever (a zero delay whose call starts itself again).
    const size_t count = s.entries.size();
    for (size_t i = 0; i < count; ++i) {
        if (s.entries[i].removed || s.paused.count(s.entries[i].target)) continue;
        // Hold the action and its node: a step may stop the action or destroy the node.
        RefPtr<Action> action = s.entries[i].action;
        RefPtr<Node> target(s.entries[i].target);
        action->step(dt);
        if (!s.entries[i].removed && action->isDone()) s.remove(i);
    }
    if (--s.updating == 0) s.compact();
}

}  // namespace stage
