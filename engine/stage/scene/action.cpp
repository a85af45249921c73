#include "stage/scene/action.h"

#include <algorithm>

namespace stage {

namespace {
// Matches the scheduler: sums of 1/60 s steps fall a hair short of the exact duration.
constexpr float kTolerance = 1e-4f;
}  // namespace

void Action::startWithTarget(Node* target) {
    m_originalTarget = target;
    m_target = target;
}

// A stopped action has no target; composite actions check this after every child step so that
// a child which stops its own action (a call that removes the node) ends the whole chain.
void Action::stop() { m_target = nullptr; }

bool Action::isDone() const { return true; }

void Action::update(float) {}

bool ActionInterval::initWithDuration(float d) {
    m_duration = std::max(0.0f, d);
    m_elapsed = 0;
    m_firstTick = true;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_elapsed = 0;
    m_firstTick = true;
}

void ActionInterval::step(float dt) {
    // The first step counts as time zero: it is the frame in which the action was started.
    if (m_firstTick) {
        m_firstTick = false;
        m_elapsed = 0;
    } else {
        m_elapsed += dt;
    }
    const float t = isDone() ? 1.0f : std::min(1.0f, m_elapsed / m_duration);
    update(t);
}

bool ActionInterval::isDone() const { return !m_firstTick && m_elapsed + kTolerance >= m_duration; }

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_done = false;
}

void ActionInstant::step(float) {
    m_done = true;
    update(1);
}

}  // namespace stage
