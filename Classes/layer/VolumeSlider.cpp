/*
 * Turns a touch into a value between 0 and 1 and moves the knob to match. A touch position goes
 * through valueAt, which may give a number outside that range, and then setValue, which clamps it
 * and places the knob. The listener is called by the touch handlers and onExit, not by setValue,
 * so setting a value from code reports nothing.
 */
#include "layer/VolumeSlider.h"

#include <algorithm>
#include <cmath>

using namespace stage;

namespace {
const char* const kTrack = "config/studio_ui/grownups/slider_track.png";
const char* const kKnob = "config/studio_ui/grownups/slider_knob.png";
constexpr float kTrackHeight = 44;
constexpr float kGrab = 44;  // how far above and below the track a finger still catches it
}  // namespace

VolumeSlider* VolumeSlider::create(float width, float value, const Listener& listener) {
    auto* slider = new VolumeSlider();
    slider->m_fListener = listener;
    if (slider->initWithWidth(width, value)) {
        slider->autorelease();
        return slider;
    }
    delete slider;
    return nullptr;
}

bool VolumeSlider::initWithWidth(float width, float value) {
    if (!Node::init()) return false;
    m_fWidth = width;
    setContentSize(Size(width, kTrackHeight));
    if (Scale9Sprite* track = Scale9Sprite::create(kTrack, Rect(22, 0, 56, 44))) {
        track->setContentSize(Size(width, kTrackHeight));
        track->setAnchorPoint(Vec2(0, 0.5f));
        addChild(track, 0);
    }
    m_pKnob = Sprite::create(kKnob);
    if (!m_pKnob) m_pKnob = Node::create();
    addChild(m_pKnob, 1);
    setValue(value);

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event*) {
        if (!isVisibleInTree()) return false;
        const Vec2 p = convertToNodeSpace(touch->getLocation());
        // The track is centred on y = 0, so p.y is the distance from its middle line. With a width
        // of 300, x from -44 to 344 is caught, which keeps both ends easy to reach.
        if (p.x < -kGrab || p.x > m_fWidth + kGrab || std::fabs(p.y) > kGrab) return false;
        m_bDragging = true;
        setValue(valueAt(touch->getLocation()));
        if (m_fListener) m_fListener(m_fValue, false);
        return true;
    };
    listener->onTouchMoved = [this](Touch* touch, Event*) {
        if (!m_bDragging) return;
        setValue(valueAt(touch->getLocation()));
        if (m_fListener) m_fListener(m_fValue, false);
    };
    auto finish = [this](Touch*, Event*) {
        if (!m_bDragging) return;
        // Cleared before the call: if the listener takes the slider off the screen, onExit then
        // finds no drag and gives no second final report.
        m_bDragging = false;
        if (m_fListener) m_fListener(m_fValue, true);
    };
    listener->onTouchEnded = finish;
    listener->onTouchCancelled = finish;
    m_touch.set(listener);
    return true;
}

void VolumeSlider::onEnter() {
    Node::onEnter();
    m_touch.attach(this);
}

void VolumeSlider::onExit() {
    m_touch.detach();
    // Once detached, the slider gets no touch end, so a drag cut short reports its final value
    // here.
    if (m_bDragging) {
        m_bDragging = false;
        if (m_fListener) m_fListener(m_fValue, true);
    }
    Node::onExit();
}

void VolumeSlider::setValue(float value) {
    m_fValue = std::clamp(value, 0.0f, 1.0f);
    if (m_pKnob) m_pKnob->setPosition(Vec2(xOfValue(m_fValue), 0));
}

float VolumeSlider::xOfValue(float value) const { return std::clamp(value, 0.0f, 1.0f) * m_fWidth; }

float VolumeSlider::valueAt(const Vec2& world) const {
    // With a width of 300, x = 150 gives 0.5 and x = -30 gives -0.1, which setValue turns into 0.
    return m_fWidth > 0 ? convertToNodeSpace(world).x / m_fWidth : 0;
}
