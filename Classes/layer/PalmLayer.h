// The hand lying on the desk of the make screen: a hand picture with five tappable nails.
// The nails are picture buttons, not nail nodes; the make screen replaces their pictures with
// rendered copies of the workspace's nails. This file also fixes the finger ids.
#ifndef GLIMMERLY_PALM_LAYER_H
#define GLIMMERLY_PALM_LAYER_H

#include <functional>
#include <map>

#include "stage.h"

// Finger ids, from the leftmost and lowest nail to the rightmost, smallest one. Loops over
// all fingers run from kFingerOne to kFingerFive inclusive.
enum {
    kFingerOne = 1,
    kFingerTwo = 2,
    kFingerThree = 3,
    kFingerFour = 4,
    kFingerFive = 5,
};

class PalmLayer : public stage::Layer {
public:
    static constexpr const char* kHandPicture = "gelnail/hand.png";
    static constexpr const char* kNailPicture = "gelnail/nail/0.png";
    static constexpr int kZHand = 100;
    static constexpr int kZNails = 200;

    static PalmLayer* create();
    bool init() override;

    // The stored button of finger f; for any other id a new, unstored button in no menu.
    stage::MenuItemSprite* getNailByType(int finger);
    // Places, turns and scales `node` as finger f's nail lies on the hand; other ids leave
    // it untouched.
    void initNailStatusByType(int finger, stage::Node* node);
    // Finger f's nail shows the canvas's picture, upright. The sprite holds the texture, so the
    // canvas may go afterwards.
    void appNailToPalm(stage::RenderTexture* canvas, int finger);
    // Tells the nail listener the tapped button's tag (its finger id).
    void menuCallback(stage::Ref* sender);

    void setNailListener(const std::function<void(int)>& listener) { m_nailListener = listener; }
    stage::Menu* getNailMenu() const { return m_pNailMenu; }
    stage::Sprite* getHand() const { return m_pHand; }

    // Told which finger's nail was tapped; an empty listener makes taps do nothing.
    std::function<void(int)> m_nailListener;

protected:
    PalmLayer() = default;

private:
    stage::Menu* m_pNailMenu = nullptr;                    // child
    stage::Sprite* m_pHand = nullptr;                      // child
    std::map<int, stage::MenuItemSprite*> m_mNailButtons;  // children of the menu
};

#endif
