// The concrete actions the game uses.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "stage/base/ref_ptr.h"
#include "stage/scene/action.h"

namespace stage {

// Moves in a straight line to a fixed position. Where others move the node at the same time,
// MoveBy is the one whose share adds up with theirs.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveTo* clone() const override;

protected:
    Vec2 m_start, m_end;
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;

protected:
    // m_previous is the position this action last set; the gap between it and the node's present
    // position is what others moved, and m_start is shifted by that gap.
    Vec2 m_delta, m_start, m_previous;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;

protected:
    float m_endX = 1, m_endY = 1, m_startX = 1, m_startY = 1;
};

// Takes the shorter direction, so it turns by half a turn at most. RotateBy is needed for full
// turns or for a chosen direction.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;

protected:
    float m_end = 0, m_start = 0;
};

// Turns by a signed amount, so the sign picks the direction, and the end depends on the rotation
// at the start.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;

protected:
    float m_delta = 0, m_start = 0;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;

protected:
    // m_from is only a placeholder until startWithTarget reads the node's opacity.
    uint8_t m_to = 255, m_from = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);  // to 255
    // Overridden so that the copy is a FadeIn again; the inherited clone() would make a plain
    // FadeTo.
    FadeIn* clone() const override;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);  // to 0
    FadeOut* clone() const override;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    // Leaves the node alone: only the time counted by the base class matters.
    void update(float) override {}
    DelayTime* clone() const override;
};

class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int blinks);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Blink* clone() const override;

protected:
    int m_times = 1;
    // Taken at the start, so a node that was hidden before the blink is hidden again after it.
    bool m_originalVisible = true;
};

// Runs its actions one after the other. A sequence of a delay(d) and a call fires the call
// exactly once, on the first frame at which d has elapsed.
class Sequence : public ActionInterval {
public:
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... A>
    static Sequence* create(A*... actions) {
        // Each argument must convert to FiniteTimeAction*, so a RepeatForever does not compile
        // here. Null pointers are accepted and dropped by the vector overload.
        return create(std::vector<FiniteTimeAction*>{actions...});
    }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    void stop() override;
    Sequence* clone() const override;

protected:
    std::vector<RefPtr<FiniteTimeAction>> m_actions;
    // Index of the running child; it equals m_actions.size() once the last one has finished.
    size_t m_index = 0;
};

// Runs its actions at the same time; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... A>
    static Spawn* create(A*... actions) {
        return create(std::vector<FiniteTimeAction*>{actions...});
    }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    void stop() override;
    Spawn* clone() const override;

protected:
    // During a run, a child that still has a target is running and one without has finished; there
    // is no separate count.
    std::vector<RefPtr<FiniteTimeAction>> m_actions;
};

// Restarts the same inner object for each round instead of cloning it, so that object must not be
// run anywhere else meanwhile.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    void stop() override;
    Repeat* clone() const override;

protected:
    RefPtr<FiniteTimeAction> m_inner;
    // m_done counts finished rounds and goes back to 0 at each start, so a Repeat can itself be
    // repeated.
    unsigned int m_times = 1, m_done = 0;
};

// Has no duration and never reports that it is done, so it runs until it is removed. It is not a
// FiniteTimeAction and cannot be a child of Sequence, Spawn or Repeat.
class RepeatForever : public Action {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;
    RepeatForever* clone() const override;

protected:
    RefPtr<FiniteTimeAction> m_inner;
    // Does the work that m_firstTick does in the timed actions: the first step starts the inner
    // action and counts as time zero.
    bool m_started = false;
};

// Rate-based ease-out: update(pow(t, 1 / rate)).
class EaseOut : public ActionInterval {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    EaseOut* clone() const override;

protected:
    // Typed as ActionInterval, so an instant cannot be eased. It is started and stopped together
    // with the ease.
    RefPtr<ActionInterval> m_inner;
    // Used only by EaseOut's own curve; the sine and back variants ignore it.
    float m_rate = 2;
};

// Sine ease-out: update(sin(t * pi / 2)).
class EaseSineOut : public EaseOut {
public:
    static EaseSineOut* create(ActionInterval* action);
    // Only the curve differs; starting and stopping the inner action is inherited from EaseOut.
    void update(float t) override;
    EaseSineOut* clone() const override;
};

// Ease with a small overshoot at the end (a friendly "pop").
class EaseBackOut : public EaseOut {
public:
    static EaseBackOut* create(ActionInterval* action);
    void update(float t) override;
    EaseBackOut* clone() const override;
};

// Takes no time, so in a Sequence it fires in the same frame in which the action before it ends.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(const std::function<void()>& fn);
    void update(float t) override;
    CallFunc* clone() const override;

protected:
    // Each clone gets a copy, captures included. Anything captured by pointer or reference must
    // outlive every action that may still call it.
    std::function<void()> m_fn;
};

// Unlike with Blink, the visibility set here stays after the action has ended.
class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
    Show* clone() const override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
    Hide* clone() const override;
};

// Removes the target from its parent (with clean-up).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    void update(float t) override;
    RemoveSelf* clone() const override;
};

}  // namespace stage
