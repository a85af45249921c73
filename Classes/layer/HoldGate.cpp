/*
 * Turns one finger held near the centre into a single callback after three seconds. The touch
 * handlers start and end the hold; update, scheduled only while the node is on screen, adds up the
 * time, lights the beads and opens the gate. m_bHolding links the two, and m_bOpened blocks
 * further touches until reset.
 */
#include "layer/HoldGate.h"

#include <cmath>

#include "Depends/extend/KDAudioPlayer.h"

using namespace stage;

namespace {
const char* const kRing = "config/studio_ui/grownups/gate_ring.png";
const char* const kBead = "config/studio_ui/grownups/gate_bead.png";
const char* const kButton = "config/studio_ui/grownups/gate_button.png";
// A shimmer that climbs for as long as the hold takes; it stops when the finger leaves.
const char* const kFillSound = "ui/gate_fill.mp3";
const char* const kOpenSound = "ui/button_next.mp3";
}  // namespace

HoldGate* HoldGate::create(const std::function<void()>& onOpened) {
    auto* gate = new HoldGate();
    gate->m_fOnOpened = onOpened;
    if (gate->init()) {
        gate->autorelease();
        return gate;
    }
    delete gate;
    return nullptr;
}

bool HoldGate::init() {
    if (!Node::init()) return false;
    if (Sprite* ring = Sprite::create(kRing)) addChild(ring, 0);
    for (int i = 0; i < kBeads; ++i) {
        Sprite* bead = Sprite::create(kBead);
        // Without the picture the gate still works: lightBeads goes by the list's size, not by
        // kBeads.
        if (!bead) break;
        // Clockwise from the top, as a clock's hand goes.
        const float a = float(M_PI / 2 - i * 2 * M_PI / kBeads);
        // Each step is 15 degrees: bead 0 sits at (0, 150), bead 6 at (150, 0).
        bead->setPosition(Vec2(kBeadRadius * std::cos(a), kBeadRadius * std::sin(a)));
        bead->setVisible(false);
        addChild(bead, 1);
        m_vBeads.push_back(bead);
    }
    if (Sprite* button = Sprite::create(kButton)) {
        button->setName("grownups_gate");
        addChild(button, 2);
        m_pButton = button;
        // A gentle pulse says "touch me".
        button->runAction(
            RepeatForever::create(Sequence::create(EaseSineOut::create(ScaleTo::create(0.9f, 1.04f)),
                                                   EaseSineOut::create(ScaleTo::create(0.9f, 1.0f)))));
    }

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event*) {
        // A second finger cannot restart a running hold, and a hidden gate takes no touches.
        if (m_bOpened || m_bHolding || !isVisibleInTree()) return false;
        if (convertToNodeSpace(touch->getLocation()).length() > kTouchRadius) return false;
        m_bHolding = true;
        m_fHeld = 0;
        KDAudioPlayer::getInstance()->playEffectLoop(kFillSound);
        return true;
    };
    listener->onTouchMoved = [this](Touch* touch, Event*) {
        // Sliding back does not resume the hold; only a new touch starts one.
        if (m_bHolding && convertToNodeSpace(touch->getLocation()).length() > kTouchRadius) release();
    };
    listener->onTouchEnded = [this](Touch*, Event*) { release(); };
    listener->onTouchCancelled = [this](Touch*, Event*) { release(); };
    m_touch.set(listener);
    return true;
}

void HoldGate::onEnter() {
    Node::onEnter();
    m_touch.attach(this);
    scheduleUpdate();
}

void HoldGate::onExit() {
    m_touch.detach();
    unscheduleUpdate();
    // A finger that was down when the screen went away does not hold the gate any more.
    if (m_bHolding) release();
    Node::onExit();
}

void HoldGate::update(float dt) {
    if (!m_bHolding || m_bOpened) return;
    m_fHeld += dt;
    lightBeads();
    // The margin makes up for rounding in the summed frame times: 2.99995 already counts as 3.
    if (m_fHeld + 1e-4f < kHoldTime) return;
    m_bHolding = false;
    m_bOpened = true;
    // Stopped here because release returns early once m_bHolding is false, so lifting the finger
    // would leave the loop playing.
    KDAudioPlayer::getInstance()->stopEffectLoop(std::string(kFillSound));
    KDAudioPlayer::getInstance()->playEffect(kOpenSound);
    if (m_fOnOpened) m_fOnOpened();
}

void HoldGate::release() {
    if (!m_bHolding) return;
    KDAudioPlayer::getInstance()->stopEffectLoop(std::string(kFillSound));
    m_bHolding = false;
    m_fHeld = 0;
    lightBeads();
}

void HoldGate::reset() {
    m_bHolding = false;
    m_bOpened = false;
    m_fHeld = 0;
    lightBeads();
}

void HoldGate::lightBeads() {
    // One bead per 0.125 s: 1 s lights 8. The 1e-3 keeps a rounded-down 7.9999 from losing a bead,
    // and covers the margin in update: 2.9999 s gives 23.9992 + 0.001, so all 24 are due when the
    // gate opens.
    const int lit = m_bOpened ? kBeads : int(std::floor(m_fHeld / kHoldTime * kBeads + 1e-3f));
    for (int i = 0; i < int(m_vBeads.size()); ++i) m_vBeads[size_t(i)]->setVisible(i < lit);
}

int HoldGate::countLitBeads() const {
    int lit = 0;
    for (Node* bead : m_vBeads) lit += bead->isVisible() ? 1 : 0;
    return lit;
}
