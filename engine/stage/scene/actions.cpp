/*
 * Changes a node's position, scale, rotation, opacity or visibility over time, and combines such
 * changes into chains, groups, repeats and eases. A factory stores the settings, startWithTarget
 * reads the node's current values, and update(t) sets the value for that fraction of the run. The
 * combining actions drive their children themselves: chains, groups and repeats override step()
 * and pass time on, while eases pass a reshaped t to the inner update(). A cleared target marks an
 * action as stopped, so code that has just stepped a child checks m_target again before going on.
 */
#include "stage/scene/actions.h"

#include <algorithm>
#include <cmath>

#include "stage/base/log.h"
#include "stage/scene/node.h"

namespace stage {

namespace {

// Keeps the concrete type, so each create() can return its own class. The reference from new goes
// to the autorelease pool; whoever wants to keep the action must retain it.
template <class T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

// Time an action ran past its end in the step that finished it; the next action in a chain
// starts with it so chains keep their total length.
float overshoot(FiniteTimeAction* action) {
    if (auto* interval = dynamic_cast<ActionInterval*>(action)) {
        // A 0.5 s action that finished at 0.52 s gives 0.02 s. The done test has a tolerance, so
        // an action may also finish at 0.49995 s; the max turns that into 0 instead of a negative
        // time.
        return std::max(0.0f, interval->getElapsed() - interval->getDuration());
    }
    return 0;
}

// Starts `action` and runs its time-zero step, then lets `carry` seconds of it pass.
void startAndCatchUp(FiniteTimeAction* action, Node* target, float carry) {
    action->startWithTarget(target);
    // Uses up the first tick, which counts as time zero whatever dt it gets. Without it the
    // carried seconds would be swallowed.
    action->step(0);
    // An instant is already done here, and a callback run by step(0) may have stopped the action,
    // which leaves it without a target.
    if (carry > 0 && !action->isDone() && action->getTarget()) action->step(carry);
}

// Null entries are dropped, so the factories can read each child's duration unchecked. The RefPtrs
// keep the autoreleased children alive while the combining action holds them.
std::vector<RefPtr<FiniteTimeAction>> holdAll(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<RefPtr<FiniteTimeAction>> held;
    for (FiniteTimeAction* a : actions) {
        if (a) held.emplace_back(a);
    }
    return held;
}

// The cast relies on clone() returning the same kind of action as the original. The raw pointers
// own nothing: the autorelease pool keeps the copies alive until create() takes them through
// holdAll.
std::vector<FiniteTimeAction*> cloneAll(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    std::vector<FiniteTimeAction*> out;
    for (const auto& a : actions) out.push_back(static_cast<FiniteTimeAction*>(a->clone()));
    return out;
}

}  // namespace

// --- MoveTo / MoveBy ------------------------------------------------------------------------

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* a = new MoveTo();
    a->initWithDuration(duration);
    a->m_end = position;
    return autoreleased(a);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start and not at creation, so a MoveTo in a chain begins where the action before
    // it left the node. Run again by Repeat, it starts at its own end and stands still unless
    // something else moved the node.
    m_start = target->getPosition();
}

void MoveTo::update(float t) {
    // Computed from the fixed m_start, so moves made by others during the run are overwritten,
    // unlike in MoveBy.
    if (m_target) m_target->setPosition(m_start + (m_end - m_start) * t);
}

// Goes through create(), so the copy has the settings but not the start value, the progress or the
// tag.
MoveTo* MoveTo::clone() const { return MoveTo::create(m_duration, m_end); }

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* a = new MoveBy();
    a->initWithDuration(duration);
    a->m_delta = delta;
    return autoreleased(a);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both begin at the current position, so update() counts only moves made after this point as
    // someone else's.
    m_start = m_previous = target->getPosition();
}

void MoveBy::update(float t) {
    if (!m_target) return;
    // Moves made by others meanwhile (another MoveBy, a drag) are kept: the action adds its
    // own share on top of wherever the node is now.
    const Vec2 current = m_target->getPosition();
    // With start 0 and delta 100 the node is at 50 when t = 0.5. If a drag takes it to 60, the
    // start shifts to 10, and t = 0.75 gives 10 + 75 = 85.
    m_start += current - m_previous;
    const Vec2 next = m_start + m_delta * t;
    m_target->setPosition(next);
    // Must hold exactly what was just set; otherwise the next update would take the action's own
    // move for a foreign one and add it twice.
    m_previous = next;
}

MoveBy* MoveBy::clone() const { return MoveBy::create(m_duration, m_delta); }

// --- ScaleTo --------------------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    auto* a = new ScaleTo();
    a->initWithDuration(duration);
    a->m_endX = sx;
    a->m_endY = sy;
    return autoreleased(a);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Each axis has its own start: a node scaled 1 by 2 and going to 3 is at 2 by 2.5 halfway.
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!m_target) return;
    m_target->setScaleX(m_startX + (m_endX - m_startX) * t);
    m_target->setScaleY(m_startY + (m_endY - m_startY) * t);
}

ScaleTo* ScaleTo::clone() const { return ScaleTo::create(m_duration, m_endX, m_endY); }

// --- RotateTo / RotateBy --------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* a = new RotateTo();
    a->initWithDuration(duration);
    a->m_end = degrees;
    return autoreleased(a);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
}

void RotateTo::update(float t) {
    if (!m_target) return;
    // The short way round: from 350 to 10 degrees turns by +20, not -340.
    float diff = std::fmod(m_end - m_start, 360.0f);
    // fmod leaves a value between -360 and 360, so one correction is enough to reach -180 to 180.
    // From 0 to 270 this turns by -90; from 0 to 730 it turns only the remaining 10 degrees.
    if (diff > 180) diff -= 360;
    if (diff < -180) diff += 360;
    // The last update sets m_end itself, because start plus diff can be a full turn away from it:
    // 350 + 20 would leave the node at 370 instead of 10.
    m_target->setRotation(t >= 1 ? m_end : m_start + diff * t);
}

RotateTo* RotateTo::clone() const { return RotateTo::create(m_duration, m_end); }

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* a = new RotateBy();
    a->initWithDuration(duration);
    a->m_delta = degrees;
    return autoreleased(a);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
}

void RotateBy::update(float t) {
    // The delta is not reduced, so 720 makes two full turns. m_start stays fixed, so rotation set
    // by others during the run is overwritten.
    if (m_target) m_target->setRotation(m_start + m_delta * t);
}

RotateBy* RotateBy::clone() const { return RotateBy::create(m_duration, m_delta); }

// --- fades ----------------------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* a = new FadeTo();
    a->initWithDuration(duration);
    a->m_to = opacity;
    return autoreleased(a);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // FadeIn and FadeOut inherit this and also begin at the current opacity, so a node already at
    // 255 shows no change under FadeIn.
    m_from = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!m_target) return;
    const float v = float(m_from) + (float(m_to) - float(m_from)) * t;
    // An ease can pass t above 1. Fading from 0 to 255 at t = 1.088 gives about 277, which would
    // wrap to a low opacity in a byte without the clamp.
    m_target->setOpacity(uint8_t(std::lround(std::clamp(v, 0.0f, 255.0f))));
}

FadeTo* FadeTo::clone() const { return FadeTo::create(m_duration, m_to); }

FadeIn* FadeIn::create(float duration) {
    auto* a = new FadeIn();
    a->initWithDuration(duration);
    a->m_to = 255;
    return autoreleased(a);
}

FadeIn* FadeIn::clone() const { return FadeIn::create(m_duration); }

FadeOut* FadeOut::create(float duration) {
    auto* a = new FadeOut();
    a->initWithDuration(duration);
    a->m_to = 0;
    return autoreleased(a);
}

FadeOut* FadeOut::clone() const { return FadeOut::create(m_duration); }

// --- DelayTime, Blink -----------------------------------------------------------------------

DelayTime* DelayTime::create(float duration) {
    auto* a = new DelayTime();
    a->initWithDuration(duration);
    return autoreleased(a);
}

DelayTime* DelayTime::clone() const { return DelayTime::create(m_duration); }

Blink* Blink::create(float duration, int blinks) {
    auto* a = new Blink();
    a->initWithDuration(duration);
    // At least one blink, because update() divides by this count.
    a->m_times = std::max(1, blinks);
    return autoreleased(a);
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_originalVisible = target->isVisible();
}

void Blink::update(float t) {
    // Once the time is up, visibility is left to stop(), which puts back the original state.
    if (!m_target || isDone()) return;
    const float slice = 1.0f / float(m_times);
    const float m = std::fmod(t, slice);
    // Each blink is hidden for its first half and visible for its second. With 2 blinks a slice is
    // 0.5: t = 0.1 hides, 0.3 shows, and 0.6 leaves 0.1 and hides again.
    m_target->setVisible(m > slice / 2);
}

void Blink::stop() {
    // Has to come before the base stop(), which clears the target. It also runs on early removal,
    // so a visible node is not left hidden in the middle of a blink.
    if (m_target) m_target->setVisible(m_originalVisible);
    ActionInterval::stop();
}

Blink* Blink::clone() const { return Blink::create(m_duration, m_times); }

// --- Sequence -------------------------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* a = new Sequence();
    a->m_actions = holdAll(actions);
    float total = 0;
    // An enclosing Sequence, Spawn or Repeat reads this sum; isDone() goes by m_index instead.
    for (const auto& child : a->m_actions) total += child->getDuration();
    a->initWithDuration(total);
    return autoreleased(a);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No child is started here. step() starts them one by one, so each reads the node's values
    // after the ones before it have finished.
    m_index = 0;
}

void Sequence::step(float dt) {
    if (!m_target) return;
    float carry;
    if (m_firstTick) {
        m_firstTick = false;
        m_elapsed = 0;
        if (m_actions.empty()) return;
        startAndCatchUp(m_actions[0].get(), m_target, 0);
        carry = -1;  // the first child has had its step this frame
    } else {
        m_elapsed += dt;
        carry = dt;
    }
    // One frame can pass through several children. With children of 0.1 s and 0.3 s and a step of
    // 0.15 s, the first ends 0.05 s over and the second starts with 0.05 s already elapsed. A
    // negative carry keeps the current child from being stepped twice in a frame.
    while (m_index < m_actions.size() && m_target) {
        FiniteTimeAction* current = m_actions[m_index].get();
        if (carry >= 0) current->step(carry);
        // The child's step may have run a callback that stopped this sequence; stop() has then
        // dealt with the child already.
        if (!m_target || !current->isDone()) return;
        carry = overshoot(current);
        current->stop();
        if (++m_index < m_actions.size()) {
            startAndCatchUp(m_actions[m_index].get(), m_target, carry);
            carry = -1;
        }
    }
}

// The first-tick test keeps an empty sequence from counting as done before it has been stepped
// once.
bool Sequence::isDone() const { return !m_firstTick && m_index >= m_actions.size(); }

void Sequence::stop() {
    // Only the current child can be running: earlier ones were stopped in step() and later ones
    // not yet started. The target test covers a sequence stopped before its first step.
    if (m_index < m_actions.size() && m_actions[m_index]->getTarget()) m_actions[m_index]->stop();
    ActionInterval::stop();
}

Sequence* Sequence::clone() const { return Sequence::create(cloneAll(m_actions)); }

// --- Spawn ----------------------------------------------------------------------------------

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* a = new Spawn();
    a->m_actions = holdAll(actions);
    float longest = 0;
    for (const auto& child : a->m_actions) longest = std::max(longest, child->getDuration());
    a->initWithDuration(longest);
    return autoreleased(a);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Unlike in Sequence, the children read their start values together, before any of them has
    // changed the node.
    for (auto& child : m_actions) child->startWithTarget(target);
}

void Spawn::step(float dt) {
    if (!m_target) return;
    if (m_firstTick) {
        m_firstTick = false;
        m_elapsed = 0;
        // The children are on their first tick too, so this frame's dt counts for none of them.
        dt = 0;
    } else {
        m_elapsed += dt;
    }
    for (auto& child : m_actions) {
        if (!m_target) return;
        // A child that finished was stopped and has no target.
        if (!child->getTarget()) continue;
        child->step(dt);
        // The cleared target records that the child has finished, and isDone() looks for exactly
        // that. Stopping it at once also lets a short Blink restore the visibility while longer
        // children go on.
        if (m_target && child->isDone()) child->stop();
    }
}

bool Spawn::isDone() const {
    if (m_firstTick) return false;
    for (const auto& child : m_actions) {
        if (child->getTarget()) return false;
    }
    return true;
}

void Spawn::stop() {
    for (auto& child : m_actions) {
        if (child->getTarget()) child->stop();
    }
    ActionInterval::stop();
}

Spawn* Spawn::clone() const { return Spawn::create(cloneAll(m_actions)); }

// --- Repeat / RepeatForever -----------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    auto* a = new Repeat();
    a->m_inner = action;
    a->m_times = std::max(1u, times);
    // Three rounds of a 0.5 s action give 1.5 s.
    a->initWithDuration(action ? action->getDuration() * float(a->m_times) : 0);
    return autoreleased(a);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_done = 0;
}

void Repeat::step(float dt) {
    if (!m_target || !m_inner) {
        m_done = m_times;
        return;
    }
    float carry;
    if (m_firstTick) {
        m_firstTick = false;
        m_elapsed = 0;
        startAndCatchUp(m_inner.get(), m_target, 0);
        carry = -1;
    } else {
        m_elapsed += dt;
        carry = dt;
    }
    // An instant inner action repeats once per frame, never all at once.
    const bool instant = m_inner->getDuration() <= 0;
    // A long frame can finish several rounds. With an inner action of 0.1 s and a step of 0.25 s,
    // the first round leaves 0.15 s, the second leaves 0.05 s, and the third goes on from there.
    while (m_done < m_times && m_target) {
        if (carry >= 0) m_inner->step(carry);
        if (!m_target || !m_inner->isDone()) return;
        carry = overshoot(m_inner.get());
        m_inner->stop();
        if (++m_done >= m_times) return;
        if (instant) {
            // Restarted but not stepped, so the next round fires in the next frame: a call
            // repeated 3 times takes 3 frames.
            m_inner->startWithTarget(m_target);
            return;
        }
        startAndCatchUp(m_inner.get(), m_target, carry);
        carry = -1;
    }
}

bool Repeat::isDone() const { return !m_firstTick && m_done >= m_times; }

void Repeat::stop() {
    if (m_inner && m_inner->getTarget()) m_inner->stop();
    ActionInterval::stop();
}

Repeat* Repeat::clone() const {
    return Repeat::create(m_inner ? static_cast<FiniteTimeAction*>(m_inner->clone()) : nullptr, m_times);
}

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    auto* a = new RepeatForever();
    a->m_inner = action;
    return autoreleased(a);
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_started = false;
}

void RepeatForever::step(float dt) {
    if (!m_target || !m_inner) return;
    float carry;
    if (!m_started) {
        m_started = true;
        startAndCatchUp(m_inner.get(), m_target, 0);
        carry = -1;
    } else {
        carry = dt;
    }
    const bool instant = m_inner->getDuration() <= 0;
    // Bounded so that an inner action which never consumes time cannot spin here.
    for (int rounds = 0; rounds < 1000 && m_target; ++rounds) {
        if (carry >= 0) m_inner->step(carry);
        if (!m_target || !m_inner->isDone()) return;
        // The time past the end goes into the next round, so a loop does not lose part of a frame
        // each time round.
        carry = overshoot(m_inner.get());
        m_inner->stop();
        if (instant) {
            m_inner->startWithTarget(m_target);
            return;
        }
        startAndCatchUp(m_inner.get(), m_target, carry);
        carry = -1;
    }
}

void RepeatForever::stop() {
    // The inner action's own stop() has to run as well, since it may restore something, as Blink
    // does with the visibility.
    if (m_inner && m_inner->getTarget()) m_inner->stop();
    Action::stop();
}

RepeatForever* RepeatForever::clone() const {
    return RepeatForever::create(m_inner ? static_cast<FiniteTimeAction*>(m_inner->clone()) : nullptr);
}

// --- eases ----------------------------------------------------------------------------------

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    auto* a = new EaseOut();
    a->m_inner = action;
    // A rate of zero or below becomes 1, which leaves t unchanged and keeps the division in
    // update() away from zero.
    a->m_rate = rate > 0 ? rate : 1;
    a->initWithDuration(action ? action->getDuration() : 0);
    return autoreleased(a);
}

void EaseOut::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The inner action is started so that it reads its start values, but it is never stepped: the
    // ease keeps the time and calls the inner update(). The inner action must therefore do its
    // work in update().
    if (m_inner) m_inner->startWithTarget(target);
}

void EaseOut::update(float t) {
    // With rate 2, t = 0.25 becomes 0.5, so the motion is fast at first and slow at the end. A
    // rate below 1 does the reverse.
    if (m_inner && m_target) m_inner->update(std::pow(t, 1.0f / m_rate));
}

void EaseOut::stop() {
    if (m_inner && m_inner->getTarget()) m_inner->stop();
    ActionInterval::stop();
}

EaseOut* EaseOut::clone() const {
    return EaseOut::create(m_inner ? static_cast<ActionInterval*>(m_inner->clone()) : nullptr, m_rate);
}

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    auto* a = new EaseSineOut();
    a->m_inner = action;
    a->initWithDuration(action ? action->getDuration() : 0);
    return autoreleased(a);
}

void EaseSineOut::update(float t) {
    // Halfway in time the inner action is at about 0.71 of its way.
    if (m_inner && m_target) m_inner->update(std::sin(t * 1.5707963268f));
}

EaseSineOut* EaseSineOut::clone() const {
    return EaseSineOut::create(m_inner ? static_cast<ActionInterval*>(m_inner->clone()) : nullptr);
}

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    auto* a = new EaseBackOut();
    a->m_inner = action;
    a->initWithDuration(action ? action->getDuration() : 0);
    return autoreleased(a);
}

void EaseBackOut::update(float t) {
    if (!m_inner || !m_target) return;
    constexpr float kOvershoot = 1.70158f;
    const float u = t - 1;
    // At t = 0.5, u is -0.5 and the inner action gets about 1.088, so it goes past its end before
    // it comes back. Inner actions must accept t above 1.
    m_inner->update(t >= 1 ? 1.0f : u * u * ((kOvershoot + 1) * u + kOvershoot) + 1);
}

EaseBackOut* EaseBackOut::clone() const {
    return EaseBackOut::create(m_inner ? static_cast<ActionInterval*>(m_inner->clone()) : nullptr);
}

// --- instants -------------------------------------------------------------------------------

CallFunc* CallFunc::create(const std::function<void()>& fn) {
    auto* a = new CallFunc();
    a->m_fn = fn;
    return autoreleased(a);
}

void CallFunc::update(float) {
    // The function may stop this action or remove its node, so nothing of the action is used after
    // the call.
    if (m_fn && m_target) m_fn();
}

CallFunc* CallFunc::clone() const { return CallFunc::create(m_fn); }

Show* Show::create() { return autoreleased(new Show()); }

void Show::update(float) {
    if (m_target) m_target->setVisible(true);
}

Show* Show::clone() const { return Show::create(); }

Hide* Hide::create() { return autoreleased(new Hide()); }

void Hide::update(float) {
    if (m_target) m_target->setVisible(false);
}

Hide* Hide::clone() const { return Hide::create(); }

RemoveSelf* RemoveSelf::create() { return autoreleased(new RemoveSelf()); }

void RemoveSelf::update(float) {
    // The node may lose its last owner here. The manager's update() holds a reference during the
    // step, so the enclosing actions can still return through it.
    if (m_target) m_target->removeFromParentAndCleanup(true);
}

RemoveSelf* RemoveSelf::clone() const { return RemoveSelf::create(); }

}  // namespace stage
