// Actions change a node over time. An action is started on a target by Node::runAction and
// stepped every frame by the action manager; finished actions are removed. Every action can
// carry a tag so that it can be found or stopped. Actions are counted objects: create()
// returns an autoreleased action and runAction retains it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "stage/base/ref.h"
#include "stage/base/types.h"

namespace stage {

class Node;
class SpriteFrame;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;
    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual bool isDone() const;
    // dt seconds since the last step.
    virtual void step(float dt) = 0;
    // t in [0, 1] for timed actions.
    virtual void update(float t);
    Node* getTarget() const { return m_target; }
    Node* getOriginalTarget() const { return m_originalTarget; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    virtual Action* clone() const = 0;

protected:
    Action() = default;
    Node* m_target = nullptr;  // not retained: the action manager lives shorter than its target
    Node* m_originalTarget = nullptr;
    int m_tag = kInvalidTag;
};

// An action with a duration in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }
    void setDuration(float d) { m_duration = d; }

protected:
    float m_duration = 0;
};

// Base of the timed actions: accumulates elapsed time and calls update(elapsed / duration).
// It is done on the first step at which its duration has elapsed (tolerance 1e-4 s). The first
// step after starting counts as time zero (the frame the action was started in), so a 1 s
// delay run between frames finishes on the 61st frame at 60 frames a second. Actions started
// while the action manager steps take their first step in the next frame.
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float d);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    float getElapsed() const { return m_elapsed; }

protected:
    float m_elapsed = 0;
    bool m_firstTick = true;
};

// Base of actions that happen at once (call, show, hide, remove).
class ActionInstant : public FiniteTimeAction {
public:
    void step(float dt) override;
    bool isDone() const override { return m_done; }
    void startWithTarget(Node* target) override;

protected:
    bool m_done = false;
};

}  // namespace stage
