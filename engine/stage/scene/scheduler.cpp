#include "stage/scene/scheduler.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_set>
#include <vector>

#include "stage/base/ref_ptr.h"
#include "stage/scene/node.h"

namespace stage {

namespace {

// Sums of 1/60 s steps drift below the exact value; without slack a 1 s timer would fire a
// frame late.
constexpr float kTolerance = 1e-4f;

struct Timer {
    void* target = nullptr;
    std::string key;
    Scheduler::Callback callback;
    float interval = 0;
    float delay = 0;
    unsigned int repeat = 0;  // extra firings after the first
    unsigned int fired = 0;
    float elapsed = 0;
    bool firstTick = true;
    bool useDelay = false;
    bool removed = false;
};

struct UpdateEntry {
    Node* node = nullptr;
    int priority = 0;
    bool removed = false;
};

}  // namespace

struct Scheduler::Impl {
    // Timers live behind pointers so a callback that runs keeps its own storage while others are
    // added; removed entries are only erased when no update is in progress.
    std::vector<std::unique_ptr<Timer>> timers;
    std::vector<UpdateEntry> updates;         // sorted by priority, stable
    std::vector<UpdateEntry> pendingUpdates;  // added during an update
    std::unordered_set<void*> paused;
    int updating = 0;

    Timer* findTimer(const std::string& key, void* target) const {
        for (const auto& t : timers) {
            if (!t->removed && t->target == target && t->key == key) return t.get();
        }
        return nullptr;
    }

    void insertUpdate(const UpdateEntry& entry) {
        auto pos = std::upper_bound(updates.begin(), updates.end(), entry.priority,
                                    [](int p, const UpdateEntry& e) { return p < e.priority; });
        updates.insert(pos, entry);
    }

    void compact() {
        timers.erase(std::remove_if(timers.begin(), timers.end(),
                                    [](const std::unique_ptr<Timer>& t) { return t->removed; }),
                     timers.end());
        updates.erase(
            std::remove_if(updates.begin(), updates.end(), [](const UpdateEntry& e) { return e.removed; }),
            updates.end());
        for (const UpdateEntry& e : pendingUpdates) {
            if (!e.removed) insertUpdate(e);
        }
        pendingUpdates.clear();
    }
};

Scheduler::Scheduler() : m_impl(new Impl) {}

Scheduler::~Scheduler() { delete m_impl; }

void Scheduler::schedule(const Callback& callback, void* target, float interval, unsigned int repeat,
                         float delay, bool paused, const std::string& key) {
    if (!callback || !target) return;
    // Replacing marks the old timer removed instead of overwriting it, because the old callback
    // may be the one running right now.
    if (Timer* old = m_impl->findTimer(key, target)) old->removed = true;
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->key = key;
    timer->callback = callback;
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->useDelay = timer->delay > 0;
    timer->repeat = repeat;
    m_impl->timers.push_back(std::move(timer));
    if (paused) m_impl->paused.insert(target);
    if (m_impl->updating == 0) m_impl->compact();
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (Timer* t = m_impl->findTimer(key, target)) t->removed = true;
    if (m_impl->updating == 0) m_impl->compact();
}

void Scheduler::unscheduleAllForTarget(void* target) {
    for (auto& t : m_impl->timers) {
        if (t->target == target) t->removed = true;
    }
    unscheduleUpdate(static_cast<Node*>(target));
}

bool Scheduler::isScheduled(const std::string& key, void* target) const {
    return m_impl->findTimer(key, target) != nullptr;
}

void Scheduler::scheduleUpdate(Node* node, int priority, bool paused) {
    if (!node) return;
    unscheduleUpdate(node);
    UpdateEntry entry{node, priority, false};
    if (m_impl->updating > 0) {
        m_impl->pendingUpdates.push_back(entry);
    } else {
        m_impl->insertUpdate(entry);
    }
    if (paused) m_impl->paused.insert(node);
}

void Scheduler::unscheduleUpdate(Node* node) {
    for (auto& e : m_impl->updates) {
        if (e.node == node) e.removed = true;
    }
    for (auto& e : m_impl->pendingUpdates) {
        if (e.node == node) e.removed = true;
    }
    if (m_impl->updating == 0) m_impl->compact();
}

void Scheduler::pauseTarget(void* target) {
    if (target) m_impl->paused.insert(target);
}

void Scheduler::resumeTarget(void* target) { m_impl->paused.erase(target); }

bool Scheduler::isTargetPaused(void* target) const { return m_impl->paused.count(target) > 0; }

void Scheduler::setSystemUpdate(const Callback& callback) { m_systemUpdate = callback; }

void Scheduler::update(float dt) {
    dt *= m_timeScale;
    Impl& s = *m_impl;
    ++s.updating;

    if (m_systemUpdate) m_systemUpdate(dt);

    // Per-frame updates. Entries added meanwhile wait for the next frame.
    for (size_t i = 0; i < s.updates.size(); ++i) {
        if (s.updates[i].removed || s.paused.count(s.updates[i].node)) continue;
        // Keep the node alive through its own update, which may remove it from the scene.
        RefPtr<Node> node(s.updates[i].node);
        node->update(dt);
    }

    // Timers: only those that existed when the frame began take part in it.
    const size_t count = s.timers.size();
    for (size_t i = 0; i < count; ++i) {
        Timer* t = s.timers[i].get();
        if (t->removed || s.paused.count(t->target)) continue;
        // The first step counts as time zero: it is the frame in which the timer was made.
        if (t->firstTick) {
            t->firstTick = false;
            t->elapsed = 0;
        } else {
            t->elapsed += dt;
        }
        const float due = t->useDelay ? t->delay : t->interval;
        if (t->elapsed + kTolerance < due) continue;
        const float since = t->elapsed;
        t->elapsed -= due;
        // An every-frame timer (interval 0) starts counting afresh after each firing, so that
        // its callback gets the time since the last frame and not the time since it began.
        if (t->elapsed < 0 || t->interval <= 0) t->elapsed = 0;
        // At most one firing per frame: a long frame must not fire a burst.
        if (t->interval > 0 && t->elapsed >= t->interval) t->elapsed = std::fmod(t->elapsed, t->interval);
        t->useDelay = false;
        ++t->fired;
        if (t->repeat != kRepeatForever && t->fired > t->repeat) t->removed = true;
        t->callback(since);
    }

    --s.updating;
    if (s.updating == 0) s.compact();
}

}  // namespace stage
