// Frame animation: a list of sprite frames shown one after the other on a Sprite target.
#pragma once

#include <vector>

#include "stage/base/ref_ptr.h"
#include "stage/scene/action.h"

namespace stage {

// Holds the data of a frame animation and the interval action that plays it. An Animation retains
// its frames and stores the timing, and an Animate keeps a reference to one Animation, so several
// actions can share it.
class Animation : public Ref {
public:
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                             unsigned int loops = 1);
    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return m_frames; }
    float getDelayPerUnit() const { return m_delay; }
    unsigned int getLoops() const { return m_loops; }
    // Length of one pass; the loop count is not included. Five frames at 0.1 give 0.5 even with
    // m_loops at 3.
    float getDuration() const { return m_delay * m_frames.size(); }
    void setRestoreOriginalFrame(bool on) { m_restoreOriginal = on; }
    bool getRestoreOriginalFrame() const { return m_restoreOriginal; }

private:
    std::vector<RefPtr<SpriteFrame>> m_frames;
    float m_delay = 0.1f;
    unsigned int m_loops = 1;
    bool m_restoreOriginal = false;
};

class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Animate* clone() const override;

protected:
    RefPtr<Animation> m_animation;
    RefPtr<SpriteFrame> m_originalFrame;
    // -1 can never be an index into the frame list.
    int m_lastIndex = -1;
};

}  // namespace stage
