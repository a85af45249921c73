// Per-frame updates and keyed timers. A timer fires on the first frame at which its delay or
// interval has elapsed (elapsed time is compared with a tolerance of 1e-4 s so that sums of
// 1/60 s steps do not slip a frame). Timers are keyed per target; scheduling a key that exists
// replaces its callback and timing. Adding or removing timers from inside a callback is safe.
// The first frame after a timer is made counts as time zero (it is the frame it was made in),
// so a 1 s timer made between frames fires on the 61st frame at 60 frames a second. Timers
// made during an update take part from the next frame. Order within a frame: the system update
// (the director hooks the action manager in here), per-frame updates, then timers.
#pragma once

#include <functional>
#include <string>

namespace stage {

class Node;

class Scheduler {
public:
    using Callback = std::function<void(float dt)>;
    static constexpr unsigned int kRepeatForever = 0xffffffffu;

    Scheduler();
    ~Scheduler();

    // repeat = number of extra firings after the first (0 = fire once).
    void schedule(const Callback& callback, void* target, float interval, unsigned int repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(const Callback& callback, void* target, float interval, bool paused,
                  const std::string& key) {
        schedule(callback, target, interval, kRepeatForever, 0, paused, key);
    }
    void unschedule(const std::string& key, void* target);
    void unscheduleAllForTarget(void* target);
    bool isScheduled(const std::string& key, void* target) const;

    // Calls node->update(dt) every frame, lower priority first.
    void scheduleUpdate(Node* node, int priority, bool paused);
    void unscheduleUpdate(Node* node);

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    void setTimeScale(float scale) { m_timeScale = scale; }
    float getTimeScale() const { return m_timeScale; }

    // Advances every update, timer and (through the action manager's update entry) actions.
    void update(float dt);
    // Called first in every update with the scaled dt (the director passes the action manager).
    void setSystemUpdate(const Callback& callback);

private:
    struct Impl;
    Impl* m_impl;
    float m_timeScale = 1;
    Callback m_systemUpdate;
};

}  // namespace stage
