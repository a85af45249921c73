// A horizontal slider for the grown-ups' corner: a track and a knob, value 0..1 from left to
// right. Dragging (or touching the track) moves the knob and reports each new value; letting
// go reports the final one, which is when the owner keeps it.
#pragma once

#include <functional>

#include "stage.h"

class VolumeSlider : public stage::Node {
public:
    // (value, final): final is true once, when the finger leaves.
    using Listener = std::function<void(float value, bool final)>;
    static VolumeSlider* create(float width, float value, const Listener& listener);
    void onEnter() override;
    void onExit() override;

    float getValue() const { return m_fValue; }
    void setValue(float value);
    stage::Node* getKnob() const { return m_pKnob; }
    // The node-space x of a value, for tests and scripts.
    float xOfValue(float value) const;

protected:
    VolumeSlider() = default;
    bool initWithWidth(float width, float value);
    float valueAt(const stage::Vec2& world) const;

    Listener m_fListener;
    float m_fWidth = 0;
    float m_fValue = 1;
    bool m_bDragging = false;
    stage::Node* m_pKnob = nullptr;  // child
    stage::OwnTouchListener m_touch;
};
