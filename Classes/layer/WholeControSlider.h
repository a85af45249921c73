// The vertical nail-length slider of the make screen. While it is shown, every touch of the
// screen drives it (its listener claims every touch without swallowing it), the thumb snaps to
// a fixed number of steps, each new step is reported with a click, and the slider takes itself
// off the screen as soon as a touch ends. Step 0 is at the top.
//
// With n pieces the thumb never goes below one step height, so only steps 0 .. n-2 can be
// reached: five pieces give the four nail lengths.
#pragma once

#include <functional>
#include <string>

#include "stage/base/ref_ptr.h"
#include "stage/scene/layer.h"
#include "stage/scene/own_touch_listener.h"

namespace stage {
class Event;
class EventListenerTouchOneByOne;
class Sprite;
class Touch;
}  // namespace stage

class WholeControSlider : public stage::Layer {
public:
    using ValueListener = std::function<void(int step)>;

    static constexpr float kThumbX = 150;
    static constexpr float kSnapTime = 0.1f;
    static constexpr float kHintTravel = 200;
    static constexpr float kHintTime = 0.8f;
    static constexpr int kShowZOrder = 200;

    // Null when a picture is missing (the engine logs which).
    static WholeControSlider* create(const std::string& track, const std::string& fill,
                                     const std::string& thumb);

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    virtual bool onTouchBegan(stage::Touch* touch, stage::Event* event);
    virtual void onTouchMoved(stage::Touch* touch, stage::Event* event);
    virtual void onTouchEnded(stage::Touch* touch, stage::Event* event);
    virtual void onTouchCancelled(stage::Touch* touch, stage::Event* event);
    virtual bool initWithFiles(const std::string& track, const std::string& fill, const std::string& thumb);

    void setPiece(int pieces);
    // Reports v when it differs from the stored step, then puts the thumb there at once.
    void setvalue(int v);
    int getValue() const { return m_iValue; }
    float getStepHeight() const { return m_fStepHeight; }
    // Puts the slider on `parent`, back at step 0, with the pointing-hand hint running.
    void show(stage::Node* parent);
    void calculatePiece(const stage::Vec2& thumbPosition);
    // Snaps the thumb to the current step and then removes the slider.
    void touchEndAjust();
    void setValueListener(const ValueListener& listener) { m_fValueListener = listener; }

    stage::Sprite* getThumb() const { return m_pThumb; }

protected:
    WholeControSlider() = default;

    stage::Sprite* m_pTrack = nullptr;
    stage::Sprite* m_pFill = nullptr;
    stage::Sprite* m_pThumb = nullptr;
    int m_iPieceCount = 0;
    int m_iValue = 0;
    float m_fStepHeight = 0;
    stage::OwnTouchListener m_touchListener;
    ValueListener m_fValueListener;
};
