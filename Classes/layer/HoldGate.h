// The grown-ups' gate: a big button inside a ring of beads. Holding a finger on it lights the
// beads one after the other; after kHoldTime the gate opens and tells its listener once.
// Letting go early (or sliding off) puts every bead out again. A young child tapping about
// does not get through by chance, and nothing has to be read.
#pragma once

#include <functional>
#include <vector>

#include "stage.h"

class HoldGate : public stage::Node {
public:
    static constexpr float kHoldTime = 3.0f;
    static constexpr int kBeads = 24;
    static constexpr float kBeadRadius = 150;
    static constexpr float kTouchRadius = 175;

    static HoldGate* create(const std::function<void()>& onOpened);
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    bool isHolding() const { return m_bHolding; }
    bool isOpened() const { return m_bOpened; }
    float getProgress() const { return m_fHeld / kHoldTime; }
    int countLitBeads() const;
    // Starts over, closed (the corner shows the gate again).
    void reset();

protected:
    HoldGate() = default;
    void release();
    void lightBeads();

    std::function<void()> m_fOnOpened;
    std::vector<stage::Node*> m_vBeads;  // children
    stage::Node* m_pButton = nullptr;    // child
    stage::OwnTouchListener m_touch;
    float m_fHeld = 0;
    bool m_bHolding = false;
    bool m_bOpened = false;
};
