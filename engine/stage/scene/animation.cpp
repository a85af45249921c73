/*
 * Builds frame animations and plays them on a sprite. Animation holds the frames, the delay and
 * the loop count; Animate turns the elapsed fraction into a frame index and sets a frame only when
 * that index changes. startWithTarget can remember the sprite's own frame, which stop() puts back
 * whether the run ended or was cut short.
 */
#include "stage/scene/animation.h"

#include <algorithm>
#include <cmath>

#include "stage/base/log.h"
#include "stage/scene/sprite.h"
#include "stage/scene/sprite_frame.h"

namespace stage {

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                             unsigned int loops) {
    auto* animation = new Animation();
    for (SpriteFrame* frame : frames) {
        if (frame) animation->m_frames.emplace_back(frame);
    }
    animation->m_delay = std::max(0.0f, delayPerUnit);
    animation->m_loops = std::max(1u, loops);
    animation->autorelease();
    return animation;
}

Animate* Animate::create(Animation* animation) {
    if (!animation) {
        log("Animate: animation is null");
        return nullptr;
    }
    auto* a = new Animate();
    a->m_animation = animation;
    a->initWithDuration(animation->getDuration() * float(animation->getLoops()));
    a->autorelease();
    return a;
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Matches no index, so the first update sets a frame on a restart too.
    m_lastIndex = -1;
    m_originalFrame = nullptr;
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (!sprite) {
        log("Animate: the target is not a sprite");
        return;
    }
    if (m_animation->getRestoreOriginalFrame()) m_originalFrame = sprite->getSpriteFrame();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(m_target);
    const auto& frames = m_animation->getFrames();
    if (!sprite || frames.empty()) return;
    const size_t perLoop = frames.size();
    const size_t total = perLoop * m_animation->getLoops();
    // Each frame owns an equal slice of the time; the small slack keeps a frame boundary that
    // falls exactly on a step from showing the previous frame one step too long.
    size_t shown = size_t(std::floor(t * float(total) + 1e-4f));
    // With 4 frames and 2 loops, t = 0.5 gives slot 4, which is frame 0 of the second loop; t = 1
    // gives 8, held at 7, the last frame.
    shown = std::min(shown, total - 1);
    const int index = int(shown % perLoop);
    if (index == m_lastIndex) return;
    m_lastIndex = index;
    sprite->setSpriteFrame(frames[size_t(index)].get());
}

void Animate::stop() {
    if (auto* sprite = dynamic_cast<Sprite*>(m_target)) {
        // Done before the base stop() clears m_target. With no remembered frame, the last one
        // shown stays.
        if (m_originalFrame) sprite->setSpriteFrame(m_originalFrame.get());
    }
    m_originalFrame = nullptr;
    ActionInterval::stop();
}

Animate* Animate::clone() const { return Animate::create(m_animation.get()); }

}  // namespace stage
